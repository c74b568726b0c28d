/*
 * Stands in for real playback with a remaining time and a loop flag per player, and logs each
 * request as an event. Starting loads the sound's catalogue length, update counts it down by one
 * frame, and the sound counts as playing while time is left or it loops.
 */
#include "engine/audio/null/null_audio.h"

#include "engine/audio/sound_catalog.h"

namespace gr {

void NullAudio::update() {
  for (int i = 0; i < kAudioPlayerCount; ++i)
    if (!loop_[i] && remaining_[i] > 0.0f) remaining_[i] -= frameSeconds_;
}

std::vector<std::string> NullAudio::played(AudioPlayer player) const {
  std::vector<std::string> out;
  for (const AudioEvent& e : history_)
    if (e.kind == AudioEvent::Kind::Play && e.player == player) out.push_back(e.sound);
  return out;
}

void NullAudio::startSound(AudioPlayer player, const SoundSpec& sound, bool loop) {
  const auto i = static_cast<size_t>(player);
  remaining_[i] = sound.seconds;
  loop_[i] = loop;
  // Starting over a running sound logs a Play without a Stop before it. The volume is the player's
  // at that moment.
  history_.push_back({AudioEvent::Kind::Play, player, sound.id, loop, volume(player)});
}

void NullAudio::stopSound(AudioPlayer player) {
  const auto i = static_cast<size_t>(player);
  remaining_[i] = 0.0f;
  loop_[i] = false;
  history_.push_back({AudioEvent::Kind::Stop, player, {}, false, volume(player)});
}

void NullAudio::applyVolume(AudioPlayer player, float volume) {
  history_.push_back({AudioEvent::Kind::Volume, player, {}, false, volume});
}

bool NullAudio::soundPlaying(AudioPlayer player) const {
  const auto i = static_cast<size_t>(player);
  return loop_[i] || remaining_[i] > 0.0f;
}

}  // namespace gr
