#pragma once
// NavMeshObstacle: a box cut out of the walkable area when the scene's navmesh is baked
// (agents keep their radius from it). It does not move with its node after the bake: call
// NavMeshSurface::rebuild() after moving one.
// - A zero size uses the node's BoxCollider (centre and size) when there is one.
// - Its node's colliders are not baked as walkable geometry.
// Scene fields: "center" [x,y,z], "size" [x,y,z] (node space, scaled with the node).
#include <glm/glm.hpp>
#include <optional>

#include "engine/nav/nav_mesh.h"
#include "engine/scene/component.h"

namespace gr {

class NavMeshObstacle : public Component {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};

  // The box in world space; none when the size is zero and there is no BoxCollider.
  std::optional<NavObstacleBox> worldBox() const;
  void deserialize(const nlohmann::json& data) override;
};

}  // namespace gr
