#pragma once
// Sound_Manager: the game's sound player, on the engine's audio device (engine/audio). Its three
// players are the device's: `audio` = Effects, `music_back` = TrainingMusic, `music_fight` =
// FightMusic (the opponent has its own, Sound_Enemy).
// - Effects play only while common::isSound, music only while common::isMusic, vibration only
//   while common::isVibration; the switches are not stored (they reset at every launch).
// - The two training tracks take turns: each plays once and the frame check starts the other
//   one when the background player falls silent (never under fight music).
// - Clip fields hold sound ids of the engine's catalogue; an id the catalogue lacks is skipped
//   silently here, so a renamed sound never stops the game.
// Scene-file fields: none (the clip ids are the catalogue's).
#include <string>
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"

namespace gr::automation {
class Registry;
}

class Sound_Manager : public gr::Behaviour {
 public:
  static inline Sound_Manager* Instance = nullptr;

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define SOUND_MANAGER_FIELDS(X)                                                                 \
  X(std::string, clip_button, "clip_button")                                                    \
  X(std::string, clip_lose, "clip_lose")                                                        \
  X(std::vector<std::string>, clip_victory, {"clip_victory", "clip_victory2", "clip_victory3"}) \
  X(std::string, clip_background_training, "clip_background_training")                          \
  X(std::string, clip_background_training2, "clip_background_training2")                        \
  X(std::string, clip_background_fighting, "clip_background_fighting")                          \
  /* Effects the gym's training calls by name. */                                               \
  X(std::string, clip_lift, "clip_lift")                                                        \
  X(std::string, clip_squat, "clip_squat")                                                      \
  X(std::string, clip_punch, "clip_punch")                                                      \
  X(std::string, clip_punch2, "clip_punch2")                                                    \
  X(std::string, clip_treadmill, "clip_treadmill")                                              \
  X(std::string, clip_footstep, "clip_footstep")                                                \
  X(std::string, clip_upgrade, "clip_upgrade")                                                  \
  X(std::string, clip_power_up, "clip_upgrade") /* the power-up effect (SfxSupper) */           \
  X(std::string, clip_exit, "clip_exit")                                                        \
  X(std::string, clip_love_protein, "clip_upgrade") /* a meal reaches the character */          \
  X(std::string, clip_jump, "clip_jump")                                                        \
  X(bool, st_background, false) /* false: the first training track plays next */                \
  X(bool, isSoundFighting, false)
  SOUND_MANAGER_FIELDS(GR_DECLARE_FIELD)

  // -- effects (only while isSound); a new effect cuts the previous one
  void playSound(const std::string& clip);
  void playSoundNow(const std::string& clip) { playSound(clip); }
  void playSoundButton() { playSound(clip_button); }
  void playSoundVictory();
  void playSoundLose() { playSound(clip_lose); }
  void vibration();

  // -- music (only while isMusic)
  void PlayBackgroundFighting();
  void PlayBackgroundTraining();
  // Audio ads: everything silent, then effects at 1 and music at 0.5 again.
  void changeVolumnMute();
  void changeVolumnResume();
  // The settings' music switch: silences both music players / starts the music of the current
  // mode again (the fight track during a fight, else the next training track).
  void StopBackground();
  void ResumeBackground();

  void awake() override;
  void update() override;
  void onDestroy() override;

  // Plays `clip` on the scene's Sound_Manager when there is one (tests run without).
  static void play(const std::string& clip) {
    if (Instance) Instance->playSound(clip);
  }

  static void registerAutomation(gr::automation::Registry& registry);
};
