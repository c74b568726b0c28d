/*
 * Builds the preference list from environment variables, keeping first-seen order and dropping
 * repeats and names that mean no language, and cuts a locale name down to its language code.
 */
#include "engine/core/locale.h"

#include <cctype>
#include <cstdlib>

namespace gr {

namespace {

bool namesNoLanguage(std::string_view name) { return name.empty() || name == "C" || name == "POSIX"; }

void addUnique(std::vector<std::string>& out, std::string_view name) {
  if (namesNoLanguage(name)) return;
  for (const std::string& have : out)
    if (have == name) return;
  out.emplace_back(name);
}

}  // namespace

std::vector<std::string> localesFromEnvironment(const std::function<const char*(const char*)>& getenv) {
  const auto read = [&](const char* name) -> std::string_view {
    const char* value = getenv ? getenv(name) : std::getenv(name);
    return value ? std::string_view(value) : std::string_view{};
  };
  std::vector<std::string> out;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string_view value = read(name);
    if (value.empty()) continue;
    addUnique(out, value);
    break;  // the first one set decides, even when it is "C"
  }
  std::string_view list = read("LANGUAGE");
  while (!list.empty()) {
    const size_t colon = list.find(':');
    addUnique(out, list.substr(0, colon));
    // The last entry has no colon, so the list is emptied to end the loop; empty entries, as in
    // "en::de", are dropped by addUnique().
    list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
  }
  return out;
}

std::string languageOf(std::string_view locale) {
  if (namesNoLanguage(locale)) return {};
  std::string code;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // "pt_BR" stops at the underscore and gives "pt"; "english" has seven letters and gives an empty
  // string.
  return code.size() >= 2 && code.size() <= 3 ? code : std::string{};
}

}  // namespace gr
