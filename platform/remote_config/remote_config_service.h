#pragma once
// RemoteConfigService: the remote-configuration service as the game's analytics wrapper uses it
// (fetch, read the fetch's status, activate, read values by key).
// - The game keeps its own defaults: a key absent from the configuration is simply not there.
// - Main thread only; fetch() answers later, on the main thread, never inside the call.
// - The run's service is in its engine's record (platform::services(engine).remoteConfig()),
//   put there by the app or a test; nullptr when there is none.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/remote_config/remote_value.h"

namespace platform {

// How a fetch request ended.
enum class FetchOutcome { Completed, Faulted, Canceled };
// What the service says about its last fetch.
enum class LastFetchStatus { NoFetchYet, Success, Pending, Failure };
enum class FetchFailureReason { None, Error, Throttled };

struct FetchInfo {
  LastFetchStatus status = LastFetchStatus::NoFetchYet;
  FetchFailureReason reason = FetchFailureReason::None;
  std::string fetchTime;         // UTC "YYYY-MM-DD HH:MM:SS" of the last successful fetch
  std::string throttledEndTime;  // same form; set while throttled
};

const char* toString(FetchOutcome outcome);
const char* toString(LastFetchStatus status);
const char* toString(FetchFailureReason reason);

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService();

  // cacheExpirySeconds 0: always ask the server.
  virtual void fetch(double cacheExpirySeconds, std::function<void(FetchOutcome)> done) = 0;
  virtual FetchInfo info() const = 0;
  // Makes the last fetched values the ones keys() and value() read.
  virtual void activate() = 0;
  virtual std::vector<std::string> keys() const = 0;  // in the document's order
  // The value of `key`; Source::Static with an empty text when the key is absent.
  virtual RemoteValue value(std::string_view key) const = 0;
};

}  // namespace platform
