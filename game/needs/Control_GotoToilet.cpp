/*
 * Handles the toilet panel's two buttons and swings the building's door leaves. A visit starts
 * only while the character's status is GOTOTOILET; it starts the doors, hides the panel, hands the
 * walk to CharacterScript and then counts the visit. A door run is a chain: openDoors stops both
 * leaves and starts step 0, and turnLeaf starts each further step from the completion of the one
 * before. The two chains share doorsMoving, which is back at 0 once the last leaf has finished.
 */
#include "game/needs/Control_GotoToilet.h"

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/content_fields.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Sound_Manager.h"
#include "game/services/Advertisements.h"
#include "game/services/AudioAds.h"
#include "game/services/FireBaseManager.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

void buttonSound() {
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
}

}  // namespace

void Control_GotoToilet::deserialize(const nlohmann::json& data) {
  gr::ContentFields in(data);
  in.read("DoorLeft", doorLeftName);
  in.read("DoorRight", doorRightName);
  in.finish();
}

// Runs once per leaf, from awake: a leaf added to the scene later is not picked up, and openDoors
// skips a null result.
gr::Node* Control_GotoToilet::findLeaf(const std::string& name) {
  gr::Node* leaf = scene().findByName(name);
  if (!leaf) gr::log::warning("needs", "Failed to find the toilet door leaf '" + name + "': the door stays still");
  return leaf;
}

void Control_GotoToilet::awake() {
  Instant = this;
  DoorLeft = findLeaf(doorLeftName);
  DoorRight = findLeaf(doorRightName);
  Node_button_ = bind("Box/Node_button_");
  btn_back = bind("Box/btn_back");
  if (auto* toilet = bind<gr::Button>("Box/Node_button_/gotoToilet"))
    toilet->onClick.addListener([this] { gotoToilet(); });
  if (auto* back = bind<gr::Button>("Box/btn_back/BackHome")) back->onClick.addListener([this] { BackHome(); });
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

// The choices show each time the panel does (a visit hid them).
void Control_GotoToilet::onEnable() {
  if (Node_button_) Node_button_->setActive(true);
  if (btn_back) btn_back->setActive(true);
}

void Control_GotoToilet::onDestroy() {
  // A newer panel may have taken Instant over; then neither the pointer nor the automation entry,
  // which goes by name, is this object's to remove.
  if (Instant != this) return;
  Instant = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("Control_GotoToilet");
}

// ---------------------------------------------------------------- the visit

void Control_GotoToilet::gotoToilet() {
  CharacterScript* c = CharacterScript::Instance();
  if (!c || c->_status != STATUS::GOTOTOILET) return;  // one visit per entry
  if (auto* analytics = Vondra::FireBaseManager::registered()) analytics->LogFirebaseEvent("Go_to_toilet");
  buttonSound();
  Advertisements* ads = Advertisements::Instance();
  if (ads) ads->ShowInterstitialAd(common::ad_inter_1_on_off);
  openDoorGoToIn();
  if (Node_button_) Node_button_->setActive(false);
  node().setActive(false);
  c->gotoToilet();
  // The count in memory rises first and is then saved; with no prefs it still rises for this
  // session.
  ++common::save_number_goto_toilet;
  if (gr::Prefs* prefs = common::prefs()) prefs->setInt(common::Number_Goto_Toilet, common::save_number_goto_toilet);
  if (ads) ads->showCollapBannerWithOption(1);
  if (AudioAds::Instant) AudioAds::Instant->ShowIconAd();
}

// At the toilet panel the back button only returns the character: nothing is refilled. (The
// pool's way back comes with the pool.)
void Control_GotoToilet::BackHome() {
  CharacterScript* c = CharacterScript::Instance();
  // Without a character in the GOTOTOILET state there is nobody to return, so the panel just
  // closes.
  if (!c || c->_status != STATUS::GOTOTOILET) {
    node().setActive(false);
    return;
  }
  buttonSound();
  common::fireBaseLogEventModeSwim("Swim_out");
  c->BackToNormal("gototoilet");
}

// ---------------------------------------------------------------- the door

void Control_GotoToilet::openDoorGoToIn() { openDoors(kDoorIn); }
void Control_GotoToilet::openDoorGoToOut() { openDoors(kDoorOut); }

void Control_GotoToilet::openDoors(const DoorStep (&steps)[4]) {
  // The kill below drops an old chain together with its final count-down, so the count starts
  // afresh. This matters when the outward run is asked for before the inward one has finished.
  doorsMoving = 0;
  for (gr::Node* leaf : {DoorLeft, DoorRight}) {
    if (!leaf || leaf->destroyed()) continue;
    gr::tween::kill(*leaf);
    ++doorsMoving;
    turnLeaf(*leaf, steps, 0, leaf == DoorLeft);
  }
}

// Each step starts when the leaf's previous one completes.
void Control_GotoToilet::turnLeaf(gr::Node& leaf, const DoorStep (&steps)[4], int step, bool left) {
  // With kDoorIn the left leaf reaches -90 at 1.5 s, waits until 3.5 s, reaches 15 at 5 s, -15 at
  // 6 s and 0 at 6.5 s; the right leaf mirrors it. The callback keeps a reference to the table,
  // which works because both tables are static; a local array would be gone before the next step.
  const DoorStep& s = steps[step];
  gr::tween::rotateLocal(leaf, {0.0f, left ? s.left : s.right, 0.0f}, s.seconds)
      .ease(gr::Ease::Flash)
      .delay(s.delay)
      .onComplete([this, &leaf, &steps, step, left] {
        if (step + 1 < 4)
          turnLeaf(leaf, steps, step + 1, left);
        else if (doorsMoving > 0)
          --doorsMoving;
      });
}

void Control_GotoToilet::registerAutomation(gr::automation::Registry& registry) {
  using C = Control_GotoToilet;
  auto c = registry.controller("Control_GotoToilet", &C::Instant);
  GR_REGISTER_FIELDS(c, CONTROL_GOTOTOILET_FIELDS);
  // A missing leaf reads as 0, the same yaw as a closed one.
  c.field("doorLeftYaw", [](C& m) { return m.DoorLeft ? m.DoorLeft->localEulerAngles().y : 0.0f; });
  c.field("doorRightYaw", [](C& m) { return m.DoorRight ? m.DoorRight->localEulerAngles().y : 0.0f; });
  c.method("gotoToilet", &C::gotoToilet);
  c.method("BackHome", &C::BackHome);
  c.method("openDoorGoToIn", &C::openDoorGoToIn);
  c.method("openDoorGoToOut", &C::openDoorGoToOut);
}
