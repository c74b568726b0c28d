/*
 * Keeps the item nodes under a body in step with the worn hat, the saved item indices and the
 * character's status, then copies what those nodes show onto the procedural figure. Waking loads
 * the saved indices and finds or creates the nodes; starting hides the activity items and runs
 * UpdateItemUse, which sets the active flags. dress then reads only those flags in lateUpdate, so
 * code that toggles a node changes the figure without calling anything here. The node pointers are
 * used mostly without null tests, so awake must have run before the other methods.
 */
#include "game/gym/EquipmentHolder.h"

#include "engine/prefs/prefs.h"
#include "engine/render/humanoid_visual.h"
#include "engine/scene/scene.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EquipmentCard.h"
#include "game/shop/HatLook.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

// Gives the index of the first active child, or -1 when the node is null, switched off or has no
// active child. dress uses that index both as "is it worn" and as the colour index.
int visibleChild(const gr::Node* n) {
  if (!n || !n->activeSelf()) return -1;
  const auto& kids = n->children();
  for (size_t i = 0; i < kids.size(); ++i)
    if (kids[i]->activeSelf()) return static_cast<int>(i);
  return -1;
}

// The worn item has the colour of its card in the station's strip.
glm::vec3 itemColor(int item) { return glm::vec3(EquipmentCard::itemColor(item)); }

}  // namespace

void EquipmentHolder::awake() {
  // The equipped items are read when the holder is created (the state load does not).
  if (common::prefs()) {
    // The upper bound passed is 6, the highest child index that piece() guarantees for the item
    // nodes below.
    common::save_item_box = common::loadInt(common::Save_Item_Box, 0, 0, kItemCount - 1);
    common::save_item_run = common::loadInt(common::Save_Item_Run, 0, 0, kItemCount - 1);
    common::save_item_lift = common::loadInt(common::Save_Item_Lift, 0, 0, kItemCount - 1);
  }
  visual_ = node().getComponent<gr::HumanoidVisual>();
  ListHat = piece("ListHat", kHatCount);
  TaLeft = piece("TaLeft", kItemCount);
  TaRight = piece("TaRight", kItemCount);
  ShoesLeft = piece("ShoesLeft", kItemCount);
  ShoesRight = piece("ShoesRight", kItemCount);
  GloverLeft = piece("GloverLeft", kItemCount);
  GloverRight = piece("GloverRight", kItemCount);
  // Zero children means that only the node's own active flag carries meaning.
  EffectLeft = piece("EffectLeft", 0);
  EffectRight = piece("EffectRight", 0);
  Hamberger = piece("Hamberger", 0);
  Baseball_bat = piece("Baseball_bat", 0);
  Hammer = piece("Hammer", 0);
}

// Children are only ever added at the end: a node that has 3 and needs 7 gains "3" to "6".
// Existing ones keep their position, which matters because position, not name, is the item index.
gr::Node* EquipmentHolder::piece(const std::string& name, int children) {
  gr::Node* n = node().find(name);
  if (!n) n = &node().createChild(name);
  for (int i = static_cast<int>(n->children().size()); i < children; ++i) n->createChild(std::to_string(i));
  return n;
}

// Null when the holder is not two levels below a CharacterScript; UpdateItemUse then falls back to
// WAIT.
CharacterScript* EquipmentHolder::owner() const {
  gr::Node* body = node().parent();
  gr::Node* character = body ? body->parent() : nullptr;
  return character ? character->getComponent<CharacterScript>() : nullptr;
}

void EquipmentHolder::start() {
  // The hat rack and the shoes are left out: UpdateItemUse sets the shoes and the single hats
  // itself.
  for (gr::Node* n :
       {TaLeft, TaRight, Hamberger, GloverLeft, GloverRight, Baseball_bat, Hammer, EffectLeft, EffectRight})
    n->setActive(false);
  UpdateItemUse();
}

// The child flags are set even when `show` is false, so the chosen item is ready once the side is
// switched on. An `item` outside the children leaves them all off.
void EquipmentHolder::showPair(gr::Node* left, gr::Node* right, bool show, int item) {
  for (gr::Node* side : {left, right}) {
    if (!side) continue;
    side->setActive(show);
    const auto& kids = side->children();
    for (size_t i = 0; i < kids.size(); ++i) kids[i]->setActive(static_cast<int>(i) == item);
  }
}

void EquipmentHolder::hideStationItems() {
  for (gr::Node* n : {TaLeft, TaRight, GloverLeft, GloverRight, Hammer, Baseball_bat}) n->setActive(false);
}

void EquipmentHolder::UpdateItemUse() {
  const auto& hats = ListHat->children();
  // An index that matches no child takes every hat off, and dress then sets style 0.
  for (size_t i = 0; i < hats.size(); ++i) hats[i]->setActive(static_cast<int>(i) == common::current_hat);
  // The seasonal decoration follows the worn hat (the scene controller owns those objects).
  if (common::current_hat >= 0 && common::current_hat < static_cast<int>(hats.size()))
    if (CanvasManager* canvas = CanvasManager::Instants) canvas->showSeasonDecoration(common::current_hat == 6);
  CharacterScript* c = owner();
  const STATUS s = c ? c->_status : STATUS::WAIT;
  showPair(TaLeft, TaRight, s == STATUS::LIFT || s == STATUS::LIFTING_SPEED, common::save_item_lift);
  showPair(ShoesLeft, ShoesRight, s == STATUS::RUNNING || s == STATUS::RUNNING_SPEED, common::save_item_run);
  showPair(GloverLeft, GloverRight, s == STATUS::BOXING || s == STATUS::BOXING_SPEED || s == STATUS::BOXING_THREE,
           common::save_item_box);
}

void EquipmentHolder::lateUpdate() { dress(); }

void EquipmentHolder::dress() {
  if (!visual_) return;
  const int hat = visibleChild(ListHat);
  visual_->hatStyle = hat < 0 ? 0 : hatLook(hat).meshStyle();  // the shop's picture of it
  if (hat >= 0) visual_->hatColor = hatLook(hat).color;
  const int dumbbell = visibleChild(TaLeft);
  visual_->holdLeft = dumbbell >= 0 ? "prop/dumbbell" : "";
  // One thing in the right hand at a time: what an activity gives it wins over the dumbbell.
  const auto shown = [](const gr::Node* n) { return n && n->activeSelf(); };
  // The left hand ignores this order: with TaLeft, TaRight and Hamberger all active, the figure
  // holds a dumbbell on the left and the burger on the right.
  if (shown(Hamberger))
    visual_->holdRight = "prop/burger";
  else if (shown(Baseball_bat))
    visual_->holdRight = "prop/baseball_bat";
  else if (shown(Hammer))
    visual_->holdRight = "prop/hammer";
  else
    visual_->holdRight = visibleChild(TaRight) >= 0 ? "prop/dumbbell" : "";
  const int gloves = visibleChild(GloverLeft);
  visual_->gloves = gloves >= 0;
  if (gloves >= 0) visual_->glovesColor = itemColor(gloves);
  const int shoes = visibleChild(ShoesLeft);
  if (shoes >= 0) visual_->shoes = itemColor(shoes);
}
