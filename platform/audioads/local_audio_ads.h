#pragma once
// LocalAudioAds: the simulated audio-ad services of a desktop run or a test: the audio-ad
// player and the icon-ad SDK over one clock of unscaled time, ticked at the end of every
// engine frame. The app puts it in the engine's record (platform::Services::setAudioAds), which
// fills both audio-ad slots with it.
//
//   auto& audio = platform::services(engine).setAudioAds(
//       std::make_unique<platform::LocalAudioAds>(engine, platform::adSettingsFile(engine)));
//   audio.simulation().fill = 0.0;   // no audio ad is filled from now on
//
// - Destroying it removes the icon view and drops every report still pending; destroy it
//   before the engine.
#include <string>

#include "platform/audioads/audio_ad_settings.h"
#include "platform/audioads/local_audio_ad_plugin.h"
#include "platform/audioads/local_icon_ad_sdk.h"
#include "platform/sim_clock.h"

namespace gr {
class Engine;
}

namespace platform {

class LocalAudioAds {
 public:
  LocalAudioAds(gr::Engine& engine, AudioAdSettings settings);
  // Reads the "audio_ads" block of the settings file (missing or damaged: the defaults).
  LocalAudioAds(gr::Engine& engine, const std::string& settingsFile);
  ~LocalAudioAds();
  LocalAudioAds(const LocalAudioAds&) = delete;
  LocalAudioAds& operator=(const LocalAudioAds&) = delete;

  const AudioAdSettings& settings() const { return settings_; }
  AudioAdSimulation& simulation() { return settings_.simulation; }
  SimClock& clock() { return clock_; }
  LocalAudioAdPlugin& plugin() { return plugin_; }
  LocalIconAdSdk& iconSdk() { return iconSdk_; }

 private:
  static AudioAdSettings read(const std::string& file);

  gr::Engine& engine_;
  AudioAdSettings settings_;
  // Before the services: destroyed after them.
  SimClock clock_;
  LocalAudioAdPlugin plugin_;
  LocalIconAdSdk iconSdk_;
  int hook_ = 0;
};

}  // namespace platform
