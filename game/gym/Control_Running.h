/*
 * Gives the treadmill its own instance pointer and its own publish, upgrade and tap steps on top
 * of the shared station panel.
 */
#pragma once
// Control_Running: the treadmill's panel "TapRunning" (see Control_Station).
#include "game/gym/Control_Station.h"

class Control_Running : public Control_Station {
 public:
  static inline Control_Running* Instant = nullptr;

  Control_Running();
  static void registerAutomation(gr::automation::Registry& registry);

 protected:
  void publish(bool on) override;
  void upgradeRequested() override;
  void tapCharacter() override;
};
