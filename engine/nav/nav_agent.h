#pragma once
// NavAgent: walks its node along navmesh paths, as the common engine's navigation agent does.
// - setDestination plans at once (pathPending() is therefore never true after it returns);
//   update() moves the node along the corners at `speed`, accelerating at `acceleration`,
//   braking before the end when `autoBraking`, turning its yaw at `angularSpeed` deg/s.
// - With a CharacterController on the node the agent moves through it (walls still block).
// - corners() is the remaining path: [current position, next corners..., end];
//   remainingDistance() is its length. On arrival (within stoppingDistance, or exactly at the
//   end when that is 0) the agent stops and, at 0, stands exactly on the end: remaining 0.
// - Disabling the agent drops its path (as the common engine does); stop()/resume() keep it.
// - The mesh is the scene's NavMeshSurface (NavMeshSurface::find) unless setNavMesh was called.
// Scene fields: "speed", "acceleration", "angularSpeed", "stoppingDistance", "baseOffset",
// "autoBraking", "updatePosition", "updateRotation".
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/nav/nav_mesh.h"
#include "engine/scene/behaviour.h"

namespace gr {

class NavAgent : public Behaviour {
 public:
  float speed = 3.5f;
  float acceleration = 8.0f;
  float angularSpeed = 120.0f;
  float stoppingDistance = 0.0f;
  float baseOffset = 0.0f;  // node height above the navmesh
  bool autoBraking = true;
  bool updatePosition = true;
  bool updateRotation = true;

  // False (and no path) when there is no navmesh or an end is off it.
  bool setDestination(const glm::vec3& target);
  const glm::vec3& destination() const { return destination_; }
  bool hasPath() const { return hasPath_; }
  bool pathPending() const { return false; }
  PathStatus pathStatus() const { return status_; }
  const std::vector<glm::vec3>& corners() const { return corners_; }
  float remainingDistance() const;
  const glm::vec3& velocity() const { return velocity_; }
  bool isStopped() const { return stopped_; }
  void setStopped(bool stopped);
  void stop() { setStopped(true); }
  void resume() { setStopped(false); }
  void resetPath();
  // Puts the node on the nearest navmesh point (within 2 m) and drops the path.
  bool warp(const glm::vec3& position);
  // A path from where the agent stands, without moving it (floor guides, previews).
  PathStatus calculatePath(const glm::vec3& target, std::vector<glm::vec3>& corners);
  bool isOnNavMesh();

  // Uses this mesh instead of the scene's surface (tools and tests); nullptr goes back.
  void setNavMesh(std::shared_ptr<NavMesh> mesh);
  std::shared_ptr<NavMesh> navMesh();

  void update() override;
  void onDisable() override;
  void deserialize(const nlohmann::json& data) override;

 private:
  glm::vec3 agentPosition() const;
  void place(const glm::vec3& from, const glm::vec3& to);
  void turnTowards(const glm::vec3& direction, float dt);

  std::shared_ptr<NavMesh> pinned_;
  std::weak_ptr<NavMesh> found_;
  std::vector<glm::vec3> corners_;
  glm::vec3 destination_{0.0f};
  glm::vec3 velocity_{0.0f};
  PathStatus status_ = PathStatus::Invalid;
  bool hasPath_ = false;
  bool stopped_ = false;
  bool warnedNoMesh_ = false;
};

}  // namespace gr
