/*
 * Fills in the running station's row and hooks for Control_Station, which runs the panel through
 * them. The row ties the panel to the running level, training time and shoe items kept in common,
 * while the hooks pass upgrades to EventAnimation and taps to CharacterScript.
 */
#include "game/gym/Control_Running.h"

#include "engine/automation/context.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EventAnimation.h"
#include "game/state/common.h"

using Ultility::common;

// The row holds addresses of common's statics, not copies, so the base class reads and changes the
// live values. Designated initializers must follow the order of Row's fields.
Control_Running::Control_Running()
    : Control_Station({.area = "running",
                       .infoType = EventAnimation::kRun,
                       .rest = STATUS::RUNNING,
                       .fast = STATUS::RUNNING_SPEED,
                       .three = STATUS::RUNNING_THREE,
                       .level = &common::save_level_Run,
                       .trainedSeconds = &common::time_upgrade_run,
                       .trainedKey = &common::Show_Time_Upgrade_Run,
                       .tapName = "TabToSpeed",
                       .upgradeName = "onTouchUpdateRun",
                       .crowdType = 1,
                       .equipped = &common::save_item_run,
                       .owned = &common::item_run_can_use,
                       .equippedKey = &common::Save_Item_Run,
                       .ownedKey = &common::Save_List_Item_Run_Can_Use,
                       .itemSound = true,
                       .gear = "shoe",
                       .standModels = "list_item_run"}) {}

void Control_Running::publish(bool on) {
  if (on) {
    Instant = this;
    if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
  } else if (Instant == this) {
    // Cleared only if it still points here, so a panel destroyed late cannot wipe its successor's
    // pointer.
    Instant = nullptr;
  }
}

void Control_Running::upgradeRequested() {
  if (EventAnimation::Instants) EventAnimation::Instants->onTouchUpdateRun();
}

void Control_Running::tapCharacter() {
  if (CharacterScript* c = CharacterScript::Instance()) c->tap_running();
}

void Control_Running::registerAutomation(gr::automation::Registry& registry) {
  // The lambda reads Instant when it is invoked rather than capturing this panel.
  registerShared(registry, "Control_Running", [] { return static_cast<Control_Station*>(Instant); });
}
