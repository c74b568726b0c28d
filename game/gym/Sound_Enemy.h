#pragma once
// Sound_Enemy: the opponent's sound player, separate from Sound_Manager so an opponent's slap
// never cuts the player's own effect. It lives on the persistent service node (one per run).
// - Plays on AudioPlayer::Opponent, only while common::isSound; a new clip cuts the previous.
// - Clip ids are the sound catalogue's; an unknown id is skipped (the device logs it once).
// Scene-file fields: none.
#include <string>

#include "engine/scene/behaviour.h"

namespace gr::automation {
class Registry;
}

class Sound_Enemy : public gr::Behaviour {
 public:
  static inline Sound_Enemy* Instance = nullptr;

  void playSound(const std::string& clip);
  void playSoundNow(const std::string& clip) { playSound(clip); }

  void awake() override;
  void onDestroy() override;

  // Plays `clip` on the run's Sound_Enemy when there is one (tests run without).
  static void play(const std::string& clip) {
    if (Instance) Instance->playSound(clip);
  }

  static void registerAutomation(gr::automation::Registry& registry);
};
