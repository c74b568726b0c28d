#include "game/gym/Control_Lifting.h"

#include "engine/automation/context.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EventAnimation.h"
#include "game/gym/PendingCall.h"
#include "game/state/common.h"

using Ultility::common;

Control_Lifting::Control_Lifting()
    : Control_Station({"lifting", EventAnimation::kLift, STATUS::LIFT, STATUS::LIFTING_SPEED, STATUS::LIFT_THREE,
                       &common::save_level_Lift, &common::time_upgrade_lift, &common::Show_Time_Upgrade_Lift}) {}

void Control_Lifting::awake() {
  Control_Station::awake();
  txt_stronger = bind<gr::Text>("txt_stronger");
  sc_item = node().find("sc_item");
}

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
  for (gr::Node* n : {btn_Back, sc_item, UpdateItem})
    if (n) n->setActive(!tutorial);
  if (!tutorial && UpdateItem)
    if (auto* image = UpdateItem->getComponent<gr::Image>()) image->color = {1.0f, 1.0f, 1.0f, image->color.a};
}

bool Control_Lifting::tutorialBack() {
  if (!common::isTutorial) return false;
  gym::pendingCall("Tutorial.HideHandTutorial");
  if (CharacterScript* c = CharacterScript::Instance()) c->BackToNormal("lifting");
  return true;
}

void Control_Lifting::registerAutomation(gr::automation::Registry& registry) {
  registerShared(registry, "Control_Lifting", [] { return static_cast<Control_Station*>(Instant); });
}
