#pragma once
// AnalyticsService: the analytics, attribution, ad-revenue and ad-quality services as the game
// sends to them. One call records an event; the service makes it durable and delivers it.
// - Main thread only. logEvent() is cheap (no I/O): the frame's events become durable together
//   at commit(), which the analytics wrapper calls at the end of every frame (the service also
//   commits by itself at the next main-thread job step, and when it is destroyed).
// - The run's service is in its engine's record (platform::services(engine).analytics());
//   Services::send() is the shortcut for game code, and drops the event when there is none.
// - checkDependencies(): the start-up check of the service's dependencies; answers later, on the
//   main thread.
#include <functional>
#include <string>
#include <string_view>

#include "platform/analytics/analytics_event.h"

namespace platform {

enum class DependencyStatus { Available, UnavailableMissing, UnavailableUpdateRequired, UnavailableOther };
const char* toString(DependencyStatus status);
std::optional<DependencyStatus> dependencyStatusFromString(std::string_view text);

class AnalyticsService {
 public:
  virtual ~AnalyticsService();

  virtual std::string serviceName() const = 0;  // for the start-up log lines
  virtual void logEvent(EventKind kind, std::string_view name, EventParams params) = 0;
  virtual void commit() = 0;
  // Off: events are dropped as they come, and nothing already queued is uploaded until it is on
  // again.
  virtual void setCollectionEnabled(bool enabled) = 0;
  virtual bool collectionEnabled() const = 0;
  // Forgets every event recorded and not yet uploaded (a player who declined): none is sent.
  virtual void discardQueued() {}
  virtual void checkDependencies(std::function<void(DependencyStatus)> done) = 0;
};

}  // namespace platform
