// CharacterScript as the automation protocol names it.
#include "engine/automation/registry.h"
#include "game/gym/CharacterScript.h"

// Publishes the character to the automation registry under one controller name, so its state can
// be read and its actions run by string. Fields go in first: the shared CHARACTERSCRIPT_FIELDS
// list, then hand-written readers for values that need converting or come from a method. Methods
// follow, bound straight to the member functions, so a call by name runs the same code as a call
// from the game. The strings are the protocol's names, so renaming a C++ member must leave its
// string as it is.
void CharacterScript::registerAutomation(gr::automation::Registry& registry) {
  using C = CharacterScript;
  // The lambda asks for the instance when it is called, so registration needs no character and
  // holds no pointer to one.
  auto c = registry.controller("CharacterScript", [] { return C::Instance(); });
  GR_REGISTER_FIELDS(c, CHARACTERSCRIPT_FIELDS);
  c.field("list_player_three", [](C& m) {
    std::vector<std::string> names;
    // A null slot becomes an empty string, so the positions still match the character's own list.
    for (gr::Node* n : m.list_player_three) names.push_back(n ? n->name() : "");
    return names;
  });
  // The position in this list is the number SetAniSkate takes: entry 1 is used on the skate, entry
  // 0 off it.
  c.field("OverrideController",
          [](C& m) { return std::vector<std::string>(m.OverrideController.begin(), m.OverrideController.end()); });
  // Relative to the parent node, given in the order x, y, z.
  c.field("position", [](C& m) {
    const glm::vec3 p = m.node().localPosition();
    return std::vector<float>{p.x, p.y, p.z};
  });
  c.field("yaw", [](C& m) { return m.node().eulerAngles().y; });
  c.field("joystickOn", [](C& m) { return m.joystickOn(); });
  // For a copy this is its own record, for the player the shared one.
  c.field("bodyIndex", [](C& m) { return m.recordedBodyIndex(); });

  c.method("SetAnimations", &C::SetAnimations);
  c.method("SetAniSkate", &C::SetAniSkate);
  c.method("checkStatusUseSkate", &C::checkStatusUseSkate);
  c.method("use_skete", &C::use_skete);
  c.method("hideSkateWhenTrainning", &C::hideSkateWhenTrainning);
  c.method("calculatorPosEnableItemSkate", &C::calculatorPosEnableItemSkate);
  c.method("GetTimeAnimation", &C::GetTimeAnimation);
  c.method("changeCharator", &C::changeCharator);
  c.method("showEffectBoomAndChangeBody", &C::showEffectBoomAndChangeBody);
  c.method("SetAnimationAfterChangeBody", &C::SetAnimationAfterChangeBody);
  c.method("hideBoom", &C::hideBoom);
  c.method("LiftingWeight", &C::LiftingWeight);
  c.method("runningMachine", &C::runningMachine);
  c.method("tap_swat", &C::tap_swat);
  c.method("tap_boxing", &C::tap_boxing);
  c.method("tap_running", &C::tap_running);
  c.method("tap_speed_lifting", &C::tap_speed_lifting);
  c.method("tap_speed_swat", &C::tap_speed_swat);
  c.method("tap_boxing_speed", &C::tap_boxing_speed);
  c.method("showSfxFaster", &C::showSfxFaster);
  c.method("onTouchAutoClick", &C::onTouchAutoClick);
  c.method("onTouchAutoClickSuccess", &C::onTouchAutoClickSuccess);
  c.method("showSfxSupper", &C::showSfxSupper);
  c.method("hideSfxSupper", &C::hideSfxSupper);
  c.method("showHideEffectAtHand", &C::showHideEffectAtHand);
  c.method("showHideEffect20Exp", &C::showHideEffect20Exp);
  c.method("CheckNeedGotoToiletTraining", &C::CheckNeedGotoToiletTraining);
  c.method("gotoToiletNow", &C::gotoToiletNow);
  c.method("gotoBoxingFight", &C::gotoBoxingFight);
  c.method("gotoSlapFight", &C::gotoSlapFight);
  c.method("gotoSlapNow", &C::gotoSlapNow);
  c.method("BackToNormal", &C::BackToNormal);
  c.method("flytoChangeMap", &C::flytoChangeMap);
  c.method("getCoinCanAddMore", &C::getCoinCanAddMore);
  c.method("getMuscleCanAddMore", &C::getMuscleCanAddMore);
  // This asks for the video; the credit itself is in onTouchMoreCoinSuccess.
  c.method("onTouchMoreCoin", &C::onTouchMoreCoin);
  c.method("onTouchMoreMuscle", &C::onTouchMoreMuscle);
  c.method("onTouchMoreCoinSuccess", &C::onTouchMoreCoinSuccess);
  c.method("onTouchMoreMuscleSuccess", &C::onTouchMoreMuscleSuccess);
}
