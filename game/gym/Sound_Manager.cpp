/*
 * Routes effects and music to the audio device, subject to the sound and music switches. Two flags
 * steer the music: isSoundFighting holds the current mode and st_background tells which training
 * track comes next. Both music starters record the mode before they look at the switch, and
 * update() restarts training music whenever it has fallen silent.
 */
#include "game/gym/Sound_Manager.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/sound_catalog.h"
#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/random.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

bool known(const std::string& id) { return !id.empty() && gr::findSound(id) != nullptr; }

}  // namespace

void Sound_Manager::awake() {
  // The first instance to wake keeps the slot; onDestroy() clears it only for that instance, so
  // destroying a second one leaves the pointer valid.
  if (!Instance) Instance = this;
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void Sound_Manager::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void Sound_Manager::playSound(const std::string& clip) {
  if (!common::isSound || !known(clip)) return;
  engine().audio().play(gr::AudioPlayer::Effects, clip);
}

void Sound_Manager::playSoundVictory() {
  // An empty list has no index to pick. The upper bound of the range is the list's size, so three
  // clips give 0 to 2.
  if (clip_victory.empty()) return;
  const int pick = engine().random().range(0, static_cast<int>(clip_victory.size()));
  playSound(clip_victory[static_cast<size_t>(pick)]);
}

void Sound_Manager::vibration() {
  if (common::isVibration) engine().input().vibration().vibrate(100);
}

// The mode is kept even while music is off, so switching music on resumes the right track.
void Sound_Manager::PlayBackgroundFighting() {
  isSoundFighting = true;
  if (!common::isMusic) return;
  gr::AudioDevice& audio = engine().audio();
  audio.stop(gr::AudioPlayer::TrainingMusic);
  // Training music is already stopped here, so an unknown fight track means silence, not the old
  // music.
  if (known(clip_background_fighting)) audio.playMusic(gr::AudioPlayer::FightMusic, clip_background_fighting, true);
}

void Sound_Manager::PlayBackgroundTraining() {
  isSoundFighting = false;
  if (!common::isMusic) return;
  gr::AudioDevice& audio = engine().audio();
  const std::string& track = st_background ? clip_background_training2 : clip_background_training;
  // Flips even when the chosen track is unknown. update() then finds the player silent and tries
  // the other track on the next frame, so one missing track does not end the music.
  st_background = !st_background;
  audio.stop(gr::AudioPlayer::FightMusic);
  // One pass of the track: the frame check below starts the other one when it ends.
  if (known(track)) audio.playMusic(gr::AudioPlayer::TrainingMusic, track, false);
}

// Only the volumes change: no player is stopped and the mode is kept.
void Sound_Manager::changeVolumnMute() {
  gr::AudioDevice& audio = engine().audio();
  audio.setVolume(gr::AudioPlayer::Effects, 0.0f);
  audio.setVolume(gr::AudioPlayer::TrainingMusic, 0.0f);
  audio.setVolume(gr::AudioPlayer::FightMusic, 0.0f);
}

// Sets fixed levels and does not bring back whatever was set before the mute.
void Sound_Manager::changeVolumnResume() {
  gr::AudioDevice& audio = engine().audio();
  audio.setVolume(gr::AudioPlayer::Effects, 1.0f);
  audio.setVolume(gr::AudioPlayer::TrainingMusic, 0.5f);
  audio.setVolume(gr::AudioPlayer::FightMusic, 0.5f);
}

// Turn isMusic off before calling this. In training mode update() would otherwise start a track
// again on its next run. The mode is left alone for ResumeBackground().
void Sound_Manager::StopBackground() {
  engine().audio().stop(gr::AudioPlayer::TrainingMusic);
  engine().audio().stop(gr::AudioPlayer::FightMusic);
}

// isMusic must be on already, as both starters return early without it. In training mode this
// starts the next track from the alternation and does not continue the stopped one.
void Sound_Manager::ResumeBackground() {
  if (isSoundFighting)
    PlayBackgroundFighting();
  else
    PlayBackgroundTraining();
}

void Sound_Manager::update() {
  if (!common::isMusic || isSoundFighting) return;
  if (!engine().audio().isPlaying(gr::AudioPlayer::TrainingMusic)) PlayBackgroundTraining();
}

// The quoted names are what automation callers use, so renaming a method here must leave its
// string as it is.
void Sound_Manager::registerAutomation(gr::automation::Registry& registry) {
  using S = Sound_Manager;
  auto c = registry.controller("Sound_Manager", &S::Instance);
  GR_REGISTER_FIELDS(c, SOUND_MANAGER_FIELDS);
  c.method("playSound", &S::playSound);
  c.method("playSoundNow", &S::playSoundNow);
  c.method("playSoundButton", &S::playSoundButton);
  c.method("playSoundVictory", &S::playSoundVictory);
  c.method("playSoundLose", &S::playSoundLose);
  c.method("vibration", &S::vibration);
  c.method("PlayBackgroundFighting", &S::PlayBackgroundFighting);
  c.method("PlayBackgroundTraining", &S::PlayBackgroundTraining);
  c.method("changeVolumnMute", &S::changeVolumnMute);
  c.method("changeVolumnResume", &S::changeVolumnResume);
  c.method("StopBackground", &S::StopBackground);
  c.method("ResumeBackground", &S::ResumeBackground);
  c.field("music_back", [](S& s) { return s.engine().audio().current(gr::AudioPlayer::TrainingMusic); });
  c.field("music_fight", [](S& s) { return s.engine().audio().current(gr::AudioPlayer::FightMusic); });
  c.field("audio", [](S& s) { return s.engine().audio().current(gr::AudioPlayer::Effects); });
}
