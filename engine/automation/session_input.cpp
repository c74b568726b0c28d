// Session: input injection and walking the player character.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/automation/context.h"
#include "engine/automation/protocol_json.h"
#include "engine/automation/session.h"
#include "engine/automation/walk_path.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/virtual_joystick.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"

namespace gr::automation {
namespace {

constexpr float kArriveDistance = 0.3f;  // metres, on the ground plane (a target without a zone)
constexpr float kZoneMargin = 0.05f;     // a frame of walking, or of the zone's own walk inward
constexpr float kFar = 1e9f;
constexpr float kCornerReached = 0.2f;      // a path corner this close is passed
constexpr float kRepathSeconds = 0.5f;      // the path is recomputed this often (the world moves)
constexpr float kSlowDownDistance = 1.0f;   // full stick until this close, then less (no overshoot)
constexpr int kMaxWalkSeconds = 24 * 3600;  // a walk across the gym takes seconds; a day is plenty

TouchPhase phaseOf(const std::string& name) {
  if (name == "down") return TouchPhase::Began;
  if (name == "move") return TouchPhase::Moved;
  if (name == "up") return TouchPhase::Ended;
  if (name == "cancel") return TouchPhase::Canceled;
  throw CommandError("\"phase\" must be down, move, up or cancel, got '" + name + "'");
}

// Far off any screen, yet well inside a float: a touch is a point a finger could be at.
constexpr double kMaxPoint = 100000.0;
constexpr std::int64_t kMaxFinger = 1000;

float pointCoordinate(const Json& cmd, const char* field) {
  const double v = requireNumber(cmd, field);
  if (!(std::abs(v) <= kMaxPoint))
    throw CommandError(std::string("\"") + field + "\" must be within 100000 reference pixels of the origin");
  return static_cast<float>(v);
}

// "finger" names the touch; before it existed "id" did, so a numeric "id" still does (an "id"
// of another type is only the echo).
int fingerOf(const Json& cmd) {
  const char* field = "finger";
  std::optional<std::int64_t> finger = optionalInt(cmd, "finger");
  if (!finger && cmd.contains("id") && cmd["id"].is_number()) {
    field = "id";
    finger = optionalInt(cmd, "id");
  }
  const std::int64_t f = finger.value_or(1);
  if (f < 0 || f > kMaxFinger)
    throw CommandError(std::string("\"") + field + "\" must be 0 (the mouse) to " + std::to_string(kMaxFinger));
  return static_cast<int>(f);
}

float groundDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The scene's joystick: the one on "joymove", else the first found.
VirtualJoystick* findJoystick(const Scene& scene) {
  std::vector<VirtualJoystick*> all;
  for (const Node* root : scene.roots()) root->getComponentsInChildren<VirtualJoystick>(all, true);
  for (VirtualJoystick* j : all)
    if (j->node().name() == "joymove") return j;
  return all.empty() ? nullptr : all.front();
}

VirtualJoystick& requireJoystick(const Scene& scene) {
  VirtualJoystick* j = findJoystick(scene);
  if (!j) throw CommandError("no VirtualJoystick in scene '" + scene.name() + "'");
  return *j;
}

// The joystick on the node with this id, found again each frame: a scene load frees the one a
// command started with.
VirtualJoystick* joystickOn(const Scene& scene, uint64_t nodeId) {
  std::vector<VirtualJoystick*> all;
  for (const Node* root : scene.roots()) root->getComponentsInChildren<VirtualJoystick>(all, true);
  for (VirtualJoystick* j : all)
    if (j->node().id() == nodeId) return j;
  return nullptr;
}

void releaseJoystick(const Scene& scene, uint64_t nodeId) {
  if (VirtualJoystick* j = joystickOn(scene, nodeId)) j->clearOverride();
}

// How far the character reaches into a zone on the ground: its capsule's radius (a character
// without a controller reaches with its centre only).
float reachOf(const Node& body) {
  const auto* capsule = body.getComponent<CharacterController>();
  return capsule ? capsule->worldRadius() : 0.0f;
}

// The ground distance from `p` to the nearest of the target's trigger shapes that spans `p`'s
// height (up to a character's height above it); nullopt when the target has no trigger. A
// trigger switched off counts too: a zone switches its own off when it takes the character, and
// a walk to a zone that is off must not stop short of it either.
std::optional<float> zoneDistance(const Node& target, const glm::vec3& p) {
  constexpr float kHeight = 2.0f;
  std::vector<Collider*> colliders;
  target.getComponentsInChildren<Collider>(colliders, false);
  std::optional<float> nearest;
  for (const Collider* c : colliders) {
    if (!c->isTrigger()) continue;
    const glm::vec3 q = c->closestPoint(p);
    const float d = q.y - p.y <= kHeight && p.y - q.y <= 0.01f ? groundDistance(p, q) : kFar;
    nearest = std::min(nearest.value_or(kFar), d);
  }
  return nearest;
}

// Standing in the zone: the capsule is well inside the trigger's edge (half its radius deep),
// so the physics has surely reported the overlap; a bare centre must be inside.
bool standsIn(float zone, float reach) { return zone <= std::max(reach * 0.5f, 0.01f); }

}  // namespace

void Session::touch(const Json& cmd, Json&) {
  const TouchPhase phase = phaseOf(requireString(cmd, "phase"));
  const glm::vec2 reference(pointCoordinate(cmd, "x"), pointCoordinate(cmd, "y"));
  const int finger = fingerOf(cmd);
  const glm::vec2 screen = engine_.ui().referenceToScreen(reference);
  engine_.input().injectTouch(finger, phase, screen.x, screen.y);
}

void Session::key(const Json& cmd, Json&) {
  const std::string name = requireString(cmd, "key");
  const Key key = keyFromName(name);
  if (key == Key::Unknown) throw CommandError("unknown key '" + name + "' (names as W, Space, Escape, Up, F1)");
  engine_.input().injectKey(key, requireBool(cmd, "down"));
}

void Session::joystick(const Json& cmd, Json&) {
  const double x = requireNumber(cmd, "x");
  const double y = requireNumber(cmd, "y");
  if (std::abs(x) > 1.0 || std::abs(y) > 1.0) throw CommandError("\"x\" and \"y\" must be in [-1, 1]");
  requireJoystick(engine_.scene()).setOverride({static_cast<float>(x), static_cast<float>(y)});
}

void Session::walkTo(const Json& cmd, Json& answer) {
  const std::string name = requireString(cmd, "node");
  const double timeout = optionalNumber(cmd, "timeout").value_or(30.0);
  if (!(timeout >= 0.0 && timeout <= kMaxWalkSeconds)) {
    throw CommandError("\"timeout\" must be 0 to " + std::to_string(kMaxWalkSeconds) + " seconds");
  }
  Scene& scene = engine_.scene();
  const auto player = [this] { return ctx_.player ? ctx_.player() : nullptr; };
  if (!player()) throw CommandError("no player character in scene '" + scene.name() + "'");
  Node* target = scene.findByName(name);
  if (!target) throw CommandError("no node named '" + name + "' in scene '" + scene.name() + "'");
  // Ids, never pointers, cross a frame: what the frame frees is then missed, not touched.
  const uint64_t stickId = requireJoystick(scene).node().id();
  const uint64_t targetId = target->id();
  std::vector<glm::vec3> path;
  size_t corner = 0;
  double elapsed = 0.0, sincePath = kRepathSeconds;
  std::int64_t frames = 0;
  std::string outcome = "timeout";
  while (true) {
    Node* body = player();
    target = scene.findByName(name);
    if (!body || !target || target->id() != targetId) {
      outcome = !body ? "no_character" : "target_gone";
      break;
    }
    const glm::vec3 at = body->position();
    const glm::vec3 goal = target->position();
    // With a zone, arriving is standing in it, as close as the walk can say the zone takes the
    // character: near its node is not enough when the zone is smaller than kArriveDistance.
    const std::optional<float> zone = zoneDistance(*target, at);
    const float reach = reachOf(*body);
    if (zone ? standsIn(*zone, reach) : groundDistance(at, goal) <= kArriveDistance) {
      outcome = "arrived";
      break;
    }
    // The capsule overlaps the zone now: the frame just run may have been the one it entered.
    const bool touchingTarget = zone && *zone < reach + kZoneMargin;
    VirtualJoystick* stick = joystickOn(scene, stickId);
    if (!stick) {
      throw CommandError("walk_to stopped after " + std::to_string(frames) + " frames: the joystick is gone (scene '" +
                         scene.name() + "')");
    }
    if ((ctx_.joystickBlocked && ctx_.joystickBlocked()) || !stick->isActiveAndEnabled()) {
      // The target's own zone taking the joystick as the character stepped in is an arrival
      // (the zone may have walked the character on to its anchor since); any other is not.
      outcome = touchingTarget ? "arrived" : "blocked";
      break;
    }
    if (elapsed + 1e-9 >= timeout) break;
    if (sincePath >= kRepathSeconds || corner >= path.size()) {
      path = walkPath(engine_, at, goal);
      corner = 0;
      sincePath = 0.0;
    }
    while (corner + 1 < path.size() && groundDistance(at, path[corner]) < kCornerReached) ++corner;
    const glm::vec3 next = corner < path.size() ? path[corner] : goal;
    glm::vec2 dir(next.x - at.x, next.z - at.z);
    if (glm::length(dir) > 1e-6f) dir = glm::normalize(dir);
    const float strength = std::clamp(groundDistance(at, goal) / kSlowDownDistance, 0.35f, 1.0f);
    float jx = dir.x, jy = dir.y;
    if (ctx_.joystickFromWorld) ctx_.joystickFromWorld(dir.x, dir.y, jx, jy);
    stick->setOverride(glm::vec2(jx, jy) * strength);
    stick = nullptr;
    try {
      frame();
    } catch (...) {
      releaseJoystick(scene, stickId);
      throw;
    }
    ++frames;
    elapsed += dt_;
    sincePath += dt_;
  }
  releaseJoystick(scene, stickId);
  answer["arrived"] = outcome == "arrived";
  answer["outcome"] = outcome;
  answer["seconds"] = elapsed;
  answer["frames"] = frames;
  answer["time"] = engine_.time().time;
}

}  // namespace gr::automation
