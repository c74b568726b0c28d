// CharacterScript: body build by level, skate, station poses, the punch loop and effects.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/humanoid_visual.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "game/boosts/ItemSkate.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EquipmentHolder.h"
#include "game/gym/PendingCall.h"
#include "game/gym/Sound_Manager.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

// Accepts null, so callers can pass optional effect nodes unchecked. The node is activated before
// its particles play; hiding just deactivates it.
void showAndPlay(gr::Node* n, bool show) {
  if (!n) return;
  n->setActive(show);
  if (!show) return;
  if (auto* particles = n->getComponent<gr::ParticleSystem>()) particles->play();
}

// The skin's figure takes its pose from the body's animator (the skin is a child of it).
void followAnimator(gr::HumanoidVisual& visual, gr::Animator* animator) {
  // The pose source keeps this raw pointer, so the animator must outlive the visual's use of it.
  if (!animator) return;
  // One shared buffer lives as long as the pose source, so sampling needs no new vector for each
  // pose.
  auto sampled = std::make_shared<std::vector<gr::JointRotation>>();
  visual.poseSource = [animator, sampled](gr::Pose& pose) {
    glm::vec3 root{0.0f};
    animator->samplePose(*sampled, &root);
    // Reset comes before apply, so a joint without a sampled rotation does not keep its previous
    // one.
    pose.reset();
    pose.apply(*sampled);
    pose.hipsOffset = root;
  };
}

// Copies appearance alone. The build and the pose source are left out because changeCharator sets
// them for the new model.
void copyLook(const gr::HumanoidVisual& from, gr::HumanoidVisual& to) {
  to.skin = from.skin;
  to.hair = from.hair;
  to.hairStyle = from.hairStyle;
  to.shirt = from.shirt;
  to.pants = from.pants;
  to.shoes = from.shoes;
}

// The flags changeCharator clears. They cover what runningMachine, LiftingWeight (0 to 3) and
// tap_swat set; a new station flag belongs here too, or it would survive a body change.
const char* const kStationPoses[] = {"is_run",    "is_lift_0", "is_lift_1", "is_lift_2",
                                     "is_lift_3", "is_swat_1", "is_swat_2", "is_swat_3"};

}  // namespace

// ---------------------------------------------------------------- animation sets and skate

void CharacterScript::SetAnimations(const std::string& animationSet) {
  if (animator_) animator_->setAnimationSet(animationSet);
}

void CharacterScript::SetAniSkate(int value) {
  // An index outside the list keeps the current set: with one set loaded, value 1 changes nothing.
  if (value < 0 || value >= static_cast<int>(OverrideController.size())) return;
  SetAnimations(OverrideController[static_cast<size_t>(value)]);
}

float CharacterScript::GetTimeAnimation(const std::string& nameClip) const {
  // Without an animator the length is 0, so a caller that waits for the clip has no clip time to
  // wait.
  return animator_ ? animator_->clipLength(nameClip) : 0.0f;
}

void CharacterScript::checkStatusUseSkate() {
  if (common::is_use_skate) {
    SetAniSkate(1);
    // The body is raised slightly to stand on the board; hideSkateWhenTrainning puts it back to
    // zero.
    if (body_) body_->setLocalPosition({0.0f, 0.0125f, 0.0f});
    if (skateHolder_) {
      skateHolder_->setActive(true);
      const auto& boards = skateHolder_->children();
      // The upper end is exclusive: three boards give 0, 1 or 2. With no boards, -1 matches none
      // and avoids drawing from an empty range.
      const int pick = boards.empty() ? -1 : engine().random().range(0, static_cast<int>(boards.size()));
      for (size_t i = 0; i < boards.size(); ++i) boards[i]->setActive(static_cast<int>(i) == pick);
    }
    return;
  }
  hideSkateWhenTrainning();
}

void CharacterScript::use_skete(bool isUsed) {
  // Stored first, because checkStatusUseSkate reads the flag to choose between showing and hiding.
  common::is_use_skate = isUsed;
  checkStatusUseSkate();
}

void CharacterScript::hideSkateWhenTrainning() {
  // Leaves common::is_use_skate alone, so a later checkStatusUseSkate can bring the skate back
  // after training.
  SetAniSkate(0);
  if (body_) body_->setLocalPosition(glm::vec3(0.0f));
  if (skateHolder_) skateHolder_->setActive(false);
}

void CharacterScript::calculatorPosEnableItemSkate() {
  if (ItemSkate::Instant)
    ItemSkate::Instant->place(node().position());
  else
    gr::log::error("gym", "Failed to place the skate pickup: the map has no ItemSkate");
}

// ---------------------------------------------------------------- body by level

int CharacterScript::bodyIndexForLevel(int level) {
  // Each bound is the last level of its build: 2 gives 0, 4 gives 1, 7 gives 2, 11 gives 3, 17
  // gives 4, and 18 or more gives 5.
  if (level < 3) return 0;
  if (level <= 4) return 1;
  if (level <= 7) return 2;
  if (level <= 11) return 3;
  if (level <= 17) return 4;
  return 5;
}

// A copy keeps its index in its own member, so changing its body does not overwrite the player's
// shared record.
int CharacterScript::recordedBodyIndex() const { return is_Replication ? save_avatar : common::save_avatar; }

// A destroyed node counts as no skin, so callers need just a null check.
gr::Node* CharacterScript::skin() const { return currentSkin_ && !currentSkin_->destroyed() ? currentSkin_ : nullptr; }

EquipmentHolder* CharacterScript::equipment() const {
  // The holder sits on the skin and is replaced with it, so fetch it again after a body change.
  gr::Node* s = skin();
  return s ? s->getComponent<EquipmentHolder>() : nullptr;
}

void CharacterScript::changeCharator() {
  if (!body_) return;
  if (common::save_current_level < 3) {
    // Below 3 the scene's own model stays; it takes its pose from the body's animator too.
    if (gr::Node* s = skin())
      if (auto* v = s->getComponent<gr::HumanoidVisual>(); v && !v->poseSource) followAnimator(*v, animator_);
    return;
  }
  const int index = bodyIndexForLevel(common::save_current_level);
  // Rotation, scale and look are read before the children are destroyed, since the old skin is
  // among them. Without an old skin the defaults are no turn and a scale of 1.
  gr::Node* old = skin();
  const glm::quat oldRotation = old ? old->localRotation() : glm::quat(1, 0, 0, 0);
  const glm::vec3 oldScale = old ? old->localScale() : glm::vec3(1.0f);
  gr::HumanoidVisual look;
  if (old)
    if (auto* v = old->getComponent<gr::HumanoidVisual>()) copyLook(*v, look);
  for (gr::Node* child : body_->children()) child->destroy();

  gr::Node& fresh = body_->createChild("Skin_" + std::to_string(index));
  fresh.setLocalScale(oldScale);
  auto& visual = fresh.addComponent<gr::HumanoidVisual>();
  copyLook(look, visual);
  // Levels below 3 returned earlier, so the index here is 1 to 5 and the list must hold at least
  // six entries.
  visual.build = list_pre_charator[static_cast<size_t>(index)];
  followAnimator(visual, animator_);
  fresh.addComponent<EquipmentHolder>();
  // A copy keeps the turn its old model had; the player's new model starts straight.
  fresh.setLocalRotation(is_Replication ? oldRotation : glm::quat(1, 0, 0, 0));
  if (is_Replication)
    save_avatar = index;
  else
    common::save_avatar = index;
  // From here skin() and equipment() answer for the new model.
  currentSkin_ = &fresh;
  // A new skeleton starts from the graph's rest: the station pose is set again afterwards.
  for (const char* pose : kStationPoses) setParam(pose, false);
}

void CharacterScript::showEffectBoomAndChangeBody() {
  // A level gain within one build does nothing: levels 3 and 4 both give 1, while going from 4 to
  // 5 gives 2 and changes the body.
  if (bodyIndexForLevel(common::save_current_level) == recordedBodyIndex()) return;
  // Stays true until hideBoom clears it, which SetAnimationAfterChangeBody schedules.
  isChangeBody = true;
  showAndPlay(effectBoom_, true);
  startRoutine(changeBodyRoutine());
}

gr::Routine CharacterScript::changeBodyRoutine() {
  changeCharator();
  co_await gr::waitUntil([this] { return skin() != nullptr; });
  // The new model carries a new EquipmentHolder, so its items are updated before the station pose
  // is restored.
  if (EquipmentHolder* e = equipment()) e->UpdateItemUse();
  co_await gr::wait(0.1f);
  SetAnimationAfterChangeBody();
}

void CharacterScript::SetAnimationAfterChangeBody() {
  // changeCharator cleared the station flags, so the pose is set again from the status. The
  // normal, speed and third variants of a station share one pose.
  switch (_status) {
    case STATUS::BOXING:
    case STATUS::BOXING_SPEED:
    case STATUS::BOXING_THREE:
      setParam("is_wait_boxing", true);
      resetBody({0.0f, 180.0f, 0.0f});
      if (body_) body_->setLocalPosition(glm::vec3(0.0f));
      // The loop starts 0.1 s after the waiting pose is set; tap_boxing stops any loop left from
      // the old body.
      startRoutine(delayed(0.1f, [this] { tap_boxing(); }));
      break;
    case STATUS::RUNNING:
    case STATUS::RUNNING_SPEED:
    case STATUS::RUNNING_THREE: runningMachine(); break;
    case STATUS::SWAT:
    case STATUS::SWAT_SPEED:
    case STATUS::SWAT_THREE: tap_swat(save_type_swat); break;
    case STATUS::LIFT:
    case STATUS::LIFTING_SPEED:
    case STATUS::LIFT_THREE: LiftingWeight(); break;
    default: break;
  }
  // Outside the switch, so the effect also ends for a status that has no station pose.
  invoke(1.5f, [this] { hideBoom(); });
}

void CharacterScript::hideBoom() {
  // Cleared before the node check, so the change is marked finished even without an effect node.
  isChangeBody = false;
  if (!effectBoom_) return;
  if (auto* particles = effectBoom_->getComponent<gr::ParticleSystem>()) particles->stop();
  effectBoom_->setActive(false);
}

// ---------------------------------------------------------------- station poses

void CharacterScript::LiftingWeight() {
  if (body_) body_->setLocalPosition(glm::vec3(0.0f));
  if (EquipmentHolder* e = equipment()) EquipmentHolder::showPair(e->TaLeft, e->TaRight, true, common::save_item_lift);
  if (body_) body_->setLocalEulerAngles({0.0f, -180.0f, 0.0f});
  // One variant at a time: a flag left from an earlier pick would keep its pose.
  for (int i = 0; i < 4; ++i) setParam("is_lift_" + std::to_string(i), false);
  // Draws 0 to 3; a 2, for example, sets is_lift_2.
  setParam("is_lift_" + std::to_string(engine().random().range(0, 4)), true);
}

void CharacterScript::runningMachine() {
  // Without a body the run flag is not set either, unlike tap_swat, which still sets its flag.
  if (!body_) return;
  body_->setLocalPosition(glm::vec3(0.0f));
  body_->setLocalEulerAngles({0.0f, -180.0f, 0.0f});
  setParam("is_run", true);
}

void CharacterScript::tap_swat(int id) {
  if (body_) {
    body_->setLocalPosition(glm::vec3(0.0f));
    body_->setLocalEulerAngles({0.0f, 180.0f, 0.0f});
  }
  setParam("is_swat_" + std::to_string(id), true);
}

void CharacterScript::tap_boxing() {
  if (body_) body_->setLocalPosition(glm::vec3(0.0f));
  // One loop at a time: a body change restarts it on the new skeleton, and the old one ends.
  if (punchLoop_) stopRoutine(punchLoop_);
  // The handle is kept so that the next call can stop this loop.
  punchLoop_ = startRoutine(punchLoop());
}

gr::Routine CharacterScript::punchLoop() {
  // Ends when the character's routines are stopped (the return from the station) or when a
  // new loop replaces it (tap_boxing).
  while (true) {
    if (body_) body_->setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    // 2 is a kick, 1 a combo and 0 a single punch.
    const int pick = engine().random().range(0, 3);
    float length = 0.0f;
    if (pick == 2) {
      setTrigger("is_kick_" + std::to_string(engine().random().range(0, 4)));
      // The four kick variants all wait for the length of this one clip.
      length = GetTimeAnimation("Kick");
    } else if (pick == 1) {
      setParam("is_punch_combo", true);
      length = GetTimeAnimation("punchcombo");
    } else {
      setParam("is_punch", true);
      length = GetTimeAnimation("punch");
    }
    co_await gr::wait(length);
    // The punch flags stay set until cleared, so they are dropped before the next draw; the kick
    // is a trigger and has no flag here.
    setParam("is_punch_combo", false);
    setParam("is_boxing", false);
    setParam("is_punch", false);
    // Keeps a gap between moves even when the clip length came back as 0.
    co_await gr::wait(0.1f);
  }
}

// ---------------------------------------------------------------- effects

void CharacterScript::showSfxFaster(bool show) {
  if (sfxFaster_) sfxFaster_->setActive(show);
}

void CharacterScript::showSfxSupper() {
  showAndPlay(sfxSupper_, true);
  // Copies show the effect without the sound.
  if (Sound_Manager::Instance && !is_Replication) Sound_Manager::play(Sound_Manager::Instance->clip_power_up);
  gr::Sequence bounce = gr::tween::sequence(node());
  // Four steps of 0.2 s take 0.8 s and leave the node at scale 2, well before the effect is hidden
  // at 1.5 s.
  for (float s : {2.5f, 2.0f, 2.2f, 2.0f}) bounce.append(gr::tween::scale(node(), s, 0.2f));
  invoke(1.5f, [this] { hideSfxSupper(); });
}

void CharacterScript::hideSfxSupper() {
  if (sfxSupper_) sfxSupper_->setActive(false);
}

void CharacterScript::showHideEffectAtHand(bool show) {
  // The hand effects belong to the current model's holder; without one nothing happens.
  if (EquipmentHolder* e = equipment()) {
    showAndPlay(e->EffectLeft, show);
    showAndPlay(e->EffectRight, show);
  }
}

void CharacterScript::showHideEffect20Exp(bool show) { showAndPlay(effect20Exp_, show); }
