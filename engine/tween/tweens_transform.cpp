// Builders for node transforms, value counters, sequences and kill by target.
#include <cmath>
#include <memory>

#include "engine/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

namespace gr::tween {

namespace {

// Tweens one component of the position. The setter reads the whole vector afresh at each step and
// changes just its own component, so tweens on X and Y can run side by side without undoing each
// other. `tween::to` is qualified because the parameter `to` hides the function.
Tween axis(Node& node, int axis, float to, float duration, bool local) {
  Node* n = &node;
  if (local)
    return tween::to(
        node, [n, axis] { return n->localPosition()[axis]; },
        [n, axis](float v) {
          glm::vec3 p = n->localPosition();
          p[axis] = v;
          n->setLocalPosition(p);
        },
        to, duration);
  return tween::to(
      node, [n, axis] { return n->position()[axis]; },
      [n, axis](float v) {
        glm::vec3 p = n->position();
        p[axis] = v;
        n->setPosition(p);
      },
      to, duration);
}

// Same read, change, write scheme as axis(), for the local scale.
Tween scaleAxis(Node& node, int axis, float to, float duration) {
  Node* n = &node;
  return tween::to(
      node, [n, axis] { return n->localScale()[axis]; },
      [n, axis](float v) {
        glm::vec3 s = n->localScale();
        s[axis] = v;
        n->setLocalScale(s);
      },
      to, duration);
}

// Brings an angle into [-180, 180). fmod keeps the sign of its input, hence the correction: 270
// becomes 90, then -90; -190 becomes -10, then 350, then 170. Exactly 180 comes out as -180.
float wrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  return (a < 0.0f ? a + 360.0f : a) - 180.0f;
}

// Of the two euler triples of one rotation, the one nearer `goal`, so blending towards it
// does not tumble through the other axes.
glm::vec3 nearestEuler(const glm::vec3& e, const glm::vec3& goal) {
  const glm::vec3 a(wrapDegrees(e.x), wrapDegrees(e.y), wrapDegrees(e.z));
  // Example: for e = (180, 60, 180) and goal (0, 120, 0), `a` is (-180, 60, -180) at distance 420,
  // while `b` is (0, 120, 0) at distance 0 and wins.
  const glm::vec3 b(wrapDegrees(e.x + 180.0f), wrapDegrees(180.0f - e.y), wrapDegrees(e.z + 180.0f));
  const auto distance = [&](const glm::vec3& c) {
    // Plain differences, not wrapped ones, because the goal may lie beyond a full turn. A tie
    // keeps `a`.
    const glm::vec3 d = glm::abs(c - goal);
    return d.x + d.y + d.z;
  };
  return distance(a) <= distance(b) ? a : b;
}

struct Turn {
  glm::quat from{1, 0, 0, 0};
  glm::quat to{1, 0, 0, 0};
};

// Turns along a single arc between two quaternions, with both ends fixed when the tween starts.
Tween slerpTurn(Node& node, const glm::quat& end, float duration, bool local) {
  Node* n = &node;
  auto turn = std::make_shared<Turn>();
  const glm::quat goal = end;
  auto begin = [n, turn, goal, local](bool relative) {
    turn->from = local ? n->localRotation() : n->rotation();
    // A relative goal is multiplied on the right, so it turns about the node's own axes. Since q
    // and -q are the same rotation, a negative dot below means the long way: a 270 degree goal
    // from identity gives about -0.707 and is negated into 90 degrees the other way. A half turn
    // has a dot near 0, and the small margin keeps rounding from flipping it.
    turn->to = relative ? turn->from * goal : goal;
    // The short way round; a half turn goes the way its angles say.
    if (glm::dot(turn->from, turn->to) < -1e-5f) turn->to = -turn->to;
  };
  // The end writes the stored target itself; earlier steps are normalized so the node gets a unit
  // quaternion.
  auto apply = [n, turn, local](float p) {
    // glm::mix, not slerp: slerp would pick its own way round.
    const glm::quat q = p >= 1.0f ? turn->to : glm::normalize(glm::mix(turn->from, turn->to, p));
    if (local)
      n->setLocalRotation(q);
    else
      n->setRotation(q);
  };
  TweenManager& manager = node.scene().engine().tweens();
  Tween t = manager.makeProgress(node, duration, begin, apply);
  t.ease(manager.defaultEase());
  return t;
}

// Blends the angles as numbers, so whole turns survive: from 0 to 720 about Y spins twice. The
// start triple is picked by nearestEuler when the getter runs.
Tween eulerTurn(Node& node, const glm::vec3& degrees, float duration, bool local) {
  Node* n = &node;
  const glm::vec3 goal = degrees;
  return tween::to(
      node, [n, goal, local] { return nearestEuler(local ? n->localEulerAngles() : n->eulerAngles(), goal); },
      [n, local](const glm::vec3& e) {
        if (local)
          n->setLocalEulerAngles(e);
        else
          n->setEulerAngles(e);
      },
      degrees, duration);
}

}  // namespace

Tween value(TweenOwner owner, float from, float to, float duration, std::function<void(float)> onValue) {
  // The float travels in the x of a vec4, with one component in use. No getter is needed because
  // the start value is passed as the last argument.
  return owner.manager->makeValue(
      owner, 1, nullptr,
      [fn = std::move(onValue)](const glm::vec4& v) {
        if (fn) fn(v.x);
      },
      glm::vec4(to, 0, 0, 0), duration, glm::vec4(from, 0, 0, 0));
}

Sequence sequence(TweenOwner owner) { return owner.manager->makeSequence(owner); }

Tween move(Node& node, const glm::vec3& to, float duration) {
  Node* n = &node;
  return tween::to(
      node, [n] { return n->position(); }, [n](const glm::vec3& p) { n->setPosition(p); }, to, duration);
}

Tween moveLocal(Node& node, const glm::vec3& to, float duration) {
  Node* n = &node;
  return tween::to(
      node, [n] { return n->localPosition(); }, [n](const glm::vec3& p) { n->setLocalPosition(p); }, to, duration);
}

Tween moveX(Node& node, float to, float duration) { return axis(node, 0, to, duration, false); }
Tween moveY(Node& node, float to, float duration) { return axis(node, 1, to, duration, false); }
Tween moveZ(Node& node, float to, float duration) { return axis(node, 2, to, duration, false); }
Tween moveLocalX(Node& node, float to, float duration) { return axis(node, 0, to, duration, true); }
Tween moveLocalY(Node& node, float to, float duration) { return axis(node, 1, to, duration, true); }
Tween moveLocalZ(Node& node, float to, float duration) { return axis(node, 2, to, duration, true); }

// FastBeyond360 keeps the angles as given. Other modes go through a quaternion, which forgets full
// turns: 450 degrees about Y ends as a 90 degree turn.
Tween rotate(Node& node, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
  if (mode == RotateMode::FastBeyond360) return eulerTurn(node, eulerDegrees, duration, false);
  return slerpTurn(node, glm::quat(glm::radians(eulerDegrees)), duration, false);
}

// Same choice of route as rotate(), relative to the parent.
Tween rotateLocal(Node& node, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
  if (mode == RotateMode::FastBeyond360) return eulerTurn(node, eulerDegrees, duration, true);
  return slerpTurn(node, glm::quat(glm::radians(eulerDegrees)), duration, true);
}

Tween rotate(Node& node, const glm::quat& to, float duration) { return slerpTurn(node, to, duration, false); }
Tween rotateLocal(Node& node, const glm::quat& to, float duration) { return slerpTurn(node, to, duration, true); }

Tween scale(Node& node, const glm::vec3& to, float duration) {
  Node* n = &node;
  return tween::to(
      node, [n] { return n->localScale(); }, [n](const glm::vec3& s) { n->setLocalScale(s); }, to, duration);
}

Tween scale(Node& node, float uniform, float duration) { return scale(node, glm::vec3(uniform), duration); }
Tween scaleX(Node& node, float to, float duration) { return scaleAxis(node, 0, to, duration); }
Tween scaleY(Node& node, float to, float duration) { return scaleAxis(node, 1, to, duration); }
Tween scaleZ(Node& node, float to, float duration) { return scaleAxis(node, 2, to, duration); }

// Tweens are looked up by the target's address, reached through its scene, so the node must still
// belong to one.
int kill(Node& target, bool complete) { return target.scene().engine().tweens().kill(&target, complete); }
int kill(Component& target, bool complete) { return target.engine().tweens().kill(&target, complete); }
int killById(Engine& engine, std::string_view id, bool complete) { return engine.tweens().killById(id, complete); }
bool isTweening(Node& target) { return target.scene().engine().tweens().isTweening(&target); }
bool isTweening(Component& target) { return target.engine().tweens().isTweening(&target); }

}  // namespace gr::tween
