#pragma once
// Chest: the gym's gift box (a trigger tagged "Chest"). The character walking in while
// canTriggerGift collects its coins (GiftReward.h) and hides the box's two notice icons (the
// children of "Notices"); kGiftResetSeconds later ResetCanGetGift gives them back.
#include "engine/scene/behaviour.h"

namespace gr::automation {
class Registry;
}

class Chest : public gr::Behaviour {
 public:
  static inline Chest* Instant = nullptr;

  void ResetCanGetGift();
  bool noticesShown() const;

  void awake() override;
  void onDestroy() override;
  void onTriggerEnter(gr::Collider& other) override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void showNotices(bool show);
  gr::Node* notices_ = nullptr;
};
