/*
 * Sends each message to the engine log and, when a panel is attached, a formatted copy to that
 * panel. The public overloads differ only in kind and context and all go through emit().
 * panelLine() takes the time as an argument instead of reading the clock itself.
 */
#include "game/services/Debug.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace {

std::string clockText(std::time_t when, bool spaced) {
  std::tm local{};
  localtime_r(&when, &local);
  // Hours 0 and 12 both become 12, and 15 becomes 3, so 15:04:09 reads "3:04:09 PM", or "3: 04:09
  // PM" when spaced.
  const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char buf[32];
  std::snprintf(buf, sizeof buf, spaced ? "%d: %02d:%02d %s" : "%d:%02d:%02d %s", hour12, local.tm_min, local.tm_sec,
                local.tm_hour < 12 ? "AM" : "PM");
  return buf;
}

gr::log::Level levelOf(Debug::Kind kind) {
  switch (kind) {
    case Debug::Kind::Warning: return gr::log::Level::Warning;
    case Debug::Kind::Error: return gr::log::Level::Error;
    default: return gr::log::Level::Info;
  }
}

void emit(Debug::Kind kind, const std::string& message, const gr::Node* context) {
  // The node's name serves as the log tag, with "game" standing in when there is no context.
  gr::log::write(levelOf(kind), context ? context->name() : "game", message + Debug::_hr);
  if (Debug::panel) Debug::panel(Debug::panelLine(kind, message, context != nullptr, std::time(nullptr)));
}

}  // namespace

std::string Debug::panelLine(Kind kind, const std::string& message, bool withContext, std::time_t when) {
  const bool spaced = withContext || kind == Kind::Warning;
  const std::string stamp = "[" + clockText(when, spaced) + "] " + message + _hr;
  switch (kind) {
    // An error has a space before the closing tag only with a context; a warning has it either
    // way.
    case Kind::Error: return "<color=red>" + stamp + (withContext ? " </color>" : "</color>");
    case Kind::Warning: return "<color=yellow>" + stamp + " </color>";
    default: return stamp;
  }
}

void Debug::Log(const std::string& message) { emit(Kind::Log, message, nullptr); }
void Debug::Log(const std::string& message, const gr::Node* context) { emit(Kind::Log, message, context); }
void Debug::LogWarning(const std::string& message) { emit(Kind::Warning, message, nullptr); }
void Debug::LogWarning(const std::string& message, const gr::Node* context) { emit(Kind::Warning, message, context); }
void Debug::LogError(const std::string& message) { emit(Kind::Error, message, nullptr); }
void Debug::LogError(const std::string& message, const gr::Node* context) { emit(Kind::Error, message, context); }
