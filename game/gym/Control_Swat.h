#pragma once
// Control_Swat: the squat station's panel "TapSwat" (see Control_Station). Squats have no
// equipment, and their values are recomputed when the area is entered, not when shown.
#include "game/gym/Control_Station.h"

class Control_Swat : public Control_Station {
 public:
  static inline Control_Swat* Instant = nullptr;

  Control_Swat();
  static void registerAutomation(gr::automation::Registry& registry);

 protected:
  void publish(bool on) override;
  void upgradeRequested() override;
  void tapCharacter() override;
  bool recomputesWhenShown() const override { return false; }
};
