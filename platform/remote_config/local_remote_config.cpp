/*
 * Imitates a remote configuration service from a local document, file or URL. A fetch passes
 * through readSource(), arrive() and finish(), which parses the text, applies any forced result
 * and then calls the caller back. Values move in two stages: a successful fetch fills fetched_,
 * and activate() copies that to active_, the only list keys() and value() read. Asynchronous steps
 * hold a weak reference to alive_ and check it before touching the object, so answers that come
 * after destruction are dropped.
 */
#include "platform/remote_config/local_remote_config.h"

#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/http/http_client.h"
#include "platform/remote_config/remote_document.h"

namespace platform {
namespace {

// gmtime_r fills the local struct, not a shared static one. A four-digit year gives 19 characters,
// well inside the buffer.
std::string utcText(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

}  // namespace

const char* toString(ForcedFetch forced) {
  switch (forced) {
    case ForcedFetch::Auto: return "auto";
    case ForcedFetch::Success: return "success";
    case ForcedFetch::Pending: return "pending";
    case ForcedFetch::Failure: return "failure";
    case ForcedFetch::Throttled: return "throttled";
  }
  return "?";
}

// Compares with toString(), so the spellings live in one place and case matters. A new state must
// also be added to this list to be recognised.
std::optional<ForcedFetch> forcedFetchFromString(std::string_view text) {
  for (ForcedFetch f :
       {ForcedFetch::Auto, ForcedFetch::Success, ForcedFetch::Pending, ForcedFetch::Failure, ForcedFetch::Throttled}) {
    if (text == toString(f)) return f;
  }
  return std::nullopt;
}

LocalRemoteConfig::LocalRemoteConfig(gr::Engine& engine, RemoteConfigOptions options)
    : engine_(engine), options_(std::move(options)) {
  gr::log::info("remote", "Remote configuration from " + options_.describe());
}

LocalRemoteConfig::~LocalRemoteConfig() = default;

// The cache expiry is ignored: each call reads the source again. inFlight_ goes down only in
// finish(), so answers held back still count as in flight.
void LocalRemoteConfig::fetch(double /*cacheExpirySeconds*/, std::function<void(FetchOutcome)> done) {
  ++inFlight_;
  ++fetchCount_;
  std::weak_ptr<bool> alive = alive_;
  readSource([this, alive, done = std::move(done)](SourceResult result) mutable {
    // Tested before any member is used, because this may already be dangling.
    if (alive.expired()) return;
    arrive(std::move(result), std::move(done));
  });
}

// Files and inline documents are read at once but answered through the job queue, as a network
// answer would be: the caller never sees its callback run inside fetch().
void LocalRemoteConfig::readSource(std::function<void(SourceResult)> then) {
  SourceResult r;
  switch (options_.source) {
    case RemoteConfigOptions::Source::Off: r.reason = "the remote configuration is off (no network)"; break;
    case RemoteConfigOptions::Source::Document:
      r.ok = true;
      r.text = options_.location;
      break;
    case RemoteConfigOptions::Source::Content:
    case RemoteConfigOptions::Source::File: {
      const std::string path = options_.source == RemoteConfigOptions::Source::Content
                                   ? engine_.contentPath(RemoteConfigOptions::kContentFile)
                                   : options_.location;
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        r.reason = "cannot open '" + path + "'";
        break;
      }
      std::ostringstream text;
      text << in.rdbuf();
      r.ok = true;
      r.text = text.str();
      break;
    }
    case RemoteConfigOptions::Source::Url:
      // The HTTP client calls back by itself, so this case returns without posting a job. A
      // response without an error text is reported by its status, for example "HTTP status 404".
      engine_.http().get(options_.location, {}, options_.timeoutSeconds,
                         [then = std::move(then)](const gr::HttpResponse& res) {
                           SourceResult got;
                           got.ok = res.ok;
                           if (res.ok)
                             got.text = res.body;
                           else
                             got.reason = res.error.empty() ? "HTTP status " + std::to_string(res.status) : res.error;
                           then(std::move(got));
                         });
      return;
  }
  engine_.jobs().post([then = std::move(then), r = std::move(r)]() mutable { then(std::move(r)); });
}

void LocalRemoteConfig::arrive(SourceResult result, std::function<void(FetchOutcome)> done) {
  Finished f{std::move(result), std::move(done)};
  // Held answers keep the source text they already read; a later setDocument() does not change it.
  if (held_) {
    heldBack_.push_back(std::move(f));
    return;
  }
  finish(std::move(f));
}

void LocalRemoteConfig::hold(bool held) {
  held_ = held;
  if (held_) return;
  // Released answers end through the job queue too, in the order they arrived.
  std::weak_ptr<bool> alive = alive_;
  while (!heldBack_.empty()) {
    // Shared, so copying the job's closure does not copy the document.
    auto f = std::make_shared<Finished>(std::move(heldBack_.front()));
    heldBack_.pop_front();
    // The job calls finish() directly, so a new hold set before it runs does not catch this answer
    // again.
    engine_.jobs().post([this, alive, f] {
      if (!alive.expired()) finish(std::move(*f));
    });
  }
}

// The forced state is read here, not when the fetch began. The source is parsed even when the
// result is forced, since a forced success still delivers its values.
void LocalRemoteConfig::finish(Finished f) {
  --inFlight_;
  std::optional<RemoteDocument> doc;
  std::string reason = f.result.reason;
  if (f.result.ok) doc = parseRemoteDocument(f.result.text, options_.describe(), &reason);
  const bool sourceOk = doc.has_value();
  if (!sourceOk && forced_ != ForcedFetch::Pending) {
    gr::log::warning("remote", "Failed to fetch remote configuration '" + options_.describe() + "': " + reason);
  }

  ForcedFetch how = forced_;
  // Auto is resolved here, so the switch below never sees it; its label there only completes the
  // enum.
  if (how == ForcedFetch::Auto) how = sourceOk ? ForcedFetch::Success : ForcedFetch::Failure;
  FetchOutcome outcome = FetchOutcome::Faulted;
  switch (how) {
    case ForcedFetch::Success:
      info_.status = LastFetchStatus::Success;
      info_.reason = FetchFailureReason::None;
      info_.fetchTime = utcText(static_cast<std::time_t>(engine_.deviceClock().unixTime()));
      info_.throttledEndTime.clear();
      // A forced success with an unreadable source stores an empty list, so the next activate()
      // removes the keys. The other results leave fetched_ untouched.
      fetched_ = sourceOk ? std::move(doc->values) : decltype(fetched_){};
      outcome = FetchOutcome::Completed;
      break;
    case ForcedFetch::Pending:
      // Pending reports Completed as its outcome; callers must look at the status to tell it from
      // a success.
      info_.status = LastFetchStatus::Pending;
      info_.reason = FetchFailureReason::None;
      outcome = FetchOutcome::Completed;
      break;
    case ForcedFetch::Throttled:
      info_.status = LastFetchStatus::Failure;
      info_.reason = FetchFailureReason::Throttled;
      // One hour after the device clock: at unix time 0 this gives "1970-01-01 01:00:00". The text
      // stays until a success clears it.
      info_.throttledEndTime = utcText(static_cast<std::time_t>(engine_.deviceClock().unixTime()) +
                                       static_cast<std::time_t>(kThrottleSeconds));
      break;
    case ForcedFetch::Failure:
    case ForcedFetch::Auto:
      info_.status = LastFetchStatus::Failure;
      info_.reason = FetchFailureReason::Error;
      break;
  }
  // Called last, so the callback already sees the new info() and may call activate() at once.
  if (f.done) f.done(outcome);
}

// A copy, not a move, so activating twice without a new fetch keeps the same keys.
void LocalRemoteConfig::activate() { active_ = fetched_; }

std::vector<std::string> LocalRemoteConfig::keys() const {
  std::vector<std::string> out;
  out.reserve(active_.size());
  for (const auto& [key, text] : active_) out.push_back(key);
  return out;
}

// An unknown key gives an empty value marked Static, not an error.
RemoteValue LocalRemoteConfig::value(std::string_view key) const {
  for (const auto& [k, text] : active_)
    if (k == key) return RemoteValue(k, text);
  return RemoteValue(std::string(key), {}, RemoteValue::Source::Static);
}

// Replaces all the options, so the timeout returns to its default too. Active keys stay until the
// next fetch is activated.
void LocalRemoteConfig::setDocument(std::string json) { options_ = RemoteConfigOptions::document(std::move(json)); }

}  // namespace platform
