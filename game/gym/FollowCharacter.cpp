/*
 * Turns the character's status into a camera goal each frame, tweens the node toward it when it
 * changes, and then corrects the resulting pose. goalFor() either fills in a goal or declines and
 * leaves the camera to the activity, and chase() starts the tweens. The two clearance steps then
 * write the node directly, scenery first, because the HUD step measures from the position the
 * scenery step leaves. Between frames the class remembers the goal being chased and the points and
 * poses of the last clearance check.
 */
#include "game/gym/FollowCharacter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/humanoid_visual.h"
#include "engine/render/rig/body_shape.h"
#include "engine/tween/tweens.h"
#include "game/gym/CharacterScript.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

// Compares each component against a tolerance of 0.0001. The caller keeps the old goal while this
// holds, so slow drift adds up until it counts: two steps of 0.00006 make 0.00012 and start a new
// tween.
bool same(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-4f))); }

}  // namespace

void FollowCharacter::lateUpdate() {
  CharacterScript* c = CharacterScript::Instance();
  if (!c) return;
  Goal goal;
  if (!goalFor(*c, goal)) {
    hasLast_ = false;  // the activity places the camera; following starts afresh afterwards
  } else if (!hasLast_ || !same(goal.position, last_.position) || !same(goal.euler, last_.euler)) {
    chase(goal);
    last_ = goal;
    hasLast_ = true;
  }
  if (!clearancesApply(*c)) return;
  // Nothing moved since the last check (a standing character under a settled camera): the
  // corrections made then still hold.
  std::vector<glm::vec3> key = topPointsOf(*c);
  // The top points come first because their number varies: one without a humanoid visual, three
  // with it. The camera's position and angles go last, so they can be found from the end.
  key.push_back(c->node().position());
  key.push_back(c->node().eulerAngles());
  key.push_back(node().position());
  key.push_back(node().eulerAngles());
  if (key == clearedFor_) return;
  keepClearOfScenery(*c);
  keepClearOfHud(*c);
  // Stores the corrected camera pose in place of the one read above. Next frame starts from the
  // corrected pose, so with the old one in the key a camera that had been corrected would not
  // match and the check would run again.
  key[key.size() - 2] = node().position();
  key[key.size() - 1] = node().eulerAngles();
  clearedFor_ = std::move(key);
}

// Fills `goal` and returns true, or returns false with `goal` untouched. The order of the tests
// matters: the race, its reward and the baseball throw come before the is_stop_move test, so their
// framing holds for a stopped character too.
bool FollowCharacter::goalFor(CharacterScript& c, Goal& goal) {
  const glm::vec3 t = c.node().position();
  const STATUS s = c._status;
  if (common::isTutorial && common::stepTutorial >= 1 && common::stepTutorial <= 3) {
    static const glm::vec3 at[3] = {{-2.38f, 1.6f, -0.68f}, {2.0f, 1.6f, -0.68f}, {2.0f, 1.6f, 6.68f}};
    static const glm::vec3 turn[3] = {{16.0f, 0.0f, 0.0f}, {16.0f, 0.0f, 0.0f}, {16.0f, -30.0f, 0.0f}};
    goal.position = at[common::stepTutorial - 1];
    goal.euler = turn[common::stepTutorial - 1];
    return true;
  }
  if (s == STATUS::VIEWGIRL) return false;  // turning toward a girl comes with the dating controllers
  if (s == STATUS::VIEWTALK) {
    // A small turn away as the talk choices open, once.
    gr::tween::kill(node());
    gr::tween::rotate(node(), node().eulerAngles() - glm::vec3(0.0f, 5.0f, 0.0f), 0.5f);
    // Leaving VIEWTALK is what limits the turn to one. If the status stayed, each frame would kill
    // the tween and aim another 5 degrees away from the current angle.
    c._status = STATUS::CHOOSE_TALKING;
    return false;
  }
  if (s == STATUS::OLYMPIC_REWARD) {
    goal = {{-1.4f, 1.01f, 9.38f}, {14.4f, -135.0f, 0.0f}, 0.5f};
    return true;
  }
  if (s == STATUS::OLYMPIC_SWIM || s == STATUS::OLYMPIC_SWIMMING || s == STATUS::OLYMPIC_SWIMMING_BACK) {
    goal = {{t.x + 1.2f, 1.79f, t.z - 1.77f}, {25.0f, -35.0f, 0.0f}, kFollowSeconds};
    return true;
  }
  if (c.is_join_baseball) {
    goal = {{t.x, 1.25f, t.z - 1.5f}, {15.0f, 0.0f, 0.0f}, kFollowSeconds};
    return true;
  }
  if (c.is_stop_move && s != STATUS::PLAY_MINIGAME && s != STATUS::GOTO_SWIM) return false;
  // Only the hammer framing follows the character's height; otherwise the camera stays at 1.25
  // when the character goes up or down.
  if (s == STATUS::DAME_HAMMER)
    goal.position = {t.x, t.y + 1.0f, t.z - 1.8f};
  else
    goal.position = {t.x, 1.25f, t.z - 1.8f};
  goal.euler = {25.0f, 0.0f, 0.0f};
  return true;
}

void FollowCharacter::chase(const Goal& goal) {
  gr::tween::kill(node());
  gr::tween::move(node(), goal.position, goal.seconds);
  gr::tween::rotate(node(), goal.euler, goal.seconds);
}

// ---------------------------------------------------------------- clearances

bool FollowCharacter::clearancesApply(const CharacterScript& c) {
  // Uses the same step range as goalFor(): those framings are fixed, and a correction would move
  // them. Change both together.
  if (common::isTutorial && common::stepTutorial >= 1 && common::stepTutorial <= 3) return false;
  // A list of what is allowed: a new status gets no clearance checks until it is added here.
  switch (c._status) {
    case STATUS::WAIT:
    case STATUS::SWIMMING_POOL:
    case STATUS::BOXING:
    case STATUS::RUNNING:
    case STATUS::SWAT:
    case STATUS::LIFT:
    case STATUS::RUNNING_SPEED:
    case STATUS::SWAT_SPEED:
    case STATUS::LIFTING_SPEED:
    case STATUS::BOXING_SPEED:
    case STATUS::BOXING_THREE:
    case STATUS::RUNNING_THREE:
    case STATUS::SWAT_THREE:
    case STATUS::LIFT_THREE: return true;
    default: return false;
  }
}

namespace {

const gr::HumanoidVisual* visualOf(const CharacterScript& c) {
  gr::Node* skin = c.skin();
  return skin ? skin->getComponent<gr::HumanoidVisual>() : nullptr;
}

// The standing pose of a build (computed once per build).
const gr::JointMatrices& restJoints(int build) {
  static std::array<gr::JointMatrices, 6> joints{};
  static std::array<bool, 6> made{};
  // An out-of-range build uses the nearest valid one, so 7 reads entry 5 and -1 reads entry 0.
  const size_t b = static_cast<size_t>(std::clamp(build, 0, 5));
  if (!made[b]) {
    gr::makeSkeleton(gr::bodyShape(static_cast<int>(b))).computeModel(gr::Pose{}, joints[b]);
    made[b] = true;
  }
  return joints[b];
}

}  // namespace

glm::vec3 FollowCharacter::focusOf(const CharacterScript& c) {
  const gr::HumanoidVisual* v = visualOf(c);
  if (!v) return c.node().position() + glm::vec3(0.0f, 0.5f, 0.0f);
  // Column 3 of the joint matrix is its translation. The rest pose is used, so the point does not
  // bob with the animation.
  return glm::vec3(v->node().worldMatrix() * restJoints(v->build)[gr::jointIndex(gr::Joint::Head)][3]);
}

glm::vec3 FollowCharacter::headTopOf(const CharacterScript& c) {
  const gr::HumanoidVisual* v = visualOf(c);
  if (!v) return c.node().position() + glm::vec3(0.0f, 0.6f, 0.0f);
  // Standing upright: the highest the loops take the head (squats only go down), so the
  // camera settles once instead of pumping with every repetition.
  const glm::mat4 top = restJoints(v->build)[gr::jointIndex(gr::Joint::Head)] *
                        gr::HumanoidVisual::attachmentLocal(gr::Attach::Hat, v->build);
  return glm::vec3(v->node().worldMatrix() * top[3]);
}

std::vector<glm::vec3> FollowCharacter::topPointsOf(const CharacterScript& c) {
  std::vector<glm::vec3> out{headTopOf(c)};
  if (const gr::HumanoidVisual* v = visualOf(c))
    for (gr::Attach hand : {gr::Attach::HoldL, gr::Attach::HoldR})  // a dumbbell pressed overhead
      out.push_back(glm::vec3(v->attachmentWorld(hand)[3]) + glm::vec3(0.0f, kHeldReach, 0.0f));
  return out;
}

float FollowCharacter::clearDistance(const CharacterScript& c, const glm::vec3& from, const glm::vec3& to,
                                     float radius) {
  const glm::vec3 d = to - from;
  const float length = glm::length(d);
  if (length < 1e-4f) return length;
  gr::PhysicsWorld& physics = engine().physics();
  gr::QueryFilter solid;
  // The casts start inside or close to the character, whose own collider would otherwise block
  // them.
  solid.ignore = &c.node();
  gr::QueryFilter blockers;
  blockers.ignore = &c.node();
  blockers.hitTriggers = true;
  blockers.layerMask = 1u << kBlockerLayer;
  float clear = length;
  gr::RaycastHit hit;
  // Two casts, because triggers count only on the blocker layer while solids use the default
  // filter. The nearer hit wins.
  for (const gr::QueryFilter* f : {&solid, &blockers})
    if (radius > 0.0f ? physics.sphereCast(from, radius, d, length, hit, *f)
                      : physics.raycast(from, d, length, hit, *f))
      clear = std::min(clear, hit.distance);
  return clear;
}

void FollowCharacter::keepClearOfScenery(const CharacterScript& c) {
  const glm::vec3 focus = focusOf(c);
  const glm::vec3 at = node().position();
  const float length = glm::length(at - focus);
  if (length < 1e-4f) return;
  // The whole figure in view: the lines to the head and to the feet, the tighter one counts.
  float share = clearDistance(c, focus, at, kClearRadius) / length;
  // Raised off the ground so that the ray does not start in the floor.
  const glm::vec3 feet = c.node().position() + glm::vec3(0.0f, kClearRadius, 0.0f);
  if (const float toFeet = glm::length(at - feet); toFeet > 1e-4f)
    share = std::min(share, clearDistance(c, feet, at, 0.0f) / toFeet);
  if (share >= 1.0f) return;
  const float keep = std::max(share * length - kClearMargin, std::min(kMinDistance, length));
  node().setPosition(focus + (at - focus) / length * keep);
}

void FollowCharacter::keepClearOfHud(const CharacterScript& c) {
  const auto* camera = node().getComponent<gr::Camera>();
  if (!camera) return;
  // The highest the character may reach, as the tangent of its angle above the view axis.
  const float limit = (1.0f - 2.0f * kHudTop) * std::tan(glm::radians(camera->fov * 0.5f));
  const glm::vec3 forward = node().forward();
  float ahead = 0.0f, above = 0.0f;
  for (const glm::vec3& p : topPointsOf(c)) {
    const glm::vec3 d = p - node().position();
    const float a = glm::dot(d, forward), u = glm::dot(d, node().up());
    // Picks the steepest point as seen from the camera, not the highest in the world, and skips
    // points behind it.
    if (a > 1e-3f && (ahead <= 0.0f || u / a > above / ahead)) {
      ahead = a;
      above = u;
    }
  }
  if (ahead <= 1e-3f || above <= limit * ahead) return;
  // Backing away by s keeps the framing: above / (ahead + s) = limit.
  const float back = above / limit - ahead;
  // With a field of view of 60 degrees, limit is 0.58 * tan(30) = 0.335. A point 1.8 ahead and 0.8
  // above then needs a step back of 0.8 / 0.335 - 1.8, about 0.59.
  const glm::vec3 target = node().position() - forward * back;
  const glm::vec3 focus = focusOf(c);
  if (clearDistance(c, focus, target, kClearRadius) >= glm::length(target - focus)) {
    node().setPosition(target);
    return;
  }
  // No room behind: look up until the head is under the row.
  const float tooHigh = std::atan2(above, ahead) - std::atan(limit);
  // Pitch grows downward, so subtracting looks up. For the same point the angles are about 24.0
  // and 18.5 degrees, which turns a pitch of 25 into about 19.5.
  const glm::vec3 e = node().eulerAngles();
  node().setEulerAngles({e.x - glm::degrees(tooHigh), e.y, e.z});
}
