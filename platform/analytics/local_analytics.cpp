/*
 * Gathers events in pending_, hands them as one batch to the queue, then wakes the uploader, which
 * drains the queue on its own thread. At most one commit job is posted at a time; after a direct
 * commit() that job simply finds less to store. Posted jobs capture this, so they first check a
 * weak pointer to alive_ and do nothing once the object is gone.
 */
#include "platform/analytics/local_analytics.h"

#include <charconv>
#include <chrono>
#include <random>

#include "engine/automation/context.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "platform/analytics/event_queue.h"

namespace platform {
namespace {

// Ids are "<16 hex digits of this run>-<sequence>": unique across runs without a stored counter.
// The steady clock only stirs the bits (a device clock may be pinned, and stored time is not read).
std::string runPrefix() {
  std::random_device device;
  const std::uint64_t bits = (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
                             static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  char buf[17];
  static constexpr char kHex[] = "0123456789abcdef";
  // Takes the highest four bits first: i = 0 shifts by 60, i = 15 by 0. Leading zeros stay, so the
  // prefix has 17 characters with its dash.
  for (int i = 0; i < 16; ++i) buf[i] = kHex[(bits >> (60 - 4 * i)) & 0xf];
  buf[16] = '\0';
  return std::string(buf) + "-";
}

gr::Value toValue(const EventValue& v) {
  return std::visit([](const auto& x) { return gr::Value(x); }, v);
}

}  // namespace

LocalAnalytics::LocalAnalytics(gr::Engine& engine, AnalyticsOptions options)
    : engine_(engine), options_(std::move(options)), idPrefix_(runPrefix()) {
  std::string error;
  queue_ = EventQueue::open(options_.queuePath(), &error);
  if (!queue_) {
    gr::log::error("analytics", error + "; events are kept in memory for this run");
    queue_ = EventQueue::open({}, &error);
  }
  if (queue_ && !options_.uploadUrl.empty()) {
    // Filled by position, so these values must follow the field order of Options; maxAnswerBytes
    // is left out and keeps its default of 1 MiB.
    uploader_ = std::make_unique<EventUploader>(
        *queue_, EventUploader::Options{options_.uploadUrl, options_.batchSize, options_.uploadIntervalSeconds,
                                        options_.retryBaseSeconds, options_.retryMaxSeconds, options_.timeoutSeconds});
  }
}

// Commits first to hand over what is pending, then joins the upload thread while the queue it
// refers to still exists.
LocalAnalytics::~LocalAnalytics() {
  commit();
  uploader_.reset();
}

// Reads recorded_ without advancing it; logEvent() does that afterwards, so a run's first id ends
// in "-0". to_chars writes no terminator, hence the append up to end.
std::string LocalAnalytics::nextId() {
  std::string id = idPrefix_;
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, recorded_).ptr;
  id.append(digits, end);
  return id;
}

void LocalAnalytics::logEvent(EventKind kind, std::string_view name, EventParams params) {
  if (!collecting_) return;
  if (auto* automation = gr::automation::Context::of(engine_)) {
    std::vector<std::pair<std::string, gr::Value>> logged;
    logged.reserve(params.size());
    // Copied, because params is moved into pending_ below.
    for (const EventParam& p : params) logged.emplace_back(p.name, toValue(p.value));
    automation->events().append(std::string(name), std::move(logged));
  }
  if (!commitPosted_) {
    commitPosted_ = true;
    std::weak_ptr<bool> alive = alive_;
    engine_.jobs().post([this, alive] {
      if (alive.expired()) return;
      // Cleared before the commit, so a later event can post a new job even if this commit fails.
      commitPosted_ = false;
      commit();
    });
  }
  pending_.push_back({nextId(), kind, std::string(name), std::move(params), engine_.deviceClock().unixSeconds()});
  ++recorded_;
}

void LocalAnalytics::commit() {
  if (pending_.empty() || !queue_) return;
  const long long dropped = queue_->append(pending_, options_.maxQueuedEvents);
  if (dropped < 0) {
    // Logged; the batch waits for the next commit, within the same bound as the queue.
    if (pending_.size() > options_.maxQueuedEvents) {
      // With a bound of 1000 and 1003 pending, the 3 at the front, the oldest, are erased and
      // counted in dropped_.
      const auto excess = pending_.size() - options_.maxQueuedEvents;
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(excess));
      dropped_ += static_cast<std::int64_t>(excess);
    }
    return;
  }
  pending_.clear();
  if (dropped > 0) {
    dropped_ += dropped;
    gr::log::warning("analytics", "Failed to keep every queued event in '" + queue_->path() + "': the queue holds " +
                                      std::to_string(options_.maxQueuedEvents) + " at most; dropped the " +
                                      std::to_string(dropped) + " oldest (" + std::to_string(dropped_) +
                                      " in this run)");
  }
  if (uploader_) uploader_->wake();
}

// While off, new events are ignored and use up no id; events already pending are still committed,
// but no new upload starts.
void LocalAnalytics::setCollectionEnabled(bool enabled) {
  collecting_ = enabled;
  if (uploader_) uploader_->setPaused(!enabled);
}

void LocalAnalytics::discardQueued() {
  // Emptied as well, or a commit job already posted would store these events after the clear. The
  // logged count leaves them out.
  pending_.clear();
  const std::size_t discarded = queue_ ? queue_->clear() : 0;
  gr::log::info("analytics", "Discarded " + std::to_string(discarded) + " queued events: none of them is uploaded");
}

void LocalAnalytics::checkDependencies(std::function<void(DependencyStatus)> done) {
  std::weak_ptr<bool> alive = alive_;
  // The status is read when the job runs, so a setDependencyStatus() made before then still
  // counts.
  engine_.jobs().post([this, alive, done = std::move(done)] {
    if (!alive.expired() && done) done(options_.dependencies);
  });
}

std::size_t LocalAnalytics::queuedCount() const { return queue_ ? queue_->size() : 0; }

std::vector<AnalyticsEvent> LocalAnalytics::queuedEvents(std::size_t limit) const {
  return queue_ ? queue_->peek(limit) : std::vector<AnalyticsEvent>{};
}

EventUploader::Stats LocalAnalytics::uploadStats() const {
  return uploader_ ? uploader_->stats() : EventUploader::Stats{};
}

}  // namespace platform
