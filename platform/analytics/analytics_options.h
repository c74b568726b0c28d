#pragma once
// How the local analytics service stores and delivers events.
// - The queue is "<dataDir>/analytics.sqlite3"; an empty dataDir keeps it in memory (tests).
// - uploadUrl (--analytics-url): a collector that takes POSTed batches (see event_uploader.h);
//   empty: events stay queued (bounded by maxQueuedEvents) until a run that has one.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/analytics/analytics_service.h"

namespace platform {

struct AnalyticsOptions {
  static constexpr const char* kFileName = "analytics.sqlite3";

  std::string dataDir;
  std::string uploadUrl;
  std::size_t maxQueuedEvents = 100000;  // past it the oldest are dropped (with a counted warning)
  std::size_t batchSize = 200;
  double uploadIntervalSeconds = 5.0;  // at most one partial batch per interval
  double retryBaseSeconds = 1.0;       // back-off after a failed upload: base, 2x, 4x, ... max
  double retryMaxSeconds = 300.0;
  double timeoutSeconds = 10.0;                                 // connect and each read of one upload
  DependencyStatus dependencies = DependencyStatus::Available;  // what checkDependencies answers

  // The data folder of the run and --analytics-url as given (empty: none). nullopt with
  // `error` set when the URL is not one the uploader can use.
  static std::optional<AnalyticsOptions> fromCommandLine(std::string dataDir, std::string_view analyticsUrl,
                                                         std::string* error);
  std::string queuePath() const;  // empty: in memory
};

}  // namespace platform
