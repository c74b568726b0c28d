/*
 * Passes a component's clip, loop flag and volume on to the engine's audio device. Volume belongs
 * to the player, which several sources may share, so each source sets its own again before it
 * plays.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/engine.h"

namespace gr {

AudioDevice& AudioSource::device() const { return engine().audio(); }

void AudioSource::play() {
  if (clip.empty()) return;
  device().setVolume(player, volume_);
  if (loop)
    device().playMusic(player, clip, true);
  else
    device().play(player, clip);
}

void AudioSource::playOneShot(const std::string& soundId) {
  device().setVolume(player, volume_);
  device().play(player, soundId);
}

void AudioSource::stop() {
  // Another clip may have taken over the player since; the check keeps this source from cutting it
  // off.
  if (isPlaying()) device().stop(player);
}

// Compares ids, so two sources with the same clip and player both report true.
bool AudioSource::isPlaying() const { return !clip.empty() && device().current(player) == clip; }

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  device().setVolume(player, volume_);
}

void AudioSource::deserialize(const nlohmann::json& data) {
  // Absent keys keep the current values.
  clip = data.value("clip", clip);
  volume_ = std::clamp(data.value("volume", volume_), 0.0f, 1.0f);
  loop = data.value("loop", loop);
  playOnAwake = data.value("playOnAwake", playOnAwake);
  if (data.contains("player")) {
    const std::string name = data["player"].get<std::string>();
    // player is left unchanged when the name doesn't parse.
    if (!parseAudioPlayer(name, player))
      throw std::runtime_error("unknown player '" + name +
                               "' (expected effects, training_music, fight_music or opponent)");
  }
}

void AudioSource::onActiveChanged(bool active) {
  if (active && playOnAwake) play();
}

}  // namespace gr
