/*
 * Ties the lifting panel to the game: it describes the station to Control_Station and overrides
 * the base's hooks for upgrades, taps, showing and going back. Beyond forwarding requests, it
 * changes its look and its way out during the tutorial. The two depend on the same
 * common::isTutorial flag, read afresh each time. The button colour saved in awake is what
 * shownExtra later restores.
 */
#include "game/gym/Control_Lifting.h"

#include "engine/automation/context.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EventAnimation.h"
#include "game/state/common.h"

using Ultility::common;

// The common fields are passed by address and stay shared with the rest of the game. The rest
// status here is the one speedUp returns to after a tap.
Control_Lifting::Control_Lifting()
    : Control_Station({.area = "lifting",
                       .infoType = EventAnimation::kLift,
                       .rest = STATUS::LIFT,
                       .fast = STATUS::LIFTING_SPEED,
                       .three = STATUS::LIFT_THREE,
                       .level = &common::save_level_Lift,
                       .trainedSeconds = &common::time_upgrade_lift,
                       .trainedKey = &common::Show_Time_Upgrade_Lift,
                       .tapName = "TabToSpeed",
                       .upgradeName = "onTouchUpdateLift",
                       .crowdType = 2,
                       .equipped = &common::save_item_lift,
                       .owned = &common::item_lift_can_use,
                       .equippedKey = &common::Save_Item_Lift,
                       .ownedKey = &common::Save_List_Item_Lift_Can_Use,
                       .itemSound = false,
                       .gear = "dumbbell",
                       .standModels = "list_item_lift"}) {}

void Control_Lifting::awake() {
  Control_Station::awake();
  txt_stronger = bind<gr::Text>("txt_stronger");
  sc_item = bind("sc_item");
  upgradeImage_ = btn_update_item ? btn_update_item->getComponent<gr::Image>() : nullptr;
  // Taken at awake, before shownExtra writes to the image, so the original colour is still there
  // to restore.
  if (upgradeImage_) upgradeColor_ = upgradeImage_->color;
}

// Same rule as on the boxing panel: a late withdrawal leaves a newer instance published.
void Control_Lifting::publish(bool on) {
  if (on) {
    Instant = this;
    if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
  } else if (Instant == this) {
    Instant = nullptr;
  }
}

void Control_Lifting::upgradeRequested() {
  if (EventAnimation::Instants) EventAnimation::Instants->onTouchUpdateLift();
}

void Control_Lifting::tapCharacter() {
  if (CharacterScript* c = CharacterScript::Instance()) c->tap_speed_lifting();
}

void Control_Lifting::shownExtra() {
  const bool tutorial = common::isTutorial;
  if (txt_stronger) txt_stronger->setText(tutorial ? "点击来更加努力" : "点击让自己变得更强壮");
  // Missing widgets are skipped. With the back button hidden, the tutorial's way out runs through
  // tutorialBack.
  for (gr::Node* n : {btn_Back, sc_item, btn_update_item})
    if (n) n->setActive(!tutorial);
  // Back to its own colour (our images carry their colour, so "white" would bleach it).
  if (!tutorial && upgradeImage_) upgradeImage_->color = {glm::vec3(upgradeColor_), upgradeImage_->color.a};
}

// True means the way back has been handled here; outside the tutorial it returns false and changes
// nothing. "lifting" must match the name in returnPoint's table.
bool Control_Lifting::tutorialBack() {
  if (!common::isTutorial) return false;
  if (CanvasManager::Instants) CanvasManager::Instants->HideHandTutorial();
  if (CharacterScript* c = CharacterScript::Instance()) c->BackToNormal("lifting");
  return true;
}

void Control_Lifting::registerAutomation(gr::automation::Registry& registry) {
  registerShared(registry, "Control_Lifting", [] { return static_cast<Control_Station*>(Instant); });
  auto c = registry.controller("Control_Lifting", &Control_Lifting::Instant);
  // Gives an empty string when the label is missing.
  c.field("txt_stronger", [](Control_Lifting& l) { return l.txt_stronger ? l.txt_stronger->text : std::string(); });
}
