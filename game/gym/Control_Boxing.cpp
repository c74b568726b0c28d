/*
 * Ties the sandbag panel to the game: it describes the station to Control_Station and overrides
 * the base's hooks. Upgrade requests go to EventAnimation and taps to CharacterScript, and both
 * are dropped when the target does not exist. Swinging the bag works on a rigid body looked up
 * once in awake.
 */
#include "game/gym/Control_Boxing.h"

#include "engine/automation/context.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EventAnimation.h"
#include "game/state/common.h"

using Ultility::common;

// Level, training time, items and their keys are passed as addresses in common, so the base sees
// later changes instead of a copy made at construction.
Control_Boxing::Control_Boxing()
    : Control_Station({.area = "boxing",
                       .infoType = EventAnimation::kBoxing,
                       .rest = STATUS::BOXING,
                       .fast = STATUS::BOXING_SPEED,
                       .three = STATUS::BOXING_THREE,
                       .level = &common::save_level_Boxing,
                       .trainedSeconds = &common::time_upgrade_boxing,
                       .trainedKey = &common::Show_Time_Upgrade_Boxing,
                       .tapName = "TabToPunch",
                       .upgradeName = "onTouchUpdateBoxing",
                       .crowdType = 0,
                       .equipped = &common::save_item_box,
                       .owned = &common::item_box_can_use,
                       .equippedKey = &common::Save_Item_Box,
                       .ownedKey = &common::Save_List_Item_Box_Can_Use,
                       .itemSound = true,
                       .gear = "glove",
                       .standModels = "list_item_box"}) {}

void Control_Boxing::awake() {
  Control_Station::awake();
  // Stays null in a scene without the bag; addForceBaocat then does nothing.
  if (gr::Node* bag = scene().findByName("BaoCat")) BaoCat = bag->getComponent<gr::RigidBody>();
}

// Withdrawing clears Instant only while it still points here, so a panel that goes late does not
// wipe out its successor.
void Control_Boxing::publish(bool on) {
  if (on) {
    Instant = this;
    if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
  } else if (Instant == this) {
    Instant = nullptr;
  }
}

void Control_Boxing::upgradeRequested() {
  if (EventAnimation::Instants) EventAnimation::Instants->onTouchUpdateBoxing();
}

void Control_Boxing::tapCharacter() {
  if (CharacterScript* c = CharacterScript::Instance()) c->tap_boxing_speed();
}

void Control_Boxing::addForceBaocat() {
  if (BaoCat) BaoCat->addTorque(BaoCat->node().up() * kSwingTorque, gr::ForceMode::Force);
}

void Control_Boxing::registerAutomation(gr::automation::Registry& registry) {
  // The lambda reads Instant on each call, so it follows whichever panel is published at that
  // time.
  registerShared(registry, "Control_Boxing", [] { return static_cast<Control_Station*>(Instant); });
  auto c = registry.controller("Control_Boxing", &Control_Boxing::Instant);
  c.method("TabToPunch", &Control_Boxing::TabToPunch);
  c.method("addForceBaocat", &Control_Boxing::addForceBaocat);
}
