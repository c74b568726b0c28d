#pragma once
// EquipmentCard: one card of a station's equipment strip (content/ui/EquipmentCard.json).
// - Children, in the order the strip's readers expect: 0 "Price" (its child 1 "Value" is the
//   price text), 1 "Owned" (the tick), 2 "Multiplier"; then "Icon" (the item drawing, made
//   here from shapes), "State" with "State/Label" ("装备" / "已装备", owned cards only),
//   "Lock" (shown while the item is not affordable).
// - The card node is the button (named "onTouchChangeItem_<i>" in the panel); the station
//   wires the click, the card only shows what it is told.
// - show() is cheap and idempotent: the station calls it whenever coins or flags change.
#include <string>

#include "engine/scene/behaviour.h"

namespace gr {
class Image;
class Text;
}  // namespace gr

class EquipmentCard : public gr::Behaviour {
 public:
  enum class Look { Equipped, Owned, ForSale, Locked };  // Locked: for sale, not affordable

  gr::Node* Price = nullptr;
  gr::Text* priceValue = nullptr;
  gr::Node* Owned = nullptr;
  gr::Text* Multiplier = nullptr;
  gr::Node* Icon = nullptr;
  gr::Node* State = nullptr;
  gr::Text* stateLabel = nullptr;
  gr::Node* Lock = nullptr;

  Look look() const { return look_; }
  // Draws the item: `gear` is "dumbbell", "shoe" or "glove", `item` its index (the colour).
  void setGear(const std::string& gear, int item);
  void show(Look look, const std::string& price, const std::string& multiplier);

  // Item colours by equipment index, shared with the character's worn items.
  static glm::vec4 itemColor(int item);

  void awake() override;

 private:
  void bindParts();
  gr::Image* background_ = nullptr;
  gr::Image* stateImage_ = nullptr;
  std::string gear_;
  Look look_ = Look::ForSale;
  bool bound_ = false;
};
