/*
 * Looks up a font file on disk for a FontQuery, trying one source after another and returning the
 * first path that is a regular file. Each candidate goes through isFile(), so an empty answer or a
 * stale path just moves the search on. The error text is written only when all sources have
 * failed.
 */
#include "engine/text/font_locator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace gr {

namespace {

bool isFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Runs `fc-match` and keeps its answer only when the matched family is the one asked for.
std::string askFontconfig(const std::string& family) {
  // The name goes into a single-quoted shell argument, so one holding a quote, backslash, $ or
  // backtick is turned away; the empty result sends locateFont() on to knownPaths.
  if (family.find_first_of("'\\\"$`") != std::string::npos) return {};
  const std::string command = "fc-match -f '%{family}\\n%{file}\\n' '" + family + "' 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  pclose(pipe);
  const size_t newline = output.find('\n');
  if (newline == std::string::npos) return {};
  const std::string families = output.substr(0, newline);
  std::string file = output.substr(newline + 1);
  while (!file.empty() && (file.back() == '\n' || file.back() == '\r')) file.pop_back();
  // fc-match may list several names for one font, so the wanted family is searched for within the
  // line. Asking for "Noto Sans Devanagari" and getting "DejaVu Sans" yields an empty string.
  return families.find(family) != std::string::npos ? file : std::string{};
}

}  // namespace

FontQuery devanagariFontQuery() {
  FontQuery query;
  query.family = "Noto Sans Devanagari";
  query.package = "fonts-noto-core";
  query.environment = "GR_DEVANAGARI_FONT_FILE";
  query.knownPaths = {
      "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
      "/usr/share/fonts/noto/NotoSansDevanagari-Regular.ttf",
      "/system/fonts/NotoSansDevanagari-Regular.ttf",  // Android
  };
  return query;
}

std::string locateFont(const FontQuery& query, std::string* error) {
  if (query.useEnvironment) {
    if (const char* env = std::getenv(query.environment.c_str()); env && isFile(env)) return env;
  }
  if (query.useFontconfig) {
    if (std::string found = askFontconfig(query.family); isFile(found)) return found;
  }
  for (const std::string& path : query.knownPaths)
    if (isFile(path)) return path;
  if (error)
    *error = "Failed to find font '" + query.family + "': not installed; install the Debian package " + query.package +
             " (apt-get install " + query.package + ")";
  return {};
}

}  // namespace gr
