#pragma once
// The maker library's log lines go through here, so the library has one place that decides
// where its messages end up: the engine log at their level, and the on-screen log panel
// (Debug::panel, while one is attached) with the colour of that level. Callers write the
// library's own texts ("[3rdLib]==> ... <==").
// - LogDebug is for what only a developer may read (unit ids): engine log at debug level, never
//   the panel. Keys and tokens are never logged at any level.
#include <ctime>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "game/services/Debug.h"

namespace Vondra {

namespace detail {
inline void toPanel(Debug::Kind kind, std::string_view message) {
  if (Debug::panel) Debug::panel(Debug::panelLine(kind, std::string(message), false, std::time(nullptr)));
}
}  // namespace detail

inline void LogDebug(std::string_view message) { gr::log::debug("3rdLib", message); }
inline void Log(std::string_view message) {
  gr::log::info("3rdLib", message);
  detail::toPanel(Debug::Kind::Log, message);
}
inline void LogWarning(std::string_view message) {
  gr::log::warning("3rdLib", message);
  detail::toPanel(Debug::Kind::Warning, message);
}
inline void LogError(std::string_view message) {
  gr::log::error("3rdLib", message);
  detail::toPanel(Debug::Kind::Error, message);
}

}  // namespace Vondra
