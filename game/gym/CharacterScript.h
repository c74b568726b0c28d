#pragma once
// CharacterScript: the player's character in the gym (and, with is_Replication, a crowd copy).
// - Walks under the floating joystick "joymove" (keyboard and gamepad come through the same
//   stick), jumps on a short tap, wears the body build of its level, shows the equipment of the
//   station it trains at, rides the skate and flies to the other gym map.
// - Holds `_status`, which every controller reads before acting. Zone entry (onTriggerEnter)
//   is the only way from WAIT into an activity; BackToNormal(area) the only way back.
// - Sequences (punch loop, speed-ups, body change) are routines of this behaviour:
//   stopAllRoutines() ends every one of them at once.
// - Scene layout it binds (see game/gym/README.md): "Body" (Animator + EventAnimation; the
//   skin is created under it), optional "Trail", "SkateHolder", "EffectBoom", "FlyBoom",
//   "SfxFaster", "SfxSupper", "Effect20Exp"; the joystick "joymove" anywhere in the scene.
//
// Split by topic: CharacterScript.cpp (life cycle, movement, touches),
// CharacterScript_body.cpp (body builds, skate, equipment, station poses, effects),
// CharacterScript_zones.cpp (zone dispatch and station entries),
// CharacterScript_return.cpp (BackToNormal), CharacterScript_toilet.cpp (the toilet visit),
// CharacterScript_fights.cpp (entering the fight ladders),
// CharacterScript_training.cpp (tap speed-ups,
// map flight), CharacterScript_bout.cpp (the player's fight moves), CharacterScript_offers.cpp (station extra rewards), CharacterScript_automation.cpp.
#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"
#include "game/gym/STATUS.h"
#include "game/gym/STATUS_ATTACK.h"

namespace gr {
class Animator;
class CharacterController;
class Collider;
class VirtualJoystick;
class HumanoidVisual;
namespace automation {
class Registry;
}
}  // namespace gr

class EquipmentHolder;

class CharacterScript : public gr::Behaviour {
 public:
  // The player: the first non-copy instance created registers itself; with none registered,
  // the first live non-copy instance. A later instance never replaces the registered one.
  static CharacterScript* Instance();

  // -- state (names as the game's code uses them)
  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define CHARACTERSCRIPT_FIELDS(X)                                                            \
  X(STATUS, _status, STATUS::WAIT)                                                           \
  X(STATUS_ATTACK, _status_att, STATUS_ATTACK::IDLE)                                         \
  X(bool, is_stop_move, false)                                                               \
  X(bool, is_collider_with_area_eat, false)                                                  \
  X(bool, is_join_baseball, false)                                                           \
  X(float, speed, 4.0f) /* units per second; the scene controller sets it every frame */     \
  X(bool, start_count_jump, false)                                                           \
  X(bool, is_jump, false)                                                                    \
  X(float, count_jump, 0.0f)                                                                 \
  X(bool, isCheckIdleToLong, false)                                                          \
  X(float, count_time_wait, 0.0f)                                                            \
  X(bool, isCheckShowTimeCollap, false)                                                      \
  X(float, count_time_wait_collap, 0.0f)                                                     \
  X(bool, canTriggerGift, true)                                                              \
  X(bool, isChangeBody, false)                                                               \
  X(bool, isMergePerson, false)                                                              \
  X(bool, is_Replication, false)                                                             \
  X(int, save_avatar, 0) /* a copy's body index (the player's is common::save_avatar) */     \
  X(int, save_type_swat, 0)                                                                  \
  X(int, girl_collider, -1)                                                                  \
  X(bool, isCanPlayMinigame, true)                                                           \
  X(bool, isCanPlayHammerStick, true)                                                        \
  X(float, coin_can_get_more, 0.0f)                                                          \
  X(float, muscle_can_get_more, 0.0f)                                                        \
  X(int, type_three_some, -1)                                                                \
  /* Body builds by body index (the skeleton follows the build, so one list serves both). */ \
  X(std::vector<int>, list_pre_charator, {0, 1, 2, 3, 4, 5})
  CHARACTERSCRIPT_FIELDS(GR_DECLARE_FIELD)
  std::vector<gr::Node*> list_player_three;  // the crowd copies
  // Animation sets: 0 on foot (the graph's own clips), 1 riding the skate.
  std::array<std::string, 2> OverrideController{"", "ride"};

  static constexpr float kJumpTapSeconds = 0.15f;
  static constexpr float kCornerWidth = 165.0f;  // top-left buttons: touches there are ignored
  static constexpr float kCornerHeight = 190.0f;
  static constexpr float kWaveAfterSeconds = 10.0f;

  // -- animation sets and skate
  void SetAnimations(const std::string& animationSet);
  void SetAniSkate(int value);
  void checkStatusUseSkate();
  void use_skete(bool isUsed);
  void hideSkateWhenTrainning();
  void calculatorPosEnableItemSkate();
  float GetTimeAnimation(const std::string& nameClip) const;

  // -- body by level
  static int bodyIndexForLevel(int level);
  void changeCharator();
  void showEffectBoomAndChangeBody();
  void SetAnimationAfterChangeBody();
  void hideBoom();
  int recordedBodyIndex() const;

  // -- station poses and the punch loop
  void LiftingWeight();
  void runningMachine();
  void tap_swat(int id);
  void tap_boxing();

  // -- tap speed-ups (station panels, auto-training)
  void tap_running();
  void tap_speed_lifting();
  void tap_speed_swat();
  void tap_boxing_speed();

  // -- station extra rewards (CharacterScript_offers.cpp): a rewarded video for ratio_x_coin
  // times the income per loop, or ratio_x_muscle times the strength per loop, a few times per
  // station and launch (common::number_can_*_each_open_*).
  void getCoinCanAddMore();
  void getMuscleCanAddMore();
  void onTouchMoreCoin();
  void onTouchMoreMuscle();
  void onTouchMoreCoinSuccess();
  void onTouchMoreMuscleSuccess();
  // Auto-training: a video for kAutoClickSeconds of taps every physics step at the station
  // (is_autoClick, with the speed lines); at tutorial step kAutoClickTutorialStep it runs for
  // kAutoClickTutorialSeconds without a video. A second purchase restarts the time.
  static constexpr float kAutoClickSeconds = 5.0f;
  static constexpr float kAutoClickTutorialSeconds = 3.0f;
  static constexpr int kAutoClickTutorialStep = 8;
  void onTouchAutoClick();
  void onTouchAutoClickSuccess();
  // Registers the success operations with the ad policy (process-wide, by reward kind).
  static void registerOfferRewards();

  // -- effects
  void showSfxFaster(bool show);
  void showSfxSupper();
  void hideSfxSupper();
  void showHideEffectAtHand(bool show);
  void showHideEffect20Exp(bool show);

  // -- zones
  bool CheckNeedGotoToiletTraining() const;
  // Every zone tag the dispatcher handles, in the order it tests them.
  static std::vector<std::string> zoneTags();
  // The toilet building (CharacterScript_toilet.cpp). gotoToiletNow: stopped, status
  // GOTOTOILET, the building's panel "TapGoToToilet" shown (a scene without that panel leaves
  // the character walking, logged). gotoToilet: the walk in to "pos_gotoToilet" (3 s), 2 s
  // inside, then the toilet meter is full and the character comes back out ("gototoilet").
  void gotoToiletNow();
  void gotoToilet();
  // The eating area (CharacterScript_eating.cpp). gotoEatingNow: stopped, status EATING, the
  // shop on its food page (no shop panel: the character walks on, logged). eatHamberger: the
  // "is_eating" clip; the held food hides halfway, then back to normal ("eating" when entered
  // through the eating area, else "mission").
  void gotoEatingNow();
  void eatHamberger();
  // The fight ladders (CharacterScript_fights.cpp): stopped, status FIGHTING (boxing) or
  // SLAPING (slap), the HUD's bars hidden, flying pickups gone, the ladder "TapInfoBattle"
  // shown alone. A scene without the ladder leaves the character walking (logged).
  void gotoBoxingFight();
  void gotoSlapFight();
  void gotoSlapNow() { gotoSlapFight(); }
  // -- fights (CharacterScript_bout.cpp): the player's side of the slap duel and the boxing
  // bout. Every timed step is a routine of the character, so a return (BackToNormal) ends it.
  void playSlaphit();        // a slap: the opponent is hit halfway, the turn ends with the clip
  void animationSpinHead();  // hit reactions, then the turn goes back (changeTurnFight)
  void animationBigHead();
  void animationDieSweetFall();
  void animationWin();                 // the victory pose, then the win panel (once per fight)
  void setAniLose();                   // "is_lose_0" or "is_lose_1"
  void visiblePointTarget(bool show);  // the player's own marker ("Point_Target_Player", optional)
  void SetAniJab();
  void SetAniBodyJab();
  void SetAniKick();
  // A super kick that has not knocked the opponent out by its clip's end returns to idle.
  void SetAniSuperKick();
  void awaitAniToIdle(const std::string& clip);
  void afterSuperKick();
  void animationVictory();
  void setAniTired(bool tired);
  void SetAniHeadHit();
  void SetAniBodyHit();
  void reset_reduce_HP() { can_reduce_HP = true; }
  void invokeResetReduce();  // can_reduce_HP comes back 1 s later
  void setFightParam(const std::string& name, bool value) { setParam(name, value); }
  void moveFightCamera(const glm::vec3& gymPoint, const glm::vec3& euler) { moveCamera(gymPoint, 0.5f, euler, 0.5f); }
  bool can_reduce_HP = true;  // the boxing bout's one-loss-per-second guard
  void BackToNormal(const std::string& area);
  // The fight ladder closed after a fight reached from the challenge list: free walking again
  // where the character stands (BackToNormal's steps 1 and 2, the HUD, status WAIT).
  void returnWhereItStands();
  // Switches the triggers of both fight NPCs ("NPC_slap", "NPC_fight") on or off.
  void switchFightTriggers(bool on);
  // The pool: the jump in ("goSwim" starts it with 1 s) and the climb out ("outSwim").
  // Scene nodes (optional): "collider_not_swim" (the deck set, holding "goSwim"),
  // "collider_swim" (the water set, holding "outSwim"), "pos_start_swim" (where the jump lands).
  gr::Routine awaitJumpToPool(float duration);
  void showColliderNotSwim(bool isshow);
  void flytoChangeMap();

  // Jump end (the jump clip's event, through EventAnimation).
  void endOfJump();

  // -- scene references (null when the scene has none)
  gr::Node* body() const { return body_; }
  gr::Animator* animator() const { return animator_; }
  gr::Node* skin() const;
  EquipmentHolder* equipment() const;
  gr::VirtualJoystick* joystick() const;
  // Switches the joystick control on or off (walk_to sees it as "blocked" while off). While
  // settings or a full panel is open (CanvasManager::fullPanelOpen) the stick stays hidden and
  // comes back, if it is on, when the panel closes.
  void setJoystickOn(bool on);
  bool joystickOn() const;
  // Stops the character: joystick input ignored, standing.
  void stopMoving() { is_stop_move = true; }

  // -- Behaviour
  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onDestroy() override;
  void onTriggerEnter(gr::Collider& other) override;
  void onTriggerExit(gr::Collider& other) override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void backFromSlapReaction();  // the shared end of animationSpinHead and animationBigHead
  struct StationEntry;
  struct ZoneRule;
  static const std::vector<ZoneRule>& zoneRules();
  static const StationEntry* stationEntry(const std::string& tag);

  // movement and touches (CharacterScript.cpp)
  void move();
  void moveWithInput(glm::vec2 input);
  void standStill();
  void readTouches();
  void beginTouch(glm::vec2 screen);
  void endTouch();
  void jump();
  bool isOpenTab() const;
  void showJoystick();
  void setParam(const std::string& name, bool value);
  void setTrigger(const std::string& name);
  bool hungry() const;
  void resetBody(const glm::vec3& localRotation);

  // offers (CharacterScript_offers.cpp)
  void startAutoClick(float seconds);

  // zones (CharacterScript_zones.cpp)
  void enterStation(const StationEntry& s, gr::Collider& area);
  void enterToilet(gr::Collider& zone);
  void enterChampion();
  void enterMission();
  void enterTreeNoel();
  void enterPool();
  void leavePool();
  void arriveAtStation(const StationEntry& s, int swatVariant);

  // fights (CharacterScript_fights.cpp)
  void enterFightZone(gr::Collider& zone, bool boxing);
  void enterLadder(bool boxing);
  void showFightFigures();  // both gym opponents ("Enemy_Slap", "Enemy_Boxing") shown

  // return (CharacterScript_return.cpp)
  void returnFromMission();
  void returnCommon();
  void returnWalk(const std::string& area);
  void returnFromFight(const std::string& area);
  void arriveBack(const std::string& area);
  glm::vec3 returnPoint(const std::string& area, bool& turns, float& yaw) const;

  // routines
  gr::Routine toiletVisit(glm::vec3 inside);
  gr::Routine punchLoop();
  gr::Routine changeBodyRoutine();
  gr::Routine speedUp(STATUS fast, STATUS plain, float seconds, float extra);
  // A delayed call that dies with the character's routines (a return cancels it).
  gr::Routine delayed(float seconds, std::function<void()> fn);
  // Moves and turns the gym camera "Main_Camera" (a point in the gym's local space).
  void moveCamera(const glm::vec3& gymPoint, float moveTime, const glm::vec3& euler, float turnTime);
  glm::vec3 gymToWorld(const glm::vec3& p) const;

  gr::Node* body_ = nullptr;
  gr::Animator* animator_ = nullptr;
  gr::CharacterController* controller_ = nullptr;
  gr::Node* trail_ = nullptr;
  gr::Node* skateHolder_ = nullptr;
  gr::Node* effectBoom_ = nullptr;
  gr::Node* flyBoom_ = nullptr;
  gr::Node* sfxFaster_ = nullptr;
  gr::Node* sfxSupper_ = nullptr;
  gr::Node* effect20Exp_ = nullptr;
  mutable gr::Node* joymove_ = nullptr;
  gr::Node* currentSkin_ = nullptr;
  gr::RoutineId punchLoop_ = 0;        // the running punch loop (0: none started)
  gr::InvokeId autoClickEnd_ = 0;      // the end of the auto-training under way
  bool joystickWanted_ = true;         // setJoystickOn's last word; a full panel hides the stick meanwhile
  std::set<std::string> loggedZones_;  // later activities log their first entry only
};
