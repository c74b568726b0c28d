#pragma once
// GameServices: the local stand-ins of the outside services a run talks to (remote
// configuration, analytics and push messaging, the ad networks, privacy consent,
// the review flow and the link opener), created next to the engine
// before the first scene and destroyed after the scene's teardown, so the last events of a run
// are committed and its uploads stopped cleanly.
#include <memory>
#include <string>

#include "app/options.h"

namespace gr {
class Engine;
namespace automation {
class Context;
}
}  // namespace gr

namespace platform {
class LocalRemoteConfig;
class LocalAnalytics;
class LocalMessaging;
class LocalAds;
class LocalConsent;
class LocalReview;
class LoggingUrlOpener;
class LocalAudioAds;
}  // namespace platform

namespace gr::app {

class GameServices {
 public:
  // nullptr with the reason when an option is unusable (a bad URL, ...).
  static std::unique_ptr<GameServices> create(Engine& engine, automation::Context& automation,
                                              const Options& options, const std::string& dataDir,
                                              std::string* error);
  ~GameServices();

  platform::LocalAds& ads() { return *ads_; }
  platform::LocalConsent& consent() { return *consent_; }

 private:
  GameServices() = default;
  std::unique_ptr<platform::LocalRemoteConfig> remote_;
  std::unique_ptr<platform::LocalAnalytics> analytics_;
  std::unique_ptr<platform::LocalMessaging> messaging_;
  std::unique_ptr<platform::LocalAds> ads_;
  std::unique_ptr<platform::LocalAudioAds> audioAds_;
  std::unique_ptr<platform::LocalConsent> consent_;
  std::unique_ptr<platform::LocalReview> review_;
  std::unique_ptr<platform::LoggingUrlOpener> urls_;
};

}  // namespace gr::app
