#pragma once
// Balloon: one of the gym's balloons (a trigger tagged "Balloon"; its child "Body" is what
// shows). The character walking in while canTriggerGift collects the coins (GiftReward.h) and
// the balloon shrinks to nothing in kPopSeconds; kGiftResetSeconds later ResetCanGetGiftBallon
// gives canTriggerGift back and grows every balloon (listBallons) to kScale with a wobble.
#include <vector>

#include "engine/scene/behaviour.h"

namespace gr::automation {
class Registry;
}

class Balloon : public gr::Behaviour {
 public:
  static constexpr float kScale = 0.2f;
  static constexpr float kPopSeconds = 0.5f;

  static const std::vector<Balloon*>& listBallons();
  static void ResetCanGetGiftBallon();

  gr::Node* body() const { return body_; }

  void awake() override;
  void onDestroy() override;
  void onTriggerEnter(gr::Collider& other) override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void grow();
  gr::Node* body_ = nullptr;
};
