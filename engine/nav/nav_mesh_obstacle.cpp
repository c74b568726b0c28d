/*
 * Turns an obstacle's node-space box, or that of its node's BoxCollider, into the oriented world
 * box that the bake cuts out.
 */
#include "engine/nav/nav_mesh_obstacle.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/json_fields.h"
#include "engine/scene/node.h"

namespace gr {

std::optional<NavObstacleBox> NavMeshObstacle::worldBox() const {
  glm::vec3 c = center, s = size;
  // A zero size takes both centre and size from the collider, so the obstacle's own centre is
  // ignored.
  if (s == glm::vec3(0.0f)) {
    const auto* box = node().getComponent<BoxCollider>();
    if (!box) return std::nullopt;
    c = box->center();
    s = box->size();
  }
  const Node& n = node();
  const glm::vec3 scale = n.lossyScale();
  NavObstacleBox out;
  out.rotation = n.rotation();
  out.center = n.position() + out.rotation * (c * scale);
  // abs keeps the extents positive under a mirrored scale.
  out.halfExtents = glm::abs(s * scale) * 0.5f;
  return out;
}

void NavMeshObstacle::deserialize(const nlohmann::json& data) {
  fields::read(data, "center", center);
  fields::read(data, "size", size);
}

}  // namespace gr
