/*
 * Parses colour text into rgba floats from 0 to 1. A leading '#' selects the hex path; other text
 * is looked up in kNamed, ignoring case. Empty, malformed or unknown text gives nullopt, and alpha
 * is 1 unless eight hex digits supply it.
 */
#include "engine/ui/html_color.h"

#include <cctype>
#include <utility>

namespace gr {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<glm::vec4> parseHex(std::string_view hex) {
  if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
  // Checked up front so that byteAt and nib never compute with the -1 of a bad digit.
  for (char c : hex)
    if (hexDigit(c) < 0) return std::nullopt;
  // "80" is 8 * 16 + 0 = 128, or about 0.502.
  auto byteAt = [&](size_t i) { return (hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1])) / 255.0f; };
  if (hex.size() == 3) {
    // Times 17 doubles the digit: 8 becomes 136, the same as "88", and f becomes 255.
    auto nib = [&](size_t i) { return hexDigit(hex[i]) * 17 / 255.0f; };
    return glm::vec4(nib(0), nib(1), nib(2), 1.0f);
  }
  return glm::vec4(byteAt(0), byteAt(2), byteAt(4), hex.size() == 8 ? byteAt(6) : 1.0f);
}

// Names must be lower case here, since sameName lowers only the text it is given.
constexpr std::pair<std::string_view, unsigned> kNamed[] = {
    {"black", 0x000000},   {"white", 0xffffff},  {"red", 0xff0000},       {"green", 0x008000},    {"lime", 0x00ff00},
    {"blue", 0x0000ff},    {"yellow", 0xffff00}, {"cyan", 0x00ffff},      {"aqua", 0x00ffff},     {"magenta", 0xff00ff},
    {"fuchsia", 0xff00ff}, {"grey", 0x808080},   {"gray", 0x808080},      {"orange", 0xffa500},   {"purple", 0x800080},
    {"brown", 0xa52a2a},   {"pink", 0xffc0cb},   {"navy", 0x000080},      {"teal", 0x008080},     {"olive", 0x808000},
    {"maroon", 0x800000},  {"silver", 0xc0c0c0}, {"lightblue", 0xadd8e6}, {"darkblue", 0x0000a0},
};

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

}  // namespace

std::optional<glm::vec4> parseHtmlColor(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() == '#') return parseHex(text.substr(1));
  for (const auto& [name, rgb] : kNamed)
    if (sameName(text, name))
      return glm::vec4(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1.0f);
  return std::nullopt;
}

}  // namespace gr
