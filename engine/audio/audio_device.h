#pragma once
// AudioDevice: named sounds (see sound_catalog.h) on four named players, as the game's sound
// manager uses them: effects, training music, fight music and the opponent.
// - Each player plays one sound at a time; a new sound cuts the previous one on that player.
// - Volumes are per player (0..1) and survive stop/play; muting for an audio ad is a volume.
// - Unknown ids are logged once ("Failed to play sound '<id>': unknown sound id") and
//   ignored: a typo never stops the game.
// - The SDL2_mixer backend lives in engine/sdl; audio/null records what was played.
// - update() runs once per frame (step 9); backends use it to notice finished sounds.
#include <array>
#include <set>
#include <string>
#include <string_view>

namespace gr {

struct SoundSpec;

enum class AudioPlayer { Effects, TrainingMusic, FightMusic, Opponent };
inline constexpr int kAudioPlayerCount = 4;

// "effects", "training_music", "fight_music", "opponent" (the names content files use).
const char* audioPlayerName(AudioPlayer player);
bool parseAudioPlayer(std::string_view name, AudioPlayer& out);

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  virtual void update() {}

  // A one-shot sound. False (and nothing changes) for an unknown id.
  bool play(AudioPlayer player, const std::string& soundId) { return start(player, soundId, false); }
  // A music track (any sound works); `loop` repeats it until stop().
  bool playMusic(AudioPlayer player, const std::string& soundId, bool loop) { return start(player, soundId, loop); }
  void stop(AudioPlayer player);
  void stopAll();
  void setVolume(AudioPlayer player, float volume);
  float volume(AudioPlayer player) const { return slot(player).volume; }
  bool isPlaying(AudioPlayer player) const;
  // Id of the sound the player plays, "" when silent.
  std::string current(AudioPlayer player) const { return isPlaying(player) ? slot(player).sound : std::string{}; }
  bool looping(AudioPlayer player) const { return isPlaying(player) && slot(player).loop; }

 protected:
  // Backend hooks; the base class has already validated ids and clamped volumes.
  virtual void startSound(AudioPlayer player, const SoundSpec& sound, bool loop) = 0;
  virtual void stopSound(AudioPlayer player) = 0;
  virtual void applyVolume(AudioPlayer /*player*/, float /*volume*/) {}
  virtual bool soundPlaying(AudioPlayer player) const = 0;

 private:
  struct Slot {
    std::string sound;
    bool loop = false;
    float volume = 1.0f;
  };
  bool start(AudioPlayer player, const std::string& soundId, bool loop);
  Slot& slot(AudioPlayer p) { return slots_[static_cast<size_t>(p)]; }
  const Slot& slot(AudioPlayer p) const { return slots_[static_cast<size_t>(p)]; }

  std::array<Slot, kAudioPlayerCount> slots_;
  std::set<std::string, std::less<>> reportedUnknown_;
};

}  // namespace gr
