// CharacterScript: life cycle, walking under the joystick, touches and the jump.
#include "game/gym/CharacterScript.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/anim/animator.h"
#include "engine/automation/context.h"
#include "engine/core/time.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/virtual_joystick.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/PendingCall.h"
#include "game/services/AdvertisementsBanners.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

// Set by the first non-copy to awake while it is null, and cleared only in that instance's own
// onDestroy, so it never points at a destroyed player.
CharacterScript* gRegistered = nullptr;
std::vector<CharacterScript*> gLive;  // every instance awake, in creation order

}  // namespace

// Once the registered player is destroyed no survivor is promoted: this falls back to the oldest
// live non-copy until another one awakes. Null when only copies are alive, so callers must check.
CharacterScript* CharacterScript::Instance() {
  if (gRegistered) return gRegistered;
  for (CharacterScript* c : gLive)
    if (!c->is_Replication) return c;
  return nullptr;
}

// ---------------------------------------------------------------- life cycle

void CharacterScript::awake() {
  gLive.push_back(this);
  // A copy needs is_Replication set before it awakes; set later, it could register itself as the
  // player.
  if (!gRegistered && !is_Replication) gRegistered = this;
  body_ = bind("Body");
  if (body_) animator_ = body_->getComponent<gr::Animator>();
  if (body_ && !animator_) scene().addBindError(node().path() + "/Body: no Animator on it");
  controller_ = node().getComponent<gr::CharacterController>();
  // Effects and the skate are optional pieces of the character's art.
  trail_ = node().find("Trail");
  skateHolder_ = node().find("SkateHolder");
  effectBoom_ = node().find("EffectBoom");
  flyBoom_ = node().find("FlyBoom");
  sfxFaster_ = node().find("SfxFaster");
  sfxSupper_ = node().find("SfxSupper");
  effect20Exp_ = node().find("Effect20Exp");
  if (body_ && !body_->children().empty()) currentSkin_ = body_->children().front();

  // Offer rewards and the automation hooks are shared by the whole game, so only the registered
  // player installs them.
  if (this != gRegistered) return;
  registerOfferRewards();
  if (auto* automation = gr::automation::Context::of(engine())) {
    registerAutomation(automation->registry());
    // The hooks capture no instance and ask Instance() at each call, so they hold no pointer that
    // could outlive the character.
    automation->player = [] {
      CharacterScript* c = Instance();
      return c ? &c->node() : nullptr;
    };
    automation->joystickBlocked = [] {
      CharacterScript* c = Instance();
      return c && (c->is_stop_move || !c->joystickOn());
    };
  }
}

void CharacterScript::start() {
  if (is_Replication) return;
  // Takes over the state the scene gave the stick; otherwise showJoystick, run every frame, would
  // switch on a stick the scene starts hidden.
  if (gr::VirtualJoystick* stick = joystick()) joystickWanted_ = stick->node().activeSelf();
  changeCharator();
  checkStatusUseSkate();
}

void CharacterScript::onDestroy() {
  // Copies are in gLive too, so this comes before the check for the registered instance.
  gLive.erase(std::remove(gLive.begin(), gLive.end(), this), gLive.end());
  if (gRegistered != this) return;
  gRegistered = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) {
    automation->player = nullptr;
    automation->joystickBlocked = nullptr;
  }
}

// ---------------------------------------------------------------- scene references

gr::VirtualJoystick* CharacterScript::joystick() const {
  // The node is cached and looked up again once destroyed. While the scene has none, every call
  // searches anew.
  if (!joymove_ || joymove_->destroyed()) joymove_ = scene().findByName("joymove");
  return joymove_ ? joymove_->getComponent<gr::VirtualJoystick>() : nullptr;
}

void CharacterScript::setJoystickOn(bool on) {
  if (is_Replication) return;
  joystickWanted_ = on;
  showJoystick();
}

// The stick shows when the game wants it and no full panel covers the gym; closing the panel
// brings back exactly what was wanted meanwhile (a station entered under it keeps it off).
void CharacterScript::showJoystick() {
  gr::VirtualJoystick* stick = joystick();
  if (!stick) return;
  const bool covered = CanvasManager::Instants && CanvasManager::Instants->fullPanelOpen();
  const bool show = joystickWanted_ && !covered;
  // Touches the node only on a change, since update calls this every frame.
  if (stick->node().activeSelf() != show) stick->node().setActive(show);
}

bool CharacterScript::joystickOn() const {
  gr::VirtualJoystick* stick = joystick();
  return stick && stick->isActiveAndEnabled();
}

bool CharacterScript::isOpenTab() const { return CanvasManager::Instants && CanvasManager::Instants->isOpenTab; }

bool CharacterScript::hungry() const { return common::status_hungry; }

void CharacterScript::setParam(const std::string& name, bool value) {
  if (animator_) animator_->setBool(name, value);
}

void CharacterScript::setTrigger(const std::string& name) {
  if (animator_) animator_->setTrigger(name);
}

void CharacterScript::resetBody(const glm::vec3& localRotation) {
  if (!body_) return;
  body_->setLocalPosition(glm::vec3(0.0f, common::is_use_skate ? 0.0125f : 0.0f, 0.0f));
  body_->setLocalEulerAngles(localRotation);
}

// ---------------------------------------------------------------- movement, every frame

void CharacterScript::update() {
  if (is_Replication) return;
  // Runs before the early returns below, so a full panel hides the stick even while the character
  // is stopped or at a station.
  showJoystick();
  if (_status == STATUS::OLYMPIC_REWARD || isOpenTab() || is_join_baseball) return;
  if (is_stop_move) {
    if (trail_) trail_->setActive(false);
    return;
  }
  move();
}

void CharacterScript::move() {
  const float dt = time().deltaTime;
  if (isCheckIdleToLong) {
    count_time_wait += dt;
    if (count_time_wait >= kWaveAfterSeconds) setParam("is_waveve", true);
  }
  if (isCheckShowTimeCollap && common::Collapsible_Banner_android == 3) {
    count_time_wait_collap += dt;
    if (count_time_wait_collap >= static_cast<float>(common::banner_CB3_capping)) {
      // Clearing the flag does not end the wait for good: if the character still idles, standStill
      // sets it again with the count at 0, and the banner is asked for again after another
      // banner_CB3_capping seconds.
      isCheckShowTimeCollap = false;
      if (AdvertisementsBanners* ads = AdvertisementsBanners::Instance()) ads->showCollapBannerWithOption(3);
    }
  }
  gr::VirtualJoystick* stick = joystick();
  // A hidden or disabled stick counts as no input. The length test below also keeps a zero vector
  // out of normalize, which would give NaN.
  glm::vec2 input = stick && stick->isActiveAndEnabled() ? stick->value() : glm::vec2(0.0f);
  // Any deflection walks at full speed: the stick's length does not scale the speed.
  if (glm::length(input) <= 1e-5f)
    standStill();
  else
    moveWithInput(glm::normalize(input));
  // Height above the floor is removed after every move; a position below 0 is left as it is.
  if (const glm::vec3 p = node().localPosition(); p.y > 0.0f) node().setLocalPosition({p.x, 0.0f, p.z});
}

void CharacterScript::moveWithInput(glm::vec2 input) {
  // The arguments are swapped on purpose, to measure the angle from +z: stick up (0, 1) gives 0
  // degrees and motion along +z, stick right (1, 0) gives 90 and motion along +x. The node's yaw
  // is then 180 and 270.
  const float heading = glm::degrees(std::atan2(input.x, input.y));
  // The body model is mounted turned 180 degrees, so the model faces the stick.
  node().setEulerAngles({0.0f, heading + 180.0f, 0.0f});
  const float a = glm::radians(heading);
  const glm::vec3 motion = glm::vec3(std::sin(a), 0.0f, std::cos(a)) * speed * time().deltaTime;
  if (controller_ && controller_->inWorld())
    controller_->move(motion);
  else
    node().setLocalPosition(node().localPosition() + motion);
  if (_status == STATUS::GOTO_SWIM) {
    // Drawn again every frame without clearing the earlier pick, so several of these can be true
    // at once; standStill clears numbers 0 to 2 together.
    setParam("is_swim_now_" + std::to_string(engine().random().range(0, 3)), true);
    gym::pendingCall("water surface follower offset -0.2");
    return;
  }
  if (trail_) trail_->setActive(true);
  if (!is_jump) resetBody({0.0f, 180.0f, 0.0f});
  setParam("is_waveve", false);
  // Dropping both flags makes the next standStill start the idle waits from 0.
  isCheckIdleToLong = false;
  isCheckShowTimeCollap = false;
  if (!is_jump) setParam(hungry() ? "is_walk_hungry" : "is_walk", true);
}

void CharacterScript::standStill() {
  if (trail_) trail_->setActive(false);
  if (_status == STATUS::GOTO_SWIM) {
    for (int i = 0; i < 3; ++i) setParam("is_swim_now_" + std::to_string(i), false);
    return;
  }
  // In the air the idle and walk parameters stay untouched; endOfJump sets the idle one on
  // landing.
  if (is_jump) return;
  if (hungry()) {
    setParam("is_walk", false);
    setParam("is_idle_hungry", true);
    setParam("is_walk_hungry", false);
    return;
  }
  setParam("is_idle_hungry", false);
  setParam("is_walk", false);
  // standStill runs on every frame without input, so the flag limits the zeroing to the first one;
  // otherwise the wait would never reach kWaveAfterSeconds.
  if (!isCheckIdleToLong) {
    isCheckIdleToLong = true;
    count_time_wait = 0.0f;
  }
  if (!isCheckShowTimeCollap) {
    isCheckShowTimeCollap = true;
    count_time_wait_collap = 0.0f;
  }
}

// ---------------------------------------------------------------- touches, every physics step

void CharacterScript::fixedUpdate() {
  if (is_Replication) return;
  if (isOpenTab() || _status == STATUS::OLYMPIC_REWARD) return;
  // At these four stations auto-training replaces the finger: one tap per physics step, and
  // touches are not read. In any other status the step goes on as usual.
  if (common::is_autoClick) {
    switch (_status) {
      case STATUS::BOXING: tap_boxing_speed(); return;
      case STATUS::RUNNING: tap_running(); return;
      case STATUS::SWAT: tap_speed_swat(); return;
      case STATUS::LIFT: tap_speed_lifting(); return;
      default: break;
    }
  }
  if (is_join_baseball) {
    gym::pendingCall("baseball throw touch");
    return;
  }
  readTouches();
}

void CharacterScript::readTouches() {
  if (start_count_jump) count_jump += time().deltaTime;
  const gr::Input& input = engine().input();
  // Touches are not told apart by finger: whichever ends first closes the tap being timed.
  for (const gr::Touch& t : input.touches()) {
    if (t.phase == gr::TouchPhase::Began)
      beginTouch(t.position);
    else if (gr::isTouchEnd(t.phase) && start_count_jump)
      endTouch();
  }
}

void CharacterScript::beginTouch(glm::vec2 screen) {
  const float screenHeight = engine().input().screenSize().y;
  // Screen y grows upwards, so the subtraction gives the distance from the top. On a screen 1080
  // high, (100, 950) is 130 from the top and ignored, while (100, 850) is 230 away and counts.
  if (screen.x <= kCornerWidth && screenHeight - screen.y <= kCornerHeight) return;
  // The floating joystick re-anchors under the finger by itself (it reads the same touch).
  if (!start_count_jump && _status == STATUS::WAIT && !is_stop_move) {
    start_count_jump = true;
    count_jump = 0.0f;
  }
}

void CharacterScript::endTouch() {
  // A release after 0.12 s jumps, one after 0.3 s only ends the timing. After a jump
  // start_count_jump stays true, which keeps beginTouch from timing a new tap, until endOfJump or
  // a later release past the limit clears it.
  if (count_jump <= kJumpTapSeconds) {
    jump();
    return;
  }
  start_count_jump = false;
}

// Relies on the clip's event calling endOfJump: until then is_jump holds back the walk and idle
// parameters.
void CharacterScript::jump() {
  is_jump = true;
  setParam("is_idle", false);
  setParam("is_idle_hungry", false);
  setTrigger("is_jump");
}

void CharacterScript::endOfJump() {
  start_count_jump = false;
  is_jump = false;
  // Hunger is read at landing, so a change during the jump picks the right idle.
  setParam(hungry() ? "is_idle_hungry" : "is_idle", true);
}
