/*
 * Draws one equipment card: it builds the item's icon from simple shapes and restyles the card for
 * its state. The owning panel calls setGear once to create the icon and then show whenever
 * ownership, the equipped item or the coins change. Both bind the child nodes first, so neither
 * depends on the card's own awake having run.
 */
#include "game/gym/EquipmentCard.h"

#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/localization/LanguageManager.h"

namespace {

// One piece of an icon, turned into an Image child by setGear; pos is the offset from the icon's
// centre.
struct Shape {
  const char* sprite;
  glm::vec2 pos, size;
  bool tinted;  // item colour, else the neutral part colour
  float corner;
};

// Shapes in a 120 x 120 box around the icon's centre.
const std::vector<Shape>& gearShapes(const std::string& gear) {
  static const std::vector<Shape> dumbbell{
      {"rounded", {0, 0}, {96, 12}, false, 6}, {"rounded", {-32, 0}, {20, 64}, true, 6},
      {"rounded", {32, 0}, {20, 64}, true, 6}, {"rounded", {-48, 0}, {14, 44}, true, 5},
      {"rounded", {48, 0}, {14, 44}, true, 5},
  };
  static const std::vector<Shape> shoe{
      {"rounded", {-6, -4}, {70, 46}, true, 18},  {"circle", {26, -14}, {46, 30}, true, 0},
      {"rounded", {4, -32}, {104, 14}, false, 7}, {"rounded", {-10, 4}, {26, 5}, false, 2},
      {"rounded", {-10, -6}, {26, 5}, false, 2},
  };
  static const std::vector<Shape> glove{
      {"circle", {4, 10}, {72, 78}, true, 0},
      {"circle", {-34, 0}, {28, 38}, true, 0},
      {"rounded", {4, -38}, {56, 26}, false, 8},
      {"rounded", {4, 28}, {40, 6}, false, 3},
  };
  if (gear == "dumbbell") return dumbbell;
  if (gear == "shoe") return shoe;
  // Also the result for any name other than the two above, so a new kind of gear needs its own
  // branch.
  return glove;
}

}  // namespace

glm::vec4 EquipmentCard::itemColor(int item) {
  // The starter is plain red; each dearer item a step up to black and gold.
  static const glm::vec4 colors[] = {{0.94f, 0.29f, 0.29f, 1}, {0.23f, 0.55f, 0.97f, 1}, {0.35f, 0.77f, 0.42f, 1},
                                     {0.96f, 0.62f, 0.20f, 1}, {0.61f, 0.42f, 0.92f, 1}, {0.20f, 0.20f, 0.24f, 1},
                                     {1.0f, 0.82f, 0.18f, 1}};
  // An id outside the table gets the starter's colour instead of reading past the end. The 7 must
  // match the number of colours.
  return colors[item >= 0 && item < 7 ? item : 0];
}

void EquipmentCard::awake() { bindParts(); }

void EquipmentCard::bindParts() {
  // The panel may call setGear before this card's awake, so whichever comes first does the binding
  // and later calls return at once.
  if (bound_) return;
  bound_ = true;
  Price = bind("Price");
  priceValue = bind<gr::Text>("Price/Value");
  Owned = bind("Owned");
  Multiplier = bind<gr::Text>("Multiplier");
  Icon = node().find("Icon");
  State = node().find("State");
  if (gr::Node* label = State ? State->find("Label") : nullptr) stateLabel = label->getComponent<gr::Text>();
  stateImage_ = State ? State->getComponent<gr::Image>() : nullptr;
  Lock = node().find("Lock");
  background_ = node().getComponent<gr::Image>();
}

void EquipmentCard::setGear(const std::string& gear, int item) {
  bindParts();
  // Only the gear name is compared, so a repeated call with the same gear keeps the existing icon
  // and its colour, even for another item id.
  if (!Icon || gear == gear_) return;
  gear_ = gear;
  for (gr::Node* child : Icon->children()) child->destroy();
  const glm::vec4 tint = itemColor(item);
  // The far end of the gradient is the tint at 55 percent: the starter's red of 0.94 drops to
  // about 0.52.
  const glm::vec4 dark{tint.r * 0.55f, tint.g * 0.55f, tint.b * 0.55f, 1.0f};
  for (const Shape& s : gearShapes(gear)) {
    gr::Node& part = Icon->createChild("Part");
    gr::RectTransform& r = part.rectTransform();
    r.anchoredPosition = s.pos;
    r.sizeDelta = s.size;
    auto& image = part.addComponent<gr::Image>();
    image.sprite = s.sprite;
    image.cornerRadius = s.corner;
    image.color = s.tinted ? tint : glm::vec4{0.92f, 0.93f, 0.95f, 1.0f};
    image.gradientTo = s.tinted ? dark : glm::vec4{0.70f, 0.72f, 0.76f, 1.0f};
    image.outlineColor = {0.10f, 0.10f, 0.18f, 0.9f};
    image.outlineWidth = 2.0f;
    // The pieces lie over the card, and as raycast targets they could take the touch meant for its
    // button.
    image.raycastTarget = false;
  }
}

void EquipmentCard::show(Look look, const std::string& price, const std::string& multiplier) {
  bindParts();
  look_ = look;
  const bool owned = look == Look::Equipped || look == Look::Owned;
  if (Owned) Owned->setActive(owned);
  if (Price) Price->setActive(!owned);
  // The price text is left alone on an owned card, because its group has just been hidden.
  if (priceValue && !owned) {
    priceValue->setText(price);
    // Reddish when the coins do not reach the price, white when the item can be bought.
    priceValue->color = look == Look::Locked ? glm::vec4{1.0f, 0.55f, 0.50f, 1.0f} : glm::vec4{1.0f};
  }
  if (Multiplier) Multiplier->setText(multiplier);
  if (Lock) Lock->setActive(look == Look::Locked);
  if (Icon) Icon->setLocalScale(glm::vec3(look == Look::Locked ? 0.85f : 1.0f));
  if (State) State->setActive(owned);  // a card for sale shows its price there instead
  if (stateLabel)
    stateLabel->setText(look == Look::Equipped ? Vondra::LanguageManager::TextFor("equipped", "已装备")
                                               : Vondra::LanguageManager::TextFor("equip", "装备"));
  if (stateImage_) {
    stateImage_->color = look == Look::Equipped ? glm::vec4{0.35f, 0.80f, 0.42f, 1} : glm::vec4{0.24f, 0.60f, 0.98f, 1};
  }
  if (background_) {
    const glm::vec4 face[] = {{1.0f, 0.96f, 0.80f, 1},
                              {0.95f, 0.97f, 1.0f, 1},
                              {0.95f, 0.97f, 1.0f, 1},
                              {0.70f, 0.72f, 0.78f, 1}};
    // Indexed by the numeric value of Look, so the four entries above must stay in the enum's
    // order, and a new look needs an entry of its own.
    background_->color = face[static_cast<int>(look)];
    background_->outlineColor =
        look == Look::Equipped ? glm::vec4{0.35f, 0.80f, 0.42f, 1} : glm::vec4{0.16f, 0.2f, 0.35f, 1};
    background_->outlineWidth = look == Look::Equipped ? 6.0f : 3.0f;
  }
}
