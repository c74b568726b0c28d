#pragma once
// Debug: the game's log wrapper. Every message goes to the engine log at its level, followed by
// `_hr`; while an on-screen log panel is attached (`panel`), a coloured, time-stamped copy is
// appended to it as well. Vondra::NotiManager attaches itself as that panel while it exists.
#include <ctime>
#include <functional>
#include <string>

namespace gr {
class Node;
}

class Debug {
 public:
  Debug() = delete;
  static inline std::string _hr;
  // The on-screen log panel's sink (nullptr: no panel).
  static inline std::function<void(const std::string& line)> panel;

  static void Log(const std::string& message);
  static void Log(const std::string& message, const gr::Node* context);
  static void LogWarning(const std::string& message);
  static void LogWarning(const std::string& message, const gr::Node* context);
  static void LogError(const std::string& message);
  static void LogError(const std::string& message, const gr::Node* context);

  enum class Kind { Log, Warning, Error };
  // The panel's copy of a message, at local time `when`: "h:mm:ss tt" for Log and LogError
  // without a context, "h: mm:ss tt" for the other forms.
  static std::string panelLine(Kind kind, const std::string& message, bool withContext, std::time_t when);
};
