#pragma once
// Control_Challenge: the challenge list ("Challenge_UI" under "Panels"), opened by the HUD's
// challenge button. Its fights skip the toilet check and remember that they came from here
// (gotoFromChallenge), so closing their ladder leaves the character where it stands.
// - onTouchBoxingFight() / onTouchSlapFight(): the ladder opens and the list hides; a list
//   pressed while the character is busy (not free walking) only hides.
// - onCloseChallenge(): hides the list.
// - The swimming race entry comes with the race: its button is not in the panel yet.
// Binds (relative to its node): Buttons "Box/onTouchBoxingFight", "Box/onTouchSlapFight",
//   "Box/btn_Close/onCloseChallenge".
#include "engine/scene/behaviour.h"

namespace gr::automation {
class Registry;
}

class Control_Challenge : public gr::Behaviour {
 public:
  static inline Control_Challenge* Instant = nullptr;

  void onTouchBoxingFight();
  void onTouchSlapFight();
  void onCloseChallenge();

  void awake() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void startFight(bool boxing);
};
