#pragma once
// LocalRemoteConfig: the remote-configuration service of desktop runs and tests. It serves the
// operator's document (RemoteConfigOptions says from where) the way the real service does:
// a fetch answers later on the main thread, then the game activates and reads it.
// - A source that cannot be read (missing file, failed GET, malformed document, off) is a
//   failed fetch with no keys, logged with the source and the reason.
// - force(): automation and tests choose how the next fetches end (success, pending, failure,
//   throttled); Auto lets the source decide. Applied when a fetch ends, so it may be set while
//   one is in flight. hold(true) keeps fetches in flight until hold(false).
// - Destroying it drops fetches in flight: their callbacks never run.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/remote_config/remote_config_options.h"
#include "platform/remote_config/remote_config_service.h"

namespace gr {
class Engine;
}

namespace platform {

enum class ForcedFetch { Auto, Success, Pending, Failure, Throttled };
const char* toString(ForcedFetch forced);
std::optional<ForcedFetch> forcedFetchFromString(std::string_view text);

class LocalRemoteConfig final : public RemoteConfigService {
 public:
  static constexpr double kThrottleSeconds = 3600.0;

  LocalRemoteConfig(gr::Engine& engine, RemoteConfigOptions options);
  ~LocalRemoteConfig() override;
  LocalRemoteConfig(const LocalRemoteConfig&) = delete;
  LocalRemoteConfig& operator=(const LocalRemoteConfig&) = delete;

  void fetch(double cacheExpirySeconds, std::function<void(FetchOutcome)> done) override;
  FetchInfo info() const override { return info_; }
  void activate() override;
  std::vector<std::string> keys() const override;
  RemoteValue value(std::string_view key) const override;

  // -- automation and tests
  void force(ForcedFetch forced) { forced_ = forced; }
  ForcedFetch forced() const { return forced_; }
  void hold(bool held);
  bool held() const { return held_; }
  // Serves this document from now on (the source becomes Document).
  void setDocument(std::string json);
  int fetchesInFlight() const { return inFlight_; }
  int fetchCount() const { return fetchCount_; }
  const RemoteConfigOptions& options() const { return options_; }

 private:
  struct SourceResult {
    bool ok = false;
    std::string text;    // the document when ok
    std::string reason;  // why not
  };
  struct Finished {
    SourceResult result;
    std::function<void(FetchOutcome)> done;
  };

  void readSource(std::function<void(SourceResult)> then);
  void arrive(SourceResult result, std::function<void(FetchOutcome)> done);
  void finish(Finished f);

  gr::Engine& engine_;
  RemoteConfigOptions options_;
  ForcedFetch forced_ = ForcedFetch::Auto;
  bool held_ = false;
  std::deque<Finished> heldBack_;
  FetchInfo info_;
  std::vector<std::pair<std::string, std::string>> fetched_;
  std::vector<std::pair<std::string, std::string>> active_;
  int inFlight_ = 0;
  int fetchCount_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
