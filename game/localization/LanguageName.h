#pragma once
// LanguageName: the languages of the translation table. The enumerator names are the codes
// the table uses ("EN", "PO", "HI", "SP"); the values are what "LAN" stores and the order
// of the chooser's buttons.
#include <array>
#include <optional>
#include <string_view>

namespace Vondra {

enum class LanguageName : int { EN = 0, PO = 1, HI = 2, SP = 3 };

inline constexpr int kLanguageCount = 4;
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageCodes = {"EN", "PO", "HI", "SP"};

inline std::string_view languageCode(LanguageName language) {
  const int i = static_cast<int>(language);
  return i >= 0 && i < kLanguageCount ? kLanguageCodes[static_cast<size_t>(i)] : std::string_view{};
}

inline std::optional<LanguageName> languageFromInt(int value) {
  if (value < 0 || value >= kLanguageCount) return std::nullopt;
  return static_cast<LanguageName>(value);
}

}  // namespace Vondra
