// Builders whose shape is their own: punches, shakes, jumps and paths. Each is a progress
// tween (0 -> 1) that captures the target when it starts and places it at every step.
#include <algorithm>
#include <cmath>
#include <glm/gtx/norm.hpp>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

namespace gr::tween {

namespace {

constexpr float kPi = 3.14159265358979f;

enum class Channel { Position, Rotation, Scale };

// The local transform a punch or shake starts from. Each step is computed from this snapshot and
// not from the node's current value, so offsets never pile up from one frame to the next.
struct Origin {
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1.0f};
};

void capture(const Node& n, Origin& o) {
  o.position = n.localPosition();
  o.rotation = n.localRotation();
  o.scale = n.localScale();
}

// Writes one channel as an absolute value: origin plus offset. With `atRest` the captured value
// itself is written, so the node ends exactly where it began, with no rounding left over. A
// rotation offset is in degrees and is multiplied on the right, so it turns about the node's own
// axes.
void place(Node& n, Channel channel, const Origin& o, const glm::vec3& offset, bool atRest) {
  switch (channel) {
    case Channel::Position: n.setLocalPosition(atRest ? o.position : o.position + offset); break;
    case Channel::Rotation:
      n.setLocalRotation(atRest ? o.rotation : o.rotation * glm::quat(glm::radians(offset)));
      break;
    case Channel::Scale: n.setLocalScale(atRest ? o.scale : o.scale + offset); break;
  }
}

TweenManager& managerOf(Node& node) { return node.scene().engine().tweens(); }

// -- punch

Tween punch(Node& node, Channel channel, const glm::vec3& kick, float duration, int vibrato, float elasticity) {
  Node* n = &node;
  // Shared because `begin` fills it and `apply` reads it, and the two closures are stored
  // separately. The node is held as a raw pointer, so neither may run once it is gone.
  auto origin = std::make_shared<Origin>();
  // Counts half-waves, not full cycles: a vibrato of 4 gives two swings along the kick and two
  // back. Zero or negative values still give one swing.
  const float swings = static_cast<float>(std::max(1, vibrato));
  const float back = std::clamp(elasticity, 0.0f, 1.0f);
  auto begin = [n, origin](bool) { capture(*n, *origin); };
  auto apply = [n, origin, channel, kick, swings, back](float p) {
    p = std::clamp(p, 0.0f, 1.0f);
    // Half-waves that shrink to nothing; the swings back are scaled by the elasticity.
    float wave = std::sin(kPi * swings * p);
    if (wave < 0.0f) wave *= back;
    // The envelope 1 - p shrinks each swing. With 4 swings and elasticity 0.5, p = 0.125 gives
    // sine 1 and 0.875 of the kick; p = 0.375 gives sine -1, halved and times 0.625, so -0.3125 of
    // it. Elasticity 0 flattens the back swings to nothing.
    place(*n, channel, *origin, kick * (wave * (1.0f - p)), p <= 0.0f || p >= 1.0f);
  };
  return managerOf(node).makeProgress(node, duration, begin, apply);
}

// -- shake

glm::vec3 randomUnit(Random& r) {
  // An even draw of height and of angle spreads directions evenly over the sphere, without
  // bunching at the poles. The max keeps rounding from handing sqrt a negative number.
  const float z = r.range(-1.0f, 1.0f);
  const float phi = r.range(0.0f, 2.0f * kPi);
  const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {s * std::cos(phi), s * std::sin(phi), z};
}

// Straight back from the last jolt, turned by up to `randomness` degrees about a random axis.
glm::vec3 nextDirection(Random& r, const glm::vec3& previous, float randomness) {
  const glm::vec3 back = -previous;
  // A cross product with `back` is perpendicular to it, so the turn below moves the direction by
  // the full angle. It vanishes when the random vector is parallel to `back`; the Y axis stands
  // in, and if `back` is itself vertical, the X axis does.
  glm::vec3 axis = glm::cross(back, randomUnit(r));
  if (glm::length2(axis) < 1e-8f) axis = glm::cross(back, glm::vec3(0, 1, 0));
  if (glm::length2(axis) < 1e-8f) axis = glm::vec3(1, 0, 0);
  const float angle = glm::radians(r.range(-randomness, randomness));
  return glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * back);
}

struct Shake {
  Origin origin;
  std::vector<glm::vec3> offsets;  // one per jolt; the first and last are zero
};

Tween shake(Node& node, Channel channel, float duration, const glm::vec3& strength, int vibrato, float randomness,
            bool fadeOut) {
  Node* n = &node;
  Random* random = &node.scene().engine().random();
  auto state = std::make_shared<Shake>();
  // Vibrato is jolts per second here: 10 over 0.5 seconds gives 5 segments and 4 moving offsets
  // between the two zero ends. The minimum of 2 guarantees at least one offset that can move the
  // node.
  const int jolts = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * duration)));
  const float spread = std::clamp(randomness, 0.0f, 180.0f);
  // The jolts are drawn when the tween starts, not when it is built, and a repeated start replaces
  // them with a new set.
  auto begin = [n, state, random, jolts, strength, spread, fadeOut](bool) {
    capture(*n, state->origin);
    state->offsets.assign(static_cast<size_t>(jolts) + 1, glm::vec3(0.0f));
    glm::vec3 direction = randomUnit(*random);
    for (int k = 1; k < jolts; ++k) {
      // Linear fade by jolt index: with 5 jolts the amplitudes are 0.8, 0.6, 0.4 and 0.2.
      const float amplitude = fadeOut ? 1.0f - float(k) / float(jolts) : 1.0f;
      // Strength scales per axis, so a zero component keeps that axis still. `direction` itself
      // stays a unit vector, which the next turn relies on.
      state->offsets[k] = direction * strength * amplitude;
      direction = nextDirection(*random, direction, spread);
    }
  };
  auto apply = [n, state, channel](float p) {
    p = std::clamp(p, 0.0f, 1.0f);
    const auto& w = state->offsets;
    const int segments = static_cast<int>(w.size()) - 1;
    if (segments < 1) return;
    const float f = p * float(segments);
    // The cap matters at p = 1, where f equals `segments` and w[i + 1] would run past the end; i
    // stays on the last segment and u becomes 1. With 5 segments, p = 0.5 gives f = 2.5, halfway
    // between offsets 2 and 3.
    const int i = std::min(segments - 1, static_cast<int>(f));
    const float u = f - float(i);
    place(*n, channel, state->origin, w[i] + (w[i + 1] - w[i]) * u, p >= 1.0f);
  };
  return managerOf(node).makeProgress(node, duration, begin, apply);
}

// -- jump

struct Leap {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
};

Tween leap(Node& node, const glm::vec3& to, float power, int jumps, float duration, bool local) {
  Node* n = &node;
  auto leap = std::make_shared<Leap>();
  const glm::vec3 goal = to;
  const float count = static_cast<float>(std::max(1, jumps));
  // The start is read when the tween begins, so earlier movement of the node is respected. A
  // relative jump treats the goal as a distance from that start.
  auto begin = [n, leap, goal, local](bool relative) {
    leap->from = local ? n->localPosition() : n->position();
    leap->to = relative ? leap->from + goal : goal;
  };
  auto apply = [n, leap, power, count, local](float p) {
    glm::vec3 at = p == 1.0f ? leap->to : leap->from + (leap->to - leap->from) * p;
    const float f = p * count;
    // The fraction of the current jump. With 2 jumps, p = 0.25 gives 0.5, the top of the first; p
    // = 0.5 gives 0, touching down between them. At p = 1 it is 0 again, so the node lands on `to`
    // without added height.
    const float inJump = f - std::floor(f);
    at.y += 4.0f * power * inJump * (1.0f - inJump);  // a parabola peaking at `power`
    if (local)
      n->setLocalPosition(at);
    else
      n->setPosition(at);
  };
  return managerOf(node).makeProgress(node, duration, begin, apply);
}

// -- path

struct Route {
  TweenPath path;
};

void orient(Node& n, const TweenPath& path, float p, const PathOptions& options, bool local) {
  // The floor keeps the two samples apart even when lookAhead is zero or negative.
  const float step = std::max(1e-4f, options.lookAhead);
  const glm::vec3 here = path.at(p);
  glm::vec3 direction = path.at(std::min(1.0f, p + step)) - here;
  // At the end of the path the forward sample is clamped onto `here`, so the heading comes from
  // the stretch just behind. If that is empty too, the rotation is left as it was.
  if (glm::length2(direction) < 1e-12f) direction = here - path.at(std::max(0.0f, p - step));
  if (glm::length2(direction) < 1e-12f) return;
  direction = glm::normalize(direction);
  if (std::abs(glm::dot(direction, glm::normalize(options.up))) > 0.9999f) return;  // no heading when going straight up
  // The left-handed form points the node's +Z axis along the direction of travel.
  const glm::quat facing = glm::quatLookAtLH(direction, options.up);
  if (local)
    n.setLocalRotation(facing);
  else
    n.setRotation(facing);
}

Tween route(Node& node, std::vector<glm::vec3> points, float duration, PathType type, const PathOptions& options,
            bool local) {
  TweenManager& manager = managerOf(node);
  // The warning does not stop the build: a tween is still returned, and its route is made from the
  // start position alone.
  if (points.empty()) log::warning("tween", "Failed to start path on '" + node.path() + "': the path has no points");
  Node* n = &node;
  auto state = std::make_shared<Route>();
  auto begin = [n, state, points = std::move(points), type, options, local](bool) {
    std::vector<glm::vec3> all;
    all.reserve(points.size() + 1);
    // The node's position at the start becomes the first point, so callers list only the places to
    // go to. This is why the path is built here and not in route() itself. The points are copied
    // out of the closure, which leaves them intact for another start.
    all.push_back(local ? n->localPosition() : n->position());
    all.insert(all.end(), points.begin(), points.end());
    state->path = TweenPath(std::move(all), type, options.resolution);
  };
  auto apply = [n, state, options, local](float p) {
    if (state->path.points().size() < 2) return;
    p = std::clamp(p, 0.0f, 1.0f);
    const glm::vec3 at = state->path.at(p);
    if (local)
      n->setLocalPosition(at);
    else
      n->setPosition(at);
    if (options.orientToPath) orient(*n, state->path, p, options, local);
  };
  Tween t = manager.makeProgress(node, duration, std::move(begin), std::move(apply));
  // Set explicitly, unlike in punch, shake and leap, which return the progress tween as it comes.
  t.ease(manager.defaultEase());
  return t;
}

}  // namespace

Tween punchPosition(Node& node, const glm::vec3& kick, float duration, int vibrato, float elasticity) {
  return punch(node, Channel::Position, kick, duration, vibrato, elasticity);
}
// The kick is in degrees per axis.
Tween punchRotation(Node& node, const glm::vec3& kick, float duration, int vibrato, float elasticity) {
  return punch(node, Channel::Rotation, kick, duration, vibrato, elasticity);
}
Tween punchScale(Node& node, const glm::vec3& kick, float duration, int vibrato, float elasticity) {
  return punch(node, Channel::Scale, kick, duration, vibrato, elasticity);
}

// A single strength applies equally to the three axes; the vector overload sets them apart.
Tween shakePosition(Node& node, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return shake(node, Channel::Position, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween shakePosition(Node& node, float duration, const glm::vec3& strength, int vibrato, float randomness,
                    bool fadeOut) {
  return shake(node, Channel::Position, duration, strength, vibrato, randomness, fadeOut);
}
Tween shakeRotation(Node& node, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return shake(node, Channel::Rotation, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween shakeRotation(Node& node, float duration, const glm::vec3& strength, int vibrato, float randomness,
                    bool fadeOut) {
  return shake(node, Channel::Rotation, duration, strength, vibrato, randomness, fadeOut);
}
Tween shakeScale(Node& node, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return shake(node, Channel::Scale, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween shakeScale(Node& node, float duration, const glm::vec3& strength, int vibrato, float randomness, bool fadeOut) {
  return shake(node, Channel::Scale, duration, strength, vibrato, randomness, fadeOut);
}

// `to` is a world position; jumpLocal reads and writes the position relative to the parent.
Tween jump(Node& node, const glm::vec3& to, float jumpPower, int numJumps, float duration) {
  return leap(node, to, jumpPower, numJumps, duration, false);
}
Tween jumpLocal(Node& node, const glm::vec3& to, float jumpPower, int numJumps, float duration) {
  return leap(node, to, jumpPower, numJumps, duration, true);
}

Tween path(Node& node, std::vector<glm::vec3> points, float duration, PathType type, PathOptions options) {
  return route(node, std::move(points), duration, type, options, false);
}
Tween pathLocal(Node& node, std::vector<glm::vec3> points, float duration, PathType type, PathOptions options) {
  return route(node, std::move(points), duration, type, options, true);
}

}  // namespace gr::tween
