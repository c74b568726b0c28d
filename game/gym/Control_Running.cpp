#include "game/gym/Control_Running.h"

#include "engine/automation/context.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EventAnimation.h"
#include "game/state/common.h"

using Ultility::common;

Control_Running::Control_Running()
    : Control_Station({"running", EventAnimation::kRun, STATUS::RUNNING, STATUS::RUNNING_SPEED, STATUS::RUNNING_THREE,
                       &common::save_level_Run, &common::time_upgrade_run, &common::Show_Time_Upgrade_Run}) {}

void Control_Running::publish(bool on) {
  if (on) {
    Instant = this;
    if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
  } else if (Instant == this) {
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
  registerShared(registry, "Control_Running", [] { return static_cast<Control_Station*>(Instant); });
}
