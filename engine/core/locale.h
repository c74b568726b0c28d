#pragma once
// System locale: the languages the user prefers, most preferred first, as the system names them
// ("pt_BR.UTF-8", "zh-Hans-CN", "en"). The engine reads them from the environment (LC_ALL, then
// LC_MESSAGES, then LANG: the first one set wins, as POSIX orders them; then LANGUAGE's
// colon-separated list); a window build hands the engine the window system's list instead
// (Engine::setLocaleSource).
// - "C" and "POSIX" name no language and are skipped; an empty list means "no preference".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gr {

using LocaleSource = std::function<std::vector<std::string>()>;

// `getenv` is the lookup (tests pass their own); the default reads the process environment.
std::vector<std::string> localesFromEnvironment(const std::function<const char*(const char*)>& getenv = {});

// The lowercase language code of a locale name: "pt_BR.UTF-8" -> "pt", "zh-Hans-CN" -> "zh",
// "es@euro" -> "es"; "" for "C", "POSIX" and names that do not start with letters.
std::string languageOf(std::string_view locale);

}  // namespace gr
