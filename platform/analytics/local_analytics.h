#pragma once
// LocalAnalytics: the analytics, attribution, ad-revenue and ad-quality services of desktop runs
// and tests. Every event gets a unique id and goes to a durable SQLite queue in the data folder
// (AnalyticsOptions); with an upload URL a worker thread delivers it to a collector.
// - logEvent() only appends to the frame's batch (and to the automation event log, when the
//   engine has one); commit() stores the batch in one transaction. The first event of a batch
//   also posts a commit to the engine's job queue, so a batch is durable by the job step of the
//   frame at the latest even when nobody calls commit().
// - The queue is bounded: past maxQueuedEvents the oldest are dropped, with a warning that
//   counts them.
// - Destruction commits what is pending and stops the uploader.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/analytics_options.h"
#include "platform/analytics/analytics_service.h"
#include "platform/analytics/event_uploader.h"

namespace gr {
class Engine;
}

namespace platform {

class EventQueue;

class LocalAnalytics final : public AnalyticsService {
 public:
  explicit LocalAnalytics(gr::Engine& engine, AnalyticsOptions options = {});
  ~LocalAnalytics() override;
  LocalAnalytics(const LocalAnalytics&) = delete;
  LocalAnalytics& operator=(const LocalAnalytics&) = delete;

  std::string serviceName() const override { return "Firebase"; }
  void logEvent(EventKind kind, std::string_view name, EventParams params) override;
  void commit() override;
  void setCollectionEnabled(bool enabled) override;
  bool collectionEnabled() const override { return collecting_; }
  void checkDependencies(std::function<void(DependencyStatus)> done) override;
  void discardQueued() override;

  // -- tests and tools
  void setDependencyStatus(DependencyStatus status) { options_.dependencies = status; }
  std::size_t pendingCount() const { return pending_.size(); }  // recorded, not yet committed
  std::size_t queuedCount() const;                              // committed, not yet acknowledged
  std::vector<AnalyticsEvent> queuedEvents(std::size_t limit = 1000) const;
  std::int64_t droppedCount() const { return dropped_; }  // pushed out by the cap, this run
  std::int64_t recordedCount() const { return recorded_; }
  EventUploader::Stats uploadStats() const;
  const AnalyticsOptions& options() const { return options_; }

 private:
  std::string nextId();

  gr::Engine& engine_;
  AnalyticsOptions options_;
  std::unique_ptr<EventQueue> queue_;
  std::unique_ptr<EventUploader> uploader_;
  std::vector<AnalyticsEvent> pending_;
  std::string idPrefix_;
  std::int64_t recorded_ = 0;
  std::int64_t dropped_ = 0;
  bool collecting_ = true;
  bool commitPosted_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
