#pragma once
// LocalAudioAdPlugin: the audio-ad player of a desktop run or a test. A request is filled (or
// not, by the simulated fill rate) after a short delay; a filled ad plays the synthesized ad
// sound for the format's duration, then reports completed.
// - The ad sound plays on the engine's opponent player: the one the game leaves unmuted while
//   an audio ad plays. An opponent sound that cuts it does not end the ad (its duration does);
//   at the end the player is stopped only when it still plays the ad.
// - Durations, fill and delay are the simulation settings (AudioAdSettings), live-editable.
#include <random>
#include <string>

#include "platform/audioads/audio_ad_plugin.h"
#include "platform/audioads/audio_ad_settings.h"
#include "platform/sim_clock.h"

namespace gr {
class Engine;
}

namespace platform {

class LocalAudioAdPlugin : public AudioAdPlugin {
 public:
  LocalAudioAdPlugin(gr::Engine& engine, SimClock& clock, AudioAdSimulation& simulation);
  ~LocalAudioAdPlugin() override;
  LocalAudioAdPlugin(const LocalAudioAdPlugin&) = delete;
  LocalAudioAdPlugin& operator=(const LocalAudioAdPlugin&) = delete;

  Subscription subscribe(AudioAdListener listener) override { return listeners_.subscribe(std::move(listener)); }
  void selectFormat(AudioAdFormat format) override { format_ = format; }
  AudioAdFormat selectedFormat() const override { return format_; }
  bool requestAndPlay() override;
  bool busy() const override { return state_ != State::Idle; }
  bool isPlaying() const override { return state_ == State::Playing; }

  // -- test and automation knobs
  // Ends the playing ad now, as if its duration had run out (false when none plays).
  bool finishNow();
  AudioAdFormat playingFormat() const { return playing_; }
  int played() const { return played_; }  // ads that started playing

 private:
  enum class State { Idle, Requested, Playing };
  void startPlayback();
  void completePlayback();
  double durationOf(AudioAdFormat format) const;

  gr::Engine& engine_;
  SimClock& clock_;
  AudioAdSimulation& simulation_;
  ListenerList<AudioAdListener> listeners_;
  std::mt19937_64 rng_;
  AudioAdFormat format_ = AudioAdFormat::Skippable;
  AudioAdFormat playing_ = AudioAdFormat::Skippable;
  State state_ = State::Idle;
  SimClock::TimerId timer_ = 0;
  int played_ = 0;
};

}  // namespace platform
