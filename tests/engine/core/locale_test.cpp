/*
 * Checks how locale names are read from environment variables and cut down to a language code. A
 * map stands in for the real environment, so the results do not depend on the machine.
 */
#include "engine/core/locale.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace gr {
namespace {

TEST(LocaleTest, TheEnvironmentIsReadInPosixOrderThenTheLanguageList) {
  struct Case {
    std::map<std::string, std::string> env;
    std::vector<std::string> expected;
  };
  // In the LANGUAGE case zh_CN is in both variables but comes out once, and the empty entry
  // between the two colons is dropped.
  const Case cases[] = {
      {{{"LANG", "pt_BR.UTF-8"}}, {"pt_BR.UTF-8"}},
      {{{"LC_ALL", "es_ES"}, {"LANG", "en_US"}}, {"es_ES"}},
      {{{"LC_MESSAGES", "hi_IN"}, {"LANG", "en_US"}}, {"hi_IN"}},
      {{{"LC_ALL", "C"}, {"LANG", "es_ES"}}, {}},  // C decides: no language
      {{{"LANG", "C.UTF-8"}}, {"C.UTF-8"}},
      {{{"LANG", "zh_CN"}, {"LANGUAGE", "zh_CN:en::de"}}, {"zh_CN", "en", "de"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    // Null stands for an unset variable, as with getenv().
    const auto lookup = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(localesFromEnvironment(lookup), c.expected) << (c.env.empty() ? "" : c.env.begin()->second);
  }
}

TEST(LocaleTest, TheLanguageCodeIsTheLeadingLetters) {
  // C.UTF-8 passes through the environment list above but yields no language here.
  const std::pair<const char*, const char*> cases[] = {
      {"pt_BR.UTF-8", "pt"}, {"zh-Hans-CN", "zh"}, {"es@euro", "es"}, {"EN", "en"}, {"fil_PH", "fil"}, {"C", ""},
      {"POSIX", ""},         {"C.UTF-8", ""},      {"", ""},          {"1234", ""},
  };
  for (const auto& [locale, code] : cases) EXPECT_EQ(languageOf(locale), code) << locale;
}

}  // namespace
}  // namespace gr
