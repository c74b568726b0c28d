#pragma once
// The maker library's log lines go through here, so the library has one place that decides
// where its messages end up. Callers write the library's own texts ("[3rdLib]==> ... <==").
#include <string_view>

#include "engine/core/log.h"

namespace Vondra {

inline void Log(std::string_view message) { gr::log::info("3rdLib", message); }
inline void LogWarning(std::string_view message) { gr::log::warning("3rdLib", message); }
inline void LogError(std::string_view message) { gr::log::error("3rdLib", message); }

}  // namespace Vondra
