/*
 * Turns event kinds and dependency states into fixed texts and back. The reverse lookups compare
 * against toString, so each spelling exists once. The kind texts are also written into stored
 * events, so changing one makes rows already queued unreadable.
 */
#include "platform/analytics/analytics_service.h"

namespace platform {

const char* toString(EventKind kind) {
  switch (kind) {
    case EventKind::Analytics: return "analytics";
    case EventKind::Attribution: return "attribution";
    case EventKind::AdRevenue: return "ad_revenue";
    case EventKind::AdQuality: return "ad_quality";
  }
  // Reached only by a value outside the enumeration; the reverse lookup never accepts this text.
  return "?";
}

std::optional<EventKind> eventKindFromString(std::string_view text) {
  for (EventKind k : {EventKind::Analytics, EventKind::Attribution, EventKind::AdRevenue, EventKind::AdQuality})
    if (text == toString(k)) return k;
  return std::nullopt;
}

const char* toString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "?";
}

std::optional<DependencyStatus> dependencyStatusFromString(std::string_view text) {
  // The list is written by hand: an enumerator added later must join it, or its text reads back as
  // nullopt.
  for (DependencyStatus s : {DependencyStatus::Available, DependencyStatus::UnavailableMissing,
                             DependencyStatus::UnavailableUpdateRequired, DependencyStatus::UnavailableOther})
    if (text == toString(s)) return s;
  return std::nullopt;
}

AnalyticsService::~AnalyticsService() = default;

}  // namespace platform
