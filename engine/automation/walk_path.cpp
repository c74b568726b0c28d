#include "engine/automation/walk_path.h"

#include "engine/engine.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_surface.h"

namespace gr::automation {

std::vector<glm::vec3> walkPath(Engine& engine, const glm::vec3& from, const glm::vec3& to) {
  const std::shared_ptr<NavMesh> mesh = NavMeshSurface::find(engine.scene());
  std::vector<glm::vec3> corners;
  if (!mesh || !mesh->valid() || mesh->calculatePath(from, to, corners) == PathStatus::Invalid || corners.empty()) {
    return {to};
  }
  // The first corner is the start itself; the last may be the nearest reachable point only,
  // so the target follows (the character then walks straight at it, as a player would try).
  corners.erase(corners.begin());
  corners.push_back(to);
  return corners;
}

}  // namespace gr::automation
