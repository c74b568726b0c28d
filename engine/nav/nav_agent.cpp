/*
 * Plans a path to a target and walks the node along it frame by frame. setDestination fills the
 * corner list from the navmesh; update() then re-anchors the first corner at the agent, picks a
 * speed, consumes corners, and passes the new point to place() and the heading to turnTowards().
 * Corners lie at foot height, so node positions are shifted by baseOffset on the way in and out.
 */
#include "engine/nav/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/json_fields.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace gr {

namespace {
constexpr float kArriveEpsilon = 1e-4f;
}  // namespace

// A pinned mesh wins, then the cached one, then a search of the scene. The cache is weak, so the
// agent does not keep a mesh alive, and the search repeats on every call while none is found; only
// the error is limited to once per agent.
std::shared_ptr<NavMesh> NavAgent::navMesh() {
  if (pinned_) return pinned_;
  if (auto m = found_.lock()) return m;
  auto m = NavMeshSurface::find(scene());
  found_ = m;
  if (!m && !warnedNoMesh_) {
    warnedNoMesh_ = true;
    log::error("nav", "Failed to find navmesh for agent '" + node().path() + "': scene '" + scene().name() +
                          "' has no active NavMeshSurface");
  }
  return m;
}

void NavAgent::setNavMesh(std::shared_ptr<NavMesh> mesh) { pinned_ = std::move(mesh); }

glm::vec3 NavAgent::agentPosition() const { return node().position() - glm::vec3(0, baseOffset, 0); }

bool NavAgent::setDestination(const glm::vec3& target) {
  destination_ = target;
  std::vector<glm::vec3> path;
  const PathStatus st = calculatePath(target, path);
  if (st == PathStatus::Invalid) {
    resetPath();
    // resetPath() does not touch status_, so the failure is recorded here; destination_ keeps the
    // rejected target.
    status_ = PathStatus::Invalid;
    return false;
  }
  corners_ = std::move(path);
  // The planner's first corner is the start mapped onto the mesh, so the real position replaces
  // it. A status other than Invalid guarantees there is a corner to replace.
  corners_.front() = agentPosition();
  status_ = st;
  hasPath_ = true;
  return true;
}

PathStatus NavAgent::calculatePath(const glm::vec3& target, std::vector<glm::vec3>& out) {
  out.clear();
  auto mesh = navMesh();
  if (!mesh) return PathStatus::Invalid;
  return mesh->calculatePath(agentPosition(), target, out);
}

float NavAgent::remainingDistance() const { return hasPath_ ? NavMesh::pathLength(corners_) : 0.0f; }

void NavAgent::setStopped(bool stopped) {
  stopped_ = stopped;
  if (stopped) velocity_ = glm::vec3(0.0f);
}

void NavAgent::resetPath() {
  corners_.clear();
  hasPath_ = false;
  velocity_ = glm::vec3(0.0f);
}

bool NavAgent::warp(const glm::vec3& position) {
  resetPath();
  glm::vec3 onMesh = position;
  auto mesh = navMesh();
  const bool ok = mesh && mesh->samplePosition(position, 2.0f, onMesh);
  // The node moves even when no mesh point is found: it then lands on the raw position.
  node().setPosition((ok ? onMesh : position) + glm::vec3(0, baseOffset, 0));
  return ok;
}

bool NavAgent::isOnNavMesh() {
  auto mesh = navMesh();
  glm::vec3 p;
  return mesh && mesh->samplePosition(agentPosition(), 0.5f, p);
}

void NavAgent::onDisable() { resetPath(); }

void NavAgent::place(const glm::vec3& from, const glm::vec3& to) {
  if (!updatePosition) return;
  if (auto* cc = node().getComponent<CharacterController>(); cc && cc->enabled()) {
    // Across only, pressed to the ground: the controller itself climbs steps and slopes.
    const glm::vec3 d = to - from;
    // A positive y would count as a jump in move(), so climbs are flattened: a rise of 0.3 is sent
    // as -0.01, a drop of 0.2 as -0.21.
    cc->move({d.x, std::min(d.y, 0.0f) - 0.01f, d.z});
    return;
  }
  node().setPosition(to + glm::vec3(0, baseOffset, 0));
}

void NavAgent::turnTowards(const glm::vec3& dir, float dt) {
  if (!updateRotation || (std::abs(dir.x) < 1e-6f && std::abs(dir.z) < 1e-6f)) return;
  const glm::vec3 f = node().forward();
  const float current = std::atan2(f.x, f.z);
  const float wanted = std::atan2(dir.x, dir.z);
  // Takes the short way round: from 170 to -170 degrees the raw difference is -340, which becomes
  // 20.
  float delta = std::remainder(wanted - current, 2.0f * 3.14159265f);
  const float maxTurn = glm::radians(angularSpeed) * dt;
  delta = std::clamp(delta, -maxTurn, maxTurn);
  node().setRotation(glm::angleAxis(current + delta, glm::vec3(0, 1, 0)));
}

void NavAgent::update() {
  const float dt = time().deltaTime;
  if (!hasPath_ || corners_.empty()) return;
  const glm::vec3 pos = agentPosition();
  corners_.front() = pos;
  if (stopped_ || dt <= 0.0f) {
    velocity_ = glm::vec3(0.0f);
    return;
  }
  const float remaining = remainingDistance();
  const float stopAt = std::max(stoppingDistance, 0.0f);
  if (remaining <= std::max(stopAt, kArriveEpsilon)) {
    velocity_ = glm::vec3(0.0f);
    if (stopAt <= 0.0f && remaining > 0.0f) {
      place(pos, corners_.back());
      corners_ = {corners_.back(), corners_.back()};
    }
    return;
  }
  // Speed: accelerate towards `speed`, braking so the stop lands on the end.
  float target = speed;
  // sqrt(2 * a * s) is the highest speed that can still stop within s: at acceleration 8, 0.25 m
  // left allows 2 m/s. The arrival check above keeps the distance under the root positive.
  if (autoBraking) target = std::min(target, std::sqrt(2.0f * acceleration * (remaining - stopAt)));
  float current = glm::length(velocity_);
  current =
      current < target ? std::min(target, current + acceleration * dt) : std::max(target, current - acceleration * dt);
  float travel = std::min(current * dt, remaining - stopAt);
  // Walk along the corners, dropping those passed.
  glm::vec3 p = pos;
  glm::vec3 heading(0.0f);
  // One frame may pass several corners: a travel of 0.5 with the next corner 0.2 away leaves 0.3
  // for the leg after it. The end corner is not erased, so two corners remain.
  while (travel > 0.0f && corners_.size() >= 2) {
    const glm::vec3 next = corners_[1];
    const float d = glm::distance(p, next);
    // Coinciding corners give no direction, so the previous heading stands.
    if (d > 1e-6f) heading = (next - p) / d;
    if (travel < d) {
      p += heading * travel;
      break;
    }
    p = next;
    travel -= d;
    if (corners_.size() > 2)
      corners_.erase(corners_.begin() + 1);
    else
      break;
  }
  const bool atEnd = glm::distance(p, corners_.back()) <= kArriveEpsilon && stopAt <= 0.0f;
  if (atEnd) p = corners_.back();
  place(pos, p);
  corners_.front() = atEnd ? corners_.back() : agentPosition();
  velocity_ = heading * current;
  if (atEnd) velocity_ = glm::vec3(0.0f);
  turnTowards(heading, dt);
}

void NavAgent::deserialize(const nlohmann::json& data) {
  fields::read(data, "speed", speed);
  fields::read(data, "acceleration", acceleration);
  fields::read(data, "angularSpeed", angularSpeed);
  fields::read(data, "stoppingDistance", stoppingDistance);
  fields::read(data, "baseOffset", baseOffset);
  fields::read(data, "autoBraking", autoBraking);
  fields::read(data, "updatePosition", updatePosition);
  fields::read(data, "updateRotation", updateRotation);
}

}  // namespace gr
