#pragma once
// LanguageName: the languages of the translation table. The enumerator names are the codes
// the table uses ("EN", "PO", "HI", "SP", "ZH"); the values are what "LAN" stores and the order
// of the chooser's buttons. Chinese came last, so stored choices keep their meaning.
#include <array>
#include <optional>
#include <string_view>

namespace Vondra {

enum class LanguageName : int { EN = 0, PO = 1, HI = 2, SP = 3, ZH = 4 };

inline constexpr int kLanguageCount = 5;
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageCodes = {"EN", "PO", "HI", "SP", "ZH"};
// The ISO 639-1 code of each language, as system locales name them, in the same order.
inline constexpr std::array<std::string_view, kLanguageCount> kLocaleLanguages = {"en", "pt", "hi", "es", "zh"};

inline std::string_view languageCode(LanguageName language) {
  const int i = static_cast<int>(language);
  return i >= 0 && i < kLanguageCount ? kLanguageCodes[static_cast<size_t>(i)] : std::string_view{};
}

inline std::optional<LanguageName> languageFromInt(int value) {
  if (value < 0 || value >= kLanguageCount) return std::nullopt;
  return static_cast<LanguageName>(value);
}

// The language of a locale's language code ("pt" -> PO); none for a language the game lacks.
inline std::optional<LanguageName> languageFromLocale(std::string_view isoCode) {
  for (int i = 0; i < kLanguageCount; ++i)
    if (kLocaleLanguages[static_cast<size_t>(i)] == isoCode) return static_cast<LanguageName>(i);
  return std::nullopt;
}

}  // namespace Vondra
