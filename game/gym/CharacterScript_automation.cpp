// CharacterScript as the automation protocol names it.
#include "engine/automation/registry.h"
#include "game/gym/CharacterScript.h"

void CharacterScript::registerAutomation(gr::automation::Registry& registry) {
  using C = CharacterScript;
  auto c = registry.controller("CharacterScript", [] { return C::Instance(); });
  c.field("_status", &C::_status);
  c.field("_status_att", &C::_status_att);
  c.field("is_stop_move", &C::is_stop_move);
  c.field("is_collider_with_area_eat", &C::is_collider_with_area_eat);
  c.field("is_join_baseball", &C::is_join_baseball);
  c.field("speed", &C::speed);
  c.field("start_count_jump", &C::start_count_jump);
  c.field("is_jump", &C::is_jump);
  c.field("count_jump", &C::count_jump);
  c.field("isCheckIdleToLong", &C::isCheckIdleToLong);
  c.field("count_time_wait", &C::count_time_wait);
  c.field("isCheckShowTimeCollap", &C::isCheckShowTimeCollap);
  c.field("count_time_wait_collap", &C::count_time_wait_collap);
  c.field("canTriggerGift", &C::canTriggerGift);
  c.field("isChangeBody", &C::isChangeBody);
  c.field("isMergePerson", &C::isMergePerson);
  c.field("is_Replication", &C::is_Replication);
  c.field("save_avatar", &C::save_avatar);
  c.field("save_type_swat", &C::save_type_swat);
  c.field("girl_collider", &C::girl_collider);
  c.field("isCanPlayMinigame", &C::isCanPlayMinigame);
  c.field("isCanPlayHammerStick", &C::isCanPlayHammerStick);
  c.field("coin_can_get_more", &C::coin_can_get_more);
  c.field("muscle_can_get_more", &C::muscle_can_get_more);
  c.field("type_three_some", &C::type_three_some);
  c.field("list_pre_charator", &C::list_pre_charator);
  c.field("list_player_three", [](C& m) {
    std::vector<std::string> names;
    for (gr::Node* n : m.list_player_three) names.push_back(n ? n->name() : "");
    return names;
  });
  c.field("OverrideController", [](C& m) {
    return std::vector<std::string>(m.OverrideController.begin(), m.OverrideController.end());
  });
  c.field("position", [](C& m) {
    const glm::vec3 p = m.node().localPosition();
    return std::vector<float>{p.x, p.y, p.z};
  });
  c.field("yaw", [](C& m) { return m.node().eulerAngles().y; });
  c.field("joystickOn", [](C& m) { return m.joystickOn(); });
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
  c.method("onTouchMoreCoin", &C::onTouchMoreCoin);
  c.method("onTouchMoreMuscle", &C::onTouchMoreMuscle);
  c.method("onTouchMoreCoinSuccess", &C::onTouchMoreCoinSuccess);
  c.method("onTouchMoreMuscleSuccess", &C::onTouchMoreMuscleSuccess);
}
