/*
 * Keeps a slot per player with its sound id, loop flag and volume, and leaves the playing itself
 * to the backend hooks. Starting looks the id up before touching the slot, so an unknown id leaves
 * the running sound alone. A one-shot that runs out keeps its id in the slot, which is why
 * isPlaying asks the backend too.
 */
#include "engine/audio/audio_device.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/sound_catalog.h"
#include "engine/core/log.h"

namespace gr {

namespace {
// Indexed by AudioPlayer, so the order must follow the enum.
constexpr const char* kPlayerNames[kAudioPlayerCount] = {"effects", "training_music", "fight_music", "opponent"};
}  // namespace

const char* audioPlayerName(AudioPlayer player) { return kPlayerNames[static_cast<int>(player)]; }

bool parseAudioPlayer(std::string_view name, AudioPlayer& out) {
  for (int i = 0; i < kAudioPlayerCount; ++i) {
    if (name == kPlayerNames[i]) {
      out = static_cast<AudioPlayer>(i);
      return true;
    }
  }
  return false;
}

bool AudioDevice::start(AudioPlayer player, const std::string& soundId, bool loop) {
  const SoundSpec* spec = findSound(soundId);
  if (!spec) {
    // insert reports true just the first time an id is added, which limits the warning to once per
    // id.
    if (reportedUnknown_.insert(soundId).second)
      log::warning("audio", "Failed to play sound '" + soundId + "': unknown sound id");
    return false;
  }
  Slot& s = slot(player);
  s.sound = spec->id;
  s.loop = loop;
  startSound(player, *spec, loop);
  return true;
}

void AudioDevice::stop(AudioPlayer player) {
  Slot& s = slot(player);
  if (s.sound.empty()) return;
  stopSound(player);
  s.sound.clear();
  s.loop = false;
}

void AudioDevice::stopAll() {
  for (int i = 0; i < kAudioPlayerCount; ++i) stop(static_cast<AudioPlayer>(i));
}

void AudioDevice::setVolume(AudioPlayer player, float volume) {
  // std::clamp would let NaN through; infinity also becomes silence here.
  if (!std::isfinite(volume)) volume = 0.0f;
  slot(player).volume = std::clamp(volume, 0.0f, 1.0f);
  applyVolume(player, slot(player).volume);
}

bool AudioDevice::isPlaying(AudioPlayer player) const { return !slot(player).sound.empty() && soundPlaying(player); }

}  // namespace gr
