#pragma once
// AudioSource: a node's handle on one audio player, for game code ("the effect player plays
// clip_button"). It holds a clip id, a player, a volume and a loop flag and goes through
// engine().audio(), so headless tests hear (record) exactly what a windowed run plays.
// - volume is the player's volume: setting it on a playing source changes it at once
//   (muting around an audio ad is setVolume(0)).
// - playOnAwake starts the clip when the node becomes active.
// Scene files: {"type": "AudioSource", "clip": "clip_button", "player": "effects",
//               "volume": 1, "loop": false, "playOnAwake": false}
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/scene/component.h"

namespace gr {

class AudioSource : public Component {
 public:
  std::string clip;
  AudioPlayer player = AudioPlayer::Effects;
  bool loop = false;
  bool playOnAwake = false;

  void play();
  // Plays `soundId` on this source's player without changing `clip`.
  void playOneShot(const std::string& soundId);
  void stop();
  // True while this source's clip is what its player plays.
  bool isPlaying() const;
  float volume() const { return volume_; }
  void setVolume(float volume);

  void deserialize(const nlohmann::json& data) override;
  void onActiveChanged(bool active) override;

 private:
  AudioDevice& device() const;
  float volume_ = 1.0f;
};

}  // namespace gr
