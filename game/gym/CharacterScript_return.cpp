// CharacterScript: BackToNormal(area), the single way back from an activity to free walking.
#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "game/boosts/ItemFlyAround.h"
#include "game/fights/EnemyBoxing.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Control_background.h"
#include "game/gym/EquipmentHolder.h"
#include "game/gym/PendingCall.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

// One way out of an activity, found by area name in returnPoint. The vec2 carries x and z, so its
// y member is the map's z.
struct ReturnPoint {
  const char* area;
  glm::vec2 at[2];  // [0] normal map, [1] holiday map (gym-local x, z)
  float yaw;
};

// Names are compared exactly with the string given to BackToNormal, so spellings such as "swating"
// must stay in step with the callers. A place shared by both maps repeats its point, because the
// lookup picks by map without checking for a gap.
const ReturnPoint kReturnPoints[] = {
    {"boxing", {{2.1f, 1.6f}, {3.9f, 1.23f}}, 90.0f},        {"running", {{0.97f, 3.0f}, {1.361f, 3.659f}}, 0.0f},
    {"swating", {{-1.7f, 1.7f}, {-4.193f, 1.374f}}, -90.0f}, {"lifting", {{-2.38f, 3.0f}, {-2.034f, 3.492f}}, 0.0f},
    {"gototoilet", {{0.39f, 4.5f}, {0.39f, 4.5f}}, 0.0f},    {"eating", {{1.38f, 0.655f}, {1.38f, 0.655f}}, 180.0f},
    {"Olympic", {{1.6f, 10.5f}, {1.6f, 10.5f}}, 0.0f},
};

// Counts as the normal map while there is no canvas.
bool holidayMap() { return CanvasManager::Instants && CanvasManager::Instants->is_holliday; }

}  // namespace

// Boxing on the holiday map gives {3.9, 0, 1.23} with yaw 90. An unlisted area gives the current
// position, so returnWalk still runs its tween and reaches arriveBack.
glm::vec3 CharacterScript::returnPoint(const std::string& area, bool& turns, float& yaw) const {
  for (const ReturnPoint& p : kReturnPoints) {
    if (area != p.area) continue;
    const glm::vec2 at = p.at[holidayMap() ? 1 : 0];
    turns = true;
    yaw = p.yaw;
    return {at.x, 0.0f, at.y};
  }
  turns = false;  // any other area: stays where it is, keeps its height and heading
  yaw = 0.0f;
  return node().localPosition();
}

// The walking branches start their tweens and return at once, so the skate and pickup checks at
// the end run while the walk is beginning, before arriveBack has set the new status.
void CharacterScript::BackToNormal(const std::string& area) {
  if (isChangeBody) return;  // the panel that asked stays responsible for asking again
  is_collider_with_area_eat = false;
  if (area == "mission")
    returnFromMission();
  else if (area == "fighting" || area == "fight_slap")
    returnFromFight(area);
  else
    returnWalk(area);
  checkStatusUseSkate();
  if (ItemFlyAround::Instant) ItemFlyAround::Instant->checkAddNewItem();
}

// The mission panel opens where the character stands, so control comes back at once, without a
// walk or returnCommon. Clearing is_stop_move matters because onTriggerEnter ignores zones while
// it is set.
void CharacterScript::returnFromMission() {
  CanvasManager* canvas = CanvasManager::Instants;
  is_stop_move = false;
  _status = STATUS::WAIT;
  setJoystickOn(true);
  if (canvas) canvas->offAllUI();
  // flying pickups come back with their own controller
  if (auto* box = node().getComponent<gr::BoxCollider>()) box->setEnabled(false);
  if (canvas) canvas->showUIMainMenu();
  if (Control_background::Instant) Control_background::Instant->enableColliderAllArea();
  if (canvas) canvas->showHideButtonRight(true);
}

// Steps 1 to 3, shared by every area but "mission" (and by the fight ladder's close).
void CharacterScript::returnCommon() {
  if (EquipmentHolder* e = equipment()) e->hideStationItems();
  setJoystickOn(true);
  showFightFigures();
  _status_att = STATUS_ATTACK::IDLE;
  is_jump = false;
  if (auto* box = node().getComponent<gr::BoxCollider>()) box->setEnabled(false);
  // Has to come before the callers start their own tweens: a walk to a station left alive would
  // pull against the way back and then run arriveAtStation.
  gr::tween::kill(node());
  if (body_) gr::tween::kill(*body_);
  stopAllRoutines();                         // the punch loop and any speed-up end here
  if (animator_) animator_->setSpeed(1.0f);  // a stopped speed-up would leave it doubled
  for (const char* p : {"is_wait_boxing", "is_punch", "is_punch_combo", "is_boxing", "is_die"}) setParam(p, false);
  // The station loops too: our graph would re-enter a pose whose flag stayed set.
  for (const char* p :
       {"is_run", "is_lift_0", "is_lift_1", "is_lift_2", "is_lift_3", "is_swat_1", "is_swat_2", "is_swat_3"})
    setParam(p, false);
  setParam("is_idle", true);
  // Set for the walk that follows; the caller's path has to clear it once the character stands, as
  // arriveBack does.
  setParam("is_walk", true);
}

void CharacterScript::returnWalk(const std::string& area) {
  returnCommon();
  CanvasManager* canvas = CanvasManager::Instants;
  if (canvas) {
    if (area != "Olympic") canvas->offAllUI();
    canvas->showUIMainMenu();
    if (!common::isTutorial) canvas->showHideButtonRight(true);
    canvas->setBottomMain(false);
  }
  bool turns = false;
  float yaw = 0.0f;
  const glm::vec3 to = returnPoint(area, turns, yaw);
  // The camera stops 1.64 short of the target along z: for boxing on the normal map, z 1.6 puts it
  // at (2.1, 0.82, -0.04).
  moveCamera({to.x, 0.82f, to.z - 1.64f}, 0.5f, {10.0f, 0.0f, 0.0f}, 0.5f);
  // The area is copied into the callback, which runs a second later, when the caller's string may
  // be gone.
  gr::tween::moveLocal(node(), to, 1.0f).onComplete([this, area] { arriveBack(area); });
  if (turns) gr::tween::rotate(node(), {0.0f, yaw, 0.0f}, 0.5f);
  // Undoes enterToilet, which switched this collider off on the way in.
  if (area == "gototoilet")
    if (gr::Node* toilet = scene().findWithTag("GotoToilet"))
      if (auto* trigger = toilet->getComponent<gr::Collider>()) trigger->setEnabled(true);
  resetBody({0.0f, 180.0f, 0.0f});
  if (body_) body_->setLocalPosition(glm::vec3(0.0f));
}

// Status, is_stop_move and the area colliders change here, at the end of the walk, not when the
// return is asked for.
void CharacterScript::arriveBack(const std::string& area) {
  setParam("is_walk", false);
  is_stop_move = false;
  _status = area == "Olympic" ? STATUS::SWIMMING_POOL : STATUS::WAIT;
  if (common::isTutorial) gym::pendingCall("Tutorial: advance after the return");
  if (Control_background::Instant) Control_background::Instant->enableColliderAllArea();
}

void CharacterScript::returnFromFight(const std::string& area) {
  returnCommon();
  CanvasManager* canvas = CanvasManager::Instants;
  if (canvas) {
    canvas->offAllUI();
    canvas->showUIMainMenu();
    if (!common::isTutorial) canvas->showHideButtonRight(true);
    canvas->setBottomMain(false);
  }
  // The two fights differ in x alone. The camera's z of 0.014 is 1.654 - 1.64, the same distance
  // as in returnWalk.
  const float e = area == "fighting" ? -1.24f : 0.65f;
  moveCamera({e, 0.82f, 0.014f}, 0.5f, {10.0f, 0.0f, 0.0f}, 0.5f);
  node().setEulerAngles({0.0f, 0.0f, 0.0f});
  gr::tween::moveLocal(node(), {e, 0.0f, 1.654f}, 1.0f).onComplete([this] {
    is_stop_move = false;
    setParam("is_walk", false);
    setParam("is_idle", false);
    _status = STATUS::WAIT;
    if (common::isTutorial) gym::pendingCall("Tutorial: advance after the fight");
  });
  common::gotoFromChallenge = false;
  if (EnemyBoxing* enemy = EnemyBoxing::Instants) {
    enemy->setAniVictory(false);
    enemy->isStartBattle = false;
  }
  if (Control_background::Instant) Control_background::Instant->enableColliderAllArea();
  resetBody({0.0f, 180.0f, 0.0f});
  if (body_) body_->setLocalPosition(glm::vec3(0.0f));
}
