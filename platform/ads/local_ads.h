#pragma once
// LocalAds: the simulated ad networks of a desktop run or a test: the mediation SDK and the
// second network over one LocalAdNetwork (settings, knobs, clock, overlay). The app puts it in
// the engine's record (platform::Services::setAds), which fills both SDK slots with it.
//
//   auto& ads = platform::services(engine).setAds(
//       std::make_unique<platform::LocalAds>(engine, platform::adSettingsFile(engine)));
//   ads.network().simulation().fill = 0.0;   // or the automation `ads` command
//
// - Destroying it removes the overlay, gives the engine its pause state back and drops every
//   report still pending.
#include <memory>
#include <string>

#include "platform/ads/ad_settings.h"
#include "platform/ads/local_ad_network.h"
#include "platform/ads/local_mediation_sdk.h"
#include "platform/ads/local_second_network.h"

namespace gr {
class Engine;
}

namespace platform {

class LocalAds {
 public:
  LocalAds(gr::Engine& engine, AdSettings settings);
  // Reads the settings file (a missing or damaged file leaves the built-in defaults).
  LocalAds(gr::Engine& engine, const std::string& settingsFile);
  ~LocalAds();
  LocalAds(const LocalAds&) = delete;
  LocalAds& operator=(const LocalAds&) = delete;

  LocalAdNetwork& network() { return network_; }
  LocalMediationSdk& mediation() { return mediation_; }
  LocalSecondNetwork& second() { return second_; }
  AdOverlay& overlay() { return network_.overlay(); }

  // The app came back to the foreground (a window regaining focus, or automation).
  void notifyForeground() { mediation_.notifyForeground(); }

 private:
  // Declared first: destroyed last, after the SDKs that use it.
  LocalAdNetwork network_;
  LocalMediationSdk mediation_;
  LocalSecondNetwork second_;
};

}  // namespace platform
