#pragma once
// SdlAudio: the SDL2_mixer backend of AudioDevice. One mixer channel per player; every sound
// is synthesized (engine/audio) into a chunk in the device's own format.
// - open() never fails the game: when the sound card cannot be opened it warns, retries with
//   SDL's dummy driver, and failing that plays silently, timing sounds by the clock so game
//   code that waits for the end of a track still works.
// - A worker thread synthesizes the whole catalogue right after open() (effects first), so
//   start-up does not wait; a sound asked for before the worker reached it is made on the spot.
// No SDL type shows here, so the app includes it freely.
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.h"

namespace gr {

class SdlAudio final : public AudioDevice {
 public:
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the device (see above). Returns false only when even the dummy driver failed.
  bool open();
  bool isOpen() const { return open_; }
  // The SDL audio driver in use ("pulseaudio", "alsa", "dummy"), "" when silent.
  const std::string& driver() const { return driver_; }
  // Blocks until the worker has made every sound (tests, benchmarks).
  void waitUntilWarm();

 protected:
  void startSound(AudioPlayer player, const SoundSpec& sound, bool loop) override;
  void stopSound(AudioPlayer player) override;
  void applyVolume(AudioPlayer player, float volume) override;
  bool soundPlaying(AudioPlayer player) const override;

 private:
  struct Chunk;
  bool openWith(const char* driver, std::string* error);
  std::shared_ptr<Chunk> chunkFor(const SoundSpec& sound);
  std::shared_ptr<Chunk> convert(const SoundSpec& sound) const;
  void warm();
  void close();

  bool open_ = false;
  bool subsystem_ = false;
  std::string driver_;
  int rate_ = 0, channels_ = 0;
  unsigned format_ = 0;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Chunk>> chunks_;
  std::thread worker_;
  std::atomic<bool> stopWorker_{false};
  // Silent mode: when each player's sound would end (max() for loops).
  std::chrono::steady_clock::time_point silentEnd_[kAudioPlayerCount];
};

}  // namespace gr
