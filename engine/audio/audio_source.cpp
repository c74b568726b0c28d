/*
 * Passes a node's sound requests on to the engine's audio device and loads the node's settings
 * from scene JSON. The source keeps its own volume and pushes it to the player before each start,
 * since another source may have changed that player's volume. Playing state is not stored here but
 * asked of the device by clip id.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/content_fields.h"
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
  if (isPlaying()) device().stop(player);
}

// Sources that share both clip and player all report true, so any of them can stop the sound.
bool AudioSource::isPlaying() const { return !clip.empty() && device().current(player) == clip; }

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  device().setVolume(player, volume_);
}

void AudioSource::deserialize(const nlohmann::json& data) {
  ContentFields in(data);
  in.read("clip", clip);
  if (in.read("volume", volume_)) volume_ = std::clamp(volume_, 0.0f, 1.0f);
  in.read("loop", loop);
  in.read("playOnAwake", playOnAwake);
  if (std::string name; in.read("player", name)) {
    if (!parseAudioPlayer(name, player))
      throw std::runtime_error("unknown player '" + name +
                               "' (expected effects, training_music, fight_music or opponent)");
  }
  in.finish();
}

void AudioSource::onActiveChanged(bool active) {
  if (active && playOnAwake) play();
}

}  // namespace gr
