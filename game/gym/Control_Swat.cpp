/*
 * Sets Control_Station up for squats, with a row that points at the swat level and training time
 * in common, and hooks that forward upgrades to EventAnimation and taps to CharacterScript.
 */
#include "game/gym/Control_Swat.h"

#include "engine/automation/context.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EventAnimation.h"
#include "game/state/common.h"

using Ultility::common;

// The equipment pointers keep their null defaults, which makes hasEquipment() false: no prices are
// set, no cards are bound and onTouchChangeItem refuses every id.
Control_Swat::Control_Swat()
    : Control_Station({.area = "swating",
                       .infoType = EventAnimation::kSwat,
                       .rest = STATUS::SWAT,
                       .fast = STATUS::SWAT_SPEED,
                       .three = STATUS::SWAT_THREE,
                       .level = &common::save_level_Swat,
                       .trainedSeconds = &common::time_upgrade_swat,
                       .trainedKey = &common::Show_Time_Upgrade_Swat,
                       .tapName = "TabToSpeed",
                       .upgradeName = "onTouchUpdateSwat",
                       .crowdType = 3}) {}

void Control_Swat::publish(bool on) {
  if (on) {
    Instant = this;
    if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
  } else if (Instant == this) {
    // Reached only while this panel is the published one, so destroying an older panel leaves a
    // newer one in place.
    Instant = nullptr;
  }
}

void Control_Swat::upgradeRequested() {
  if (EventAnimation::Instants) EventAnimation::Instants->onTouchUpdateSwat();
}

void Control_Swat::tapCharacter() {
  if (CharacterScript* c = CharacterScript::Instance()) c->tap_speed_swat();
}

void Control_Swat::registerAutomation(gr::automation::Registry& registry) {
  registerShared(registry, "Control_Swat", [] { return static_cast<Control_Station*>(Instant); });
}
