#pragma once
// NavMesh: a Recast/Detour navigation mesh baked from triangles, and path queries on it.
// - Walkable: faces whose slope is at most maxSlope with agentHeight of free room above;
//   an agent of agentRadius keeps that far from walls and from obstacle boxes.
// - calculatePath maps both ends onto the mesh (within 2 m across, 4 m up or down). A goal
//   that cannot be reached gives a Partial path to the nearest reachable point; an end that
//   maps to no polygon gives Invalid and no corners.
// - Corners start at the (mapped) start and end at the (mapped) goal: a straight path has 2.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

namespace gr {

enum class PathStatus { Complete, Partial, Invalid };

struct NavBuildSettings {
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float maxClimb = 0.35f;  // ledge height an agent walks up
  float maxSlope = 45.0f;  // degrees
  float cellSize = 0.1f;   // grows by itself for very large scenes
  float cellHeight = 0.05f;
};

// An oriented box that is cut out of the walkable area (world space).
struct NavObstacleBox {
  glm::vec3 center{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 halfExtents{0.5f};
};

struct NavBuildInput {
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;  // triangles; cross(v1 - v0, v2 - v0) points to the walkable side
  std::vector<NavObstacleBox> obstacles;
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Replaces the mesh. False (logged, mesh left empty) when there is nothing walkable.
  bool build(const NavBuildInput& input, const NavBuildSettings& settings = {});
  bool valid() const;
  const NavBuildSettings& settings() const { return settings_; }
  int polygonCount() const;

  PathStatus calculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const;
  // The nearest point of the mesh within maxDistance of `point`.
  bool samplePosition(const glm::vec3& point, float maxDistance, glm::vec3& out) const;
  // Sum of the straight segments between consecutive corners.
  static float pathLength(const std::vector<glm::vec3>& corners);

 private:
  struct Detour;
  std::unique_ptr<Detour> detour_;
  NavBuildSettings settings_;
};

}  // namespace gr
