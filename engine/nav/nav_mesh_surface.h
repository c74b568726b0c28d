#pragma once
// NavMeshSurface: put one on a scene's floor node; it bakes the scene's navmesh.
// - Baked geometry: every enabled, solid, static collider (no RigidBody on or above its node,
//   no CharacterController, not a trigger) of active nodes in the whole scene, or only below
//   this node with `childrenOnly`. Nodes with a NavMeshObstacle are cut out instead.
// - Baked lazily on first use (an agent's first path) and again after rebuild() / markDirty();
//   moving static geometry later does not change the mesh by itself.
// - Agents find the first active surface of their scene (NavMeshSurface::find).
// Scene fields: "agentRadius", "agentHeight", "maxClimb", "maxSlope", "cellSize", "cellHeight",
// "childrenOnly".
#include <memory>

#include "engine/nav/nav_mesh.h"
#include "engine/scene/component.h"

namespace gr {

class Scene;

class NavMeshSurface : public Component {
 public:
  NavBuildSettings settings;
  bool childrenOnly = false;

  // The baked mesh (baked now if needed); a failed bake gives an empty, invalid mesh.
  std::shared_ptr<NavMesh> navMesh();
  // Bakes now; false when nothing walkable was found.
  bool rebuild();
  void markDirty() { dirty_ = true; }

  // The mesh of the scene's first active surface, or nullptr when it has none.
  static std::shared_ptr<NavMesh> find(Scene& scene);

  void deserialize(const nlohmann::json& data) override;

 private:
  std::shared_ptr<NavMesh> mesh_;
  bool dirty_ = true;
};

}  // namespace gr
