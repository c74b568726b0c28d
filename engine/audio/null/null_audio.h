#pragma once
// NullAudio: the silent device of headless runs and tests. It keeps a history of what was
// asked (tests of game code read it) and pretends to play: a sound "plays" for its catalogue
// length, counted in frames of `frameSeconds` by update(); loops play until stopped.
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace gr {

struct AudioEvent {
  enum class Kind { Play, Stop, Volume };
  Kind kind;
  AudioPlayer player;
  std::string sound;  // Play: the id
  bool loop = false;
  float volume = 1.0f;  // Volume: the new value
};

class NullAudio final : public AudioDevice {
 public:
  void update() override;

  const std::vector<AudioEvent>& history() const { return history_; }
  // Ids played on `player`, oldest first.
  std::vector<std::string> played(AudioPlayer player) const;
  void clearHistory() { history_.clear(); }
  // Ends the sound of `player` now, as if it had run out.
  void finish(AudioPlayer player) {
    remaining_[static_cast<size_t>(player)] = 0.0f;
    loop_[static_cast<size_t>(player)] = false;
  }
  void setFrameSeconds(float seconds) { frameSeconds_ = seconds; }

 protected:
  void startSound(AudioPlayer player, const SoundSpec& sound, bool loop) override;
  void stopSound(AudioPlayer player) override;
  void applyVolume(AudioPlayer player, float volume) override;
  bool soundPlaying(AudioPlayer player) const override;

 private:
  std::vector<AudioEvent> history_;
  float remaining_[kAudioPlayerCount] = {};
  bool loop_[kAudioPlayerCount] = {};
  float frameSeconds_ = 1.0f / 60.0f;
};

}  // namespace gr
