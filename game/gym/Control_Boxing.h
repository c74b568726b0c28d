#pragma once
// Control_Boxing: the sandbag's panel "TapBoxing" (see Control_Station). Each punch loop's
// credit swings the hanging sandbag: a torque of 65 about its up axis, as a continuous force.
// The sandbag is the scene's "BaoCat" node with a RigidBody (optional).
#include "game/gym/Control_Station.h"

namespace gr {
class RigidBody;
}

class Control_Boxing : public Control_Station {
 public:
  static inline Control_Boxing* Instant = nullptr;
  static constexpr float kSwingTorque = 65.0f;

  Control_Boxing();
  gr::RigidBody* BaoCat = nullptr;

  void TabToPunch() { TabToSpeed(); }
  void addForceBaocat();

  void awake() override;
  static void registerAutomation(gr::automation::Registry& registry);

 protected:
  void publish(bool on) override;
  void upgradeRequested() override;
  void tapCharacter() override;
};
