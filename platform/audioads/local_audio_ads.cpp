/*
 * Ties the audio-ad player and the icon SDK to one clock that a frame-end hook advances. Both keep
 * references to this object's clock and simulation settings, so a changed setting is seen the next
 * time they read it.
 */
#include "platform/audioads/local_audio_ads.h"

#include "engine/engine.h"

namespace platform {
LocalAudioAds::LocalAudioAds(gr::Engine& engine, AudioAdSettings settings)
    : engine_(engine),
      settings_(std::move(settings)),
      plugin_(engine, clock_, settings_.simulation),
      iconSdk_(engine, clock_, settings_.simulation) {
  hook_ = engine_.addFrameEndHook([this] { clock_.tick(engine_.time().unscaledDeltaTime); });
}

LocalAudioAds::LocalAudioAds(gr::Engine& engine, const std::string& settingsFile)
    : LocalAudioAds(engine, read(settingsFile)) {}

// The hook captures this and must go before the members it ticks.
LocalAudioAds::~LocalAudioAds() { engine_.removeFrameEndHook(hook_); }

AudioAdSettings LocalAudioAds::read(const std::string& file) {
  AudioAdSettings settings;
  loadAudioAdSettings(file, settings);
  return settings;
}

}  // namespace platform
