#pragma once
// EquipmentHolder: the equipment a body build carries: the hat rack "ListHat" (one child per
// hat index), dumbbells "TaLeft"/"TaRight", shoes "ShoesLeft"/"ShoesRight", gloves
// "GloverLeft"/"GloverRight" (one child per item index each), hand effects
// "EffectLeft"/"EffectRight", "Hamberger", "Baseball_bat" and "Hammer".
// - Sits on a skin node under the character's "Body"; the character is two levels up.
// - Missing pieces are created empty when it wakes, so every build carries the same set; the
//   active flags of these nodes are the truth, and the procedural figure (HumanoidVisual on
//   the same node) is dressed from them after every frame.
// - UpdateItemUse() shows what the worn hat and the status call for (station equipment only
//   while training there).
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

class CharacterScript;
namespace gr {
class HumanoidVisual;
}

class EquipmentHolder : public gr::Behaviour {
 public:
  static constexpr int kItemCount = 7;
  static constexpr int kHatCount = 17;

  gr::Node* ListHat = nullptr;
  gr::Node* TaLeft = nullptr;
  gr::Node* TaRight = nullptr;
  gr::Node* ShoesLeft = nullptr;
  gr::Node* ShoesRight = nullptr;
  gr::Node* GloverLeft = nullptr;
  gr::Node* GloverRight = nullptr;
  gr::Node* EffectLeft = nullptr;
  gr::Node* EffectRight = nullptr;
  gr::Node* Hamberger = nullptr;
  gr::Node* Baseball_bat = nullptr;
  gr::Node* Hammer = nullptr;

  CharacterScript* owner() const;
  void UpdateItemUse();
  // Shows both pieces of a pair with only child `item` visible.
  static void showPair(gr::Node* left, gr::Node* right, bool show, int item);
  void hideStationItems();  // dumbbells, gloves, hammer, bat (the return from an activity)

  void awake() override;
  void start() override;
  void lateUpdate() override;

 private:
  gr::Node* piece(const std::string& name, int children);
  void dress();
  gr::HumanoidVisual* visual_ = nullptr;
};
