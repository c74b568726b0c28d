// CharacterScript: zone entry, in the order the tags are tested, and the four station entries.
#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "game/fights/EnemyBoxing.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Control_background.h"
#include "game/gym/EquipmentHolder.h"
#include "game/gym/EventAnimation.h"
#include "game/gym/PendingCall.h"
#include "game/services/Advertisements.h"
#include "game/services/AudioAds.h"
#include "game/state/MessageBox.h"
#include "game/state/common.h"

using Ultility::common;

// Where a station puts the character and the camera. Anchors are gym-local (x, z) per map;
// the camera is placed relative to the anchor of the current map.
struct CharacterScript::StationEntry {
  // Compared exactly with the collider's tag; zoneRules needs a Station row with the same spelling
  // for the entry to be reached.
  const char* tag;
  STATUS status;
  const char* panel;    // the station panel of the scene controller
  glm::vec2 anchor[2];  // [0] normal map, [1] holiday map
  // Height the walk ends at, in gym space; the running station lifts the character by 0.06.
  float y;
  float walkTime;
  float yaw[2];
  float turnTime[2];       // 0: turned at once
  // Boxing on the normal map: anchor (2.4, 1.45) plus (-0.75, -0.83) puts the camera at x 1.65, z
  // 0.62 and height 0.485.
  glm::vec3 cameraOffset;  // x and z added to the anchor; y is the camera's height
  float cameraMove;
  glm::vec3 cameraEuler;
  float cameraTurn;
};

namespace {

// Later: an activity built by later work; its zone is off in the maps until then (entering
// one that is switched on anyway logs once and the character walks on).
enum class ZoneKind {
  Station,
  Toilet,
  Eating,
  Champion,
  Mission,
  TreeNoel,
  PoolIn,
  PoolOut,
  SlapFight,
  BoxingFight,
  Later
};

}  // namespace

struct CharacterScript::ZoneRule {
  const char* tag;
  // True: the zone refuses the character once save_toilet is down to 0.
  bool needsToilet;
  ZoneKind kind;
  const char* owner;  // who builds the activity of a later zone (for the log)
};

// The rows are static, so a returned pointer stays valid for the whole run; enterStation relies on
// this when its walk callback uses the row later. Gives null for a tag without a row.
const CharacterScript::StationEntry* CharacterScript::stationEntry(const std::string& tag) {
  static const StationEntry entries[] = {
      {"boxing_area",
       STATUS::BOXING,
       "TapBoxing",
       {{2.4f, 1.45f}, {4.255f, 1.156f}},
       0.0f,
       0.5f,
       {-90.0f, -90.0f},
       {0.5f, 0.5f},
       {-0.75f, 0.485f, -0.83f},
       0.5f,
       {8.5f, 40.0f, 0.0f},
       0.5f},
      {"running_area",
       STATUS::RUNNING,
       "TapRunning",
       {{0.97f, 3.8f}, {1.9f, 4.333f}},
       0.06f,
       1.0f,
       {180.0f, -145.0f},
       {0.5f, 0.0f},
       {-1.0f, 0.5f, 0.0f},
       0.5f,
       {10.0f, 85.0f, 0.0f},
       0.5f},
      {"swat_area",
       STATUS::SWAT,
       "TapSwat",
       {{-2.3f, 1.7f}, {-4.705f, 1.585f}},
       0.02f,
       0.5f,
       {-90.0f, -70.0f},
       {0.5f, 0.5f},
       {1.0f, 0.623f, 0.0f},
       0.2f,
       {18.0f, -90.0f, 0.0f},
       0.5f},
      {"lifting_area",
       STATUS::LIFT,
       "TapLifting",
       {{-2.38f, 3.38f}, {-2.239f, 3.873f}},
       0.04f,
       0.5f,
       {0.0f, -20.0f},
       {0.5f, 0.5f},
       {0.0f, 0.5f, -1.0f},
       0.2f,
       {16.0f, 0.0f, 0.0f},
       0.2f},
  };
  for (const StationEntry& e : entries)
    if (tag == e.tag) return &e;
  return nullptr;
}

// Built on the first call and shared from then on. The first matching row wins; the tags are all
// different, so a new row must not repeat one, or it would be ignored.
const std::vector<CharacterScript::ZoneRule>& CharacterScript::zoneRules() {
  static const std::vector<ZoneRule> rules{
      {"boxing_area", true, ZoneKind::Station, ""},
      {"running_area", true, ZoneKind::Station, ""},
      {"swat_area", true, ZoneKind::Station, ""},
      {"lifting_area", true, ZoneKind::Station, ""},
      {"NPC_slap", true, ZoneKind::SlapFight, ""},
      {"NPC_Champion", true, ZoneKind::Champion, ""},
      {"NPC_fight", true, ZoneKind::BoxingFight, ""},
      {"NPC_girl", false, ZoneKind::Later, "talking to the walking girl"},
      {"NPC_Girl_Erobic", false, ZoneKind::Later, "talking to the aerobics girl"},
      {"NPC_Girl_Selfi", false, ZoneKind::Later, "talking to the selfie girl"},
      {"GotoToilet", false, ZoneKind::Toilet, ""},
      {"eating_area", false, ZoneKind::Eating, ""},
      {"mission", false, ZoneKind::Mission, ""},
      {"TreeNoel", false, ZoneKind::TreeNoel, ""},
      {"minigame", false, ZoneKind::Later, "the jump game"},
      {"HammerStick", false, ZoneKind::Later, "the hammer strength test"},
      {"goSwim", false, ZoneKind::PoolIn, ""},
      {"outSwim", false, ZoneKind::PoolOut, ""},
      {"NPC_Swim", true, ZoneKind::Later, "the pool-race offer"},
  };
  return rules;
}

// Hands out the tags in table order, including those of zones marked Later, without exposing the
// rule type.
std::vector<std::string> CharacterScript::zoneTags() {
  std::vector<std::string> tags;
  for (const ZoneRule& r : zoneRules()) tags.emplace_back(r.tag);
  return tags;
}

// True means training is allowed: the meter still has something left. At 0 it turns false, and
// toiletVisit fills it again with config_time_toilet.
bool CharacterScript::CheckNeedGotoToiletTraining() const { return common::save_toilet > 0.0f; }

// Finds the rule by tag, checks the meter and hands over to one entry method. While is_stop_move
// is set, zones are ignored, so a character held in one activity does not start a second by
// touching another collider.
void CharacterScript::onTriggerEnter(gr::Collider& other) {
  if (is_Replication || is_stop_move) return;
  const std::string& tag = other.node().tag();
  const auto& rules = zoneRules();
  auto rule = std::find_if(rules.begin(), rules.end(), [&](const ZoneRule& r) { return tag == r.tag; });
  if (rule == rules.end()) return;
  // Comes before the meter check, so the tutorial step is noted even when the zone then refuses.
  if (tag == "lifting_area" && common::isTutorial) gym::pendingCall("Tutorial: advance at the lifting area");
  if (rule->needsToilet && !CheckNeedGotoToiletTraining()) {
    if (MessageBox::Instance) MessageBox::Instance->showMessage("你得去上厕所!!!");
    // Nothing has been changed so far: the collider is still on and the character keeps walking,
    // so the next entry asks again.
    return;
  }
  switch (rule->kind) {
    // The result is used without a null check, so each Station row in zoneRules needs its row in
    // stationEntry.
    case ZoneKind::Station: enterStation(*stationEntry(tag), other); return;
    case ZoneKind::Toilet: enterToilet(other); return;
    case ZoneKind::Eating: gotoEatingNow(); return;
    case ZoneKind::Champion: enterChampion(); return;
    case ZoneKind::Mission: enterMission(); return;
    case ZoneKind::TreeNoel: enterTreeNoel(); return;
    case ZoneKind::PoolIn: enterPool(); return;
    case ZoneKind::PoolOut: leavePool(); return;
    case ZoneKind::SlapFight: enterFightZone(other, false); return;
    case ZoneKind::BoxingFight: enterFightZone(other, true); return;
    case ZoneKind::Later: break;
  }
  // insert reports true for a new tag alone, which keeps this to one message per tag however often
  // the zone is crossed.
  if (loggedZones_.insert(tag).second) gym::pendingCall("zone '" + tag + "': " + rule->owner);
}

// Open even with the meter empty: it is the way out of the refusal.
void CharacterScript::enterToilet(gr::Collider& zone) {
  // Switched off first, so the zone cannot fire again during the visit. gotoToiletNow tells
  // success only through _status; if it gave up, the collider comes straight back, otherwise
  // returnWalk turns it on again.
  zone.setEnabled(false);
  gotoToiletNow();
  if (_status != STATUS::GOTOTOILET) zone.setEnabled(true);  // no building panel: walk on
}

// Has no replica or is_stop_move check, unlike the entry: leaving the zone sets the flag in any
// state.
void CharacterScript::onTriggerExit(gr::Collider& other) {
  if (other.node().compareTag("minigame")) isCanPlayMinigame = true;
}

// ---------------------------------------------------------------- champion, festive tree

// The champion's entry panel; its play button waits for the arena (gated), its close returns.
void CharacterScript::enterChampion() {
  setJoystickOn(false);
  stopMoving();
  _status = STATUS::OPENTAP;
  for (const char* p : {"is_walk", "is_idle_hungry", "is_walk_hungry"}) setParam(p, false);
  if (CanvasManager* canvas = CanvasManager::Instants) canvas->onShowUI("TapChampion", false);
}

// The mission board's panel; a scene without it leaves the character walking (logged).
void CharacterScript::enterMission() {
  // The panel is looked up before the character is stopped. Stopping first would leave it stuck
  // with no panel to close when the scene has none.
  CanvasManager* canvas = CanvasManager::Instants;
  gr::Node* panel = canvas ? canvas->panel("TapMission") : nullptr;
  if (!panel) {
    if (loggedZones_.insert("mission").second) gr::log::error("zones", "Failed to open 'TapMission': no such panel");
    return;
  }
  setJoystickOn(false);
  stopMoving();
  _status = STATUS::OPENTAP;
  for (const char* p : {"is_walk", "is_idle_hungry", "is_walk_hungry"}) setParam(p, false);
  canvas->onShowUI(panel, false);
}

// Only the banner and the audio-ad icon: the character walks on.
void CharacterScript::enterTreeNoel() {
  if (Advertisements* ads = Advertisements::Instance()) ads->showCollapBannerWithOption(1);
  if (AudioAds::Instant) AudioAds::Instant->ShowIconAd();
}

// ---------------------------------------------------------------- fight ladder close

void CharacterScript::returnWhereItStands() {
  // The fight return without the walk, camera move or body reset. With no tween to wait for, the
  // steps that returnFromFight leaves to its callback happen here at once.
  returnCommon();
  if (CanvasManager* canvas = CanvasManager::Instants) {
    canvas->showUIMainMenu();
    if (!common::isTutorial) canvas->showHideButtonRight(true);
    canvas->setBottomMain(false);
  }
  is_stop_move = false;
  // Must come after returnCommon, which has just set both flags to true.
  setParam("is_walk", false);
  setParam("is_idle", false);
  _status = STATUS::WAIT;
  if (common::isTutorial) gym::pendingCall("Tutorial: advance after the fight");
  if (EnemyBoxing* enemy = EnemyBoxing::Instants) {
    enemy->setAniVictory(false);
    enemy->isStartBattle = false;
  }
  if (Control_background::Instant) Control_background::Instant->enableColliderAllArea();
  switchFightTriggers(true);
  checkStatusUseSkate();
}

// Reaches the one node that findWithTag gives for each tag; a missing node or collider is skipped.
void CharacterScript::switchFightTriggers(bool on) {
  for (const char* tag : {"NPC_slap", "NPC_fight"})
    if (gr::Node* npc = scene().findWithTag(tag))
      if (auto* trigger = npc->getComponent<gr::Collider>()) trigger->setEnabled(on);
}

// ---------------------------------------------------------------- pool

void CharacterScript::showColliderNotSwim(bool isshow) {
  // The two nodes are kept opposite: true turns on the deck and turns off the water, false does
  // the reverse. Either may be missing.
  if (gr::Node* deck = scene().findByName("collider_not_swim")) deck->setActive(isshow);
  if (gr::Node* water = scene().findByName("collider_swim")) water->setActive(!isshow);
}

// Turns the character towards the water, swaps the colliders and leaves the dive to
// awaitJumpToPool. The joystick and is_stop_move are dealt with at the end of that routine.
void CharacterScript::enterPool() {
  stopMoving();
  for (const char* p : {"is_walk", "is_idle", "is_idle_hungry", "is_walk_hungry"}) setParam(p, false);
  if (body_) body_->setLocalEulerAngles({0.0f, 180.0f, 0.0f});
  gr::tween::rotate(node(), {0.0f, 90.0f, 0.0f}, 0.5f);
  showColliderNotSwim(false);
  if (skateHolder_) skateHolder_->setActive(false);
  // One second outlasts the half-second turn, so the jump starts with the character already facing
  // 90 degrees.
  startRoutine(awaitJumpToPool(1.0f));
}

// With a duration of 1, control returns after 1 + 0.65 + 2 = 3.65 seconds: the wait, the take-off
// and the glide. The parameter covers the first wait alone.
gr::Routine CharacterScript::awaitJumpToPool(float duration) {
  co_await gr::wait(duration);
  _status = STATUS::GOTO_SWIM;
  setTrigger("is_jumpPool");
  co_await gr::wait(0.65f);
  gr::Node* start = scene().findByName("pos_start_swim");
  // The local position is used unconverted, so the start node must share the character's parent.
  // Without the node the tween goes nowhere but still completes, and that completion is what gives
  // control back.
  const glm::vec3 to = start ? start->localPosition() : node().localPosition();
  gr::tween::moveLocal(node(), to, 2.0f).onComplete([this] {
    setJoystickOn(true);
    gym::pendingCall("water surface follower on");
    showColliderNotSwim(false);
    is_stop_move = false;
  });
}

// Runs in two chained tweens: 2 seconds up the ladder, then 1 second of walking from x 1.38 to
// 1.7. The second starts in the first one's callback, and control returns in the second one's, 3
// seconds after the start.
void CharacterScript::leavePool() {
  for (const char* p : {"is_swim_now_0", "is_swim_now_1", "is_swim_now_2"}) setParam(p, false);
  stopMoving();
  setTrigger("is_climbLadder");
  showColliderNotSwim(true);
  gym::pendingCall("water surface follower off");
  node().setEulerAngles({0.0f, -90.0f, 0.0f});
  // Placed at the foot at once, 0.2 below the deck, so the climb starts from the same spot
  // wherever the swimmer touched the zone.
  node().setLocalPosition({1.38f, -0.2f, 9.3f});
  gr::tween::moveLocal(node(), {1.38f, 0.0f, 9.3f}, 2.0f).ease(gr::Ease::Flash).onComplete([this] {
    setParam("is_walk", true);
    gr::tween::moveLocal(node(), {1.7f, 0.0f, 9.3f}, 1.0f).onComplete([this] {
      setJoystickOn(true);
      setParam("is_walk", false);
      _status = STATUS::SWIMMING_POOL;
      checkStatusUseSkate();
      is_stop_move = false;
    });
  });
}

// ---------------------------------------------------------------- camera

glm::vec3 CharacterScript::gymToWorld(const glm::vec3& p) const {
  // The 1.0 in the fourth component makes the gym's own position count, not just its rotation and
  // scale. Without a parent the point is taken as world space already.
  gr::Node* gym = node().parent();
  return gym ? glm::vec3(gym->worldMatrix() * glm::vec4(p, 1.0f)) : p;
}

// Takes the point in gym space but passes the angles on unchanged. Earlier camera tweens are
// killed first, so the latest call wins when a return follows soon after an entry.
void CharacterScript::moveCamera(const glm::vec3& gymPoint, float moveTime, const glm::vec3& euler, float turnTime) {
  gr::Node* camera = scene().findByName("Main_Camera");
  if (!camera) return;
  gr::tween::kill(*camera);
  gr::tween::move(*camera, gymToWorld(gymPoint), moveTime);
  gr::tween::rotate(*camera, euler, turnTime);
}

// ---------------------------------------------------------------- station entry

void CharacterScript::enterStation(const StationEntry& s, gr::Collider& area) {
  // The status changes before the walk, while the training itself starts in arriveAtStation. The
  // row s must outlive this call, as the static table guarantees.
  const bool holiday = CanvasManager::Instants && CanvasManager::Instants->is_holliday;
  const glm::vec2 at = s.anchor[holiday ? 1 : 0];
  // 1. the area goes away until the return; the character stands
  Control_background::switchArea(area.node(), false);
  Control_background::showArea(area.node(), false);
  setJoystickOn(false);
  stopMoving();
  _status = s.status;
  setParam("is_walk", true);
  // 2. camera, panel, HUD
  moveCamera({at.x + s.cameraOffset.x, s.cameraOffset.y, at.y + s.cameraOffset.z}, s.cameraMove, s.cameraEuler,
             s.cameraTurn);
  if (CanvasManager* canvas = CanvasManager::Instants) {
    canvas->onShowUI(s.panel, true);
    canvas->showHideButtonRight(false);
    // The bottom bar is left alone in one case: lifting during the tutorial.
    if (s.status != STATUS::LIFT || !common::isTutorial) canvas->setBottomMain(true);
  }
  // 3. squats pick their variant now and recompute here (the other panels do it when shown)
  int variant = 0;
  if (s.status == STATUS::SWAT) {
    // Stored before updateInfoPlayer runs and also captured by the walk callback, so the recompute
    // and the later tap_swat go with the same variant. The other stations pass 0, which
    // arriveAtStation does not read.
    variant = engine().random().range(1, 4);
    save_type_swat = variant;
    if (EventAnimation::Instants) EventAnimation::Instants->updateInfoPlayer(0);
  }
  // 4. walk to the anchor and turn
  gr::tween::moveLocal(node(), {at.x, s.y, at.y}, s.walkTime).onComplete([this, &s, variant] {
    // Not reached if the player leaves during the walk, because returnCommon kills the tween.
    arriveAtStation(s, variant);
  });
  // Running on the holiday map has a turn time of 0 and faces -145 at once; the other table
  // entries turn over 0.5 seconds.
  const float yaw = s.yaw[holiday ? 1 : 0];
  const float turn = s.turnTime[holiday ? 1 : 0];
  if (turn > 0.0f)
    gr::tween::rotate(node(), {0.0f, yaw, 0.0f}, turn);
  else
    node().setEulerAngles({0.0f, yaw, 0.0f});
}

// Runs at the end of the entry walk: clears the walking flags, then starts the training that
// belongs to the row's status.
void CharacterScript::arriveAtStation(const StationEntry& s, int swatVariant) {
  setParam("is_walk", false);
  setParam("is_idle_hungry", false);
  setParam("is_walk_hungry", false);
  switch (s.status) {
    case STATUS::BOXING:
      if (EquipmentHolder* e = equipment()) e->UpdateItemUse();
      setParam("is_wait_boxing", true);
      resetBody({0.0f, 180.0f, 0.0f});
      if (body_) body_->setLocalPosition(glm::vec3(0.0f));
      // Started as a routine so that returnCommon's stopAllRoutines also cancels a first punch
      // still waiting.
      startRoutine(delayed(0.1f, [this] { tap_boxing(); }));
      break;
    case STATUS::RUNNING: runningMachine(); break;
    case STATUS::LIFT: LiftingWeight(); break;
    case STATUS::SWAT: tap_swat(swatVariant); break;
    default: break;
  }
}

gr::Routine CharacterScript::delayed(float seconds, std::function<void()> fn) {
  // fn is taken by value, so it lives in the routine's frame through the wait; a reference to the
  // caller's temporary would dangle here.
  co_await gr::wait(seconds);
  fn();
}
