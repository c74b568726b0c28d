#pragma once
// The events the game sends to its outside services, as the local queue stores and uploads them.
// - Parameters are typed (whole number, number, text) and keep the order they were given in.
// - Every event gets an id unique across runs, so a collector can drop a batch it already has.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// Which service the event is for.
enum class EventKind { Analytics, Attribution, AdRevenue, AdQuality };
const char* toString(EventKind kind);  // "analytics", "attribution", "ad_revenue", "ad_quality"
std::optional<EventKind> eventKindFromString(std::string_view text);

using EventValue = std::variant<std::int64_t, double, std::string>;

struct EventParam {
  std::string name;
  EventValue value;
};
using EventParams = std::vector<EventParam>;

struct AnalyticsEvent {
  std::string id;
  EventKind kind = EventKind::Analytics;
  std::string name;
  EventParams params;
  double time = 0.0;  // Unix seconds of the engine's device clock when it was recorded
};

}  // namespace platform
