#pragma once
// LocalIconAdSdk: the audio icon-ad SDK of a desktop run or a test. start() answers after the
// simulated delay (a key that is missing or not in the SDK's form fails, as the real SDK
// refuses it); a placement's show() is filled or not by the simulated icon fill, then the icon
// stays up (IconAdView) for iconSeconds or until touched. Touching it plays the ad sound once
// and grants the reward.
// - Placements share a core with the SDK; after the SDK is gone they fail every show.
// - The key and the ids are never written to the log.
#include <memory>
#include <random>
#include <string>

#include "platform/audioads/audio_ad_settings.h"
#include "platform/audioads/icon_ad_sdk.h"
#include "platform/sim_clock.h"

namespace gr {
class Engine;
}

namespace platform {

class IconAdView;

class LocalIconAdSdk : public IconAdSdk {
 public:
  LocalIconAdSdk(gr::Engine& engine, SimClock& clock, AudioAdSimulation& simulation);
  ~LocalIconAdSdk() override;
  LocalIconAdSdk(const LocalIconAdSdk&) = delete;
  LocalIconAdSdk& operator=(const LocalIconAdSdk&) = delete;

  Subscription subscribe(IconAdSdkListener listener) override;
  void setLogLevel(IconAdLogLevel level) override;
  void start(const std::string& applicationKey) override;
  bool isInitialized() const override;
  std::shared_ptr<IconAdPlacement> createIconPlacement(const std::string& placementId) override;
  void onApplicationPause(bool paused) override;

  // -- test and automation knobs
  IconAdLogLevel logLevel() const;
  bool paused() const;
  int starts() const;      // start() calls that began a start-up
  bool iconShown() const;  // an icon is on screen
  // Touches the icon on screen (false when none is up).
  bool clickIcon();
  IconAdView* view() const;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace platform
