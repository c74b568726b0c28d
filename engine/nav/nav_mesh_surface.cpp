/*
 * Gathers collider triangles and obstacle boxes from the scene or one subtree and bakes them into
 * a NavMesh. The bake is lazy: find() reaches the first surface, whose navMesh() calls rebuild()
 * when the mesh is missing or marked dirty, and otherwise returns the shared one.
 */
#include "engine/nav/nav_mesh_surface.h"

#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/json_fields.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace gr {

namespace {

// Moving bodies, triggers and characters stay out because the bake is a snapshot and would freeze
// them in place.
bool bakes(const Collider& c) {
  return c.enabled() && !c.isTrigger() && !dynamic_cast<const CharacterController*>(&c) && !c.attachedRigidBody() &&
         !c.node().getComponent<NavMeshObstacle>();
}

void collect(Node& root, NavBuildInput& in) {
  std::vector<Collider*> colliders;
  root.getComponentsInChildren<Collider>(colliders);
  for (Collider* c : colliders)
    if (bakes(*c)) c->appendTriangles(in.vertices, in.indices);
  std::vector<NavMeshObstacle*> obstacles;
  root.getComponentsInChildren<NavMeshObstacle>(obstacles);
  for (NavMeshObstacle* o : obstacles)
    if (auto box = o->worldBox()) in.obstacles.push_back(*box);
}

}  // namespace

std::shared_ptr<NavMesh> NavMeshSurface::navMesh() {
  if (dirty_ || !mesh_) rebuild();
  return mesh_;
}

bool NavMeshSurface::rebuild() {
  // Cleared before the bake, and the mesh is stored even when the bake fails, so a scene with
  // nothing walkable is not baked again on each request.
  dirty_ = false;
  NavBuildInput in;
  if (childrenOnly) {
    collect(node(), in);
  } else {
    for (Node* root : node().scene().roots()) collect(*root, in);
  }
  // A fresh mesh object: agents holding the old one notice it expired and ask again.
  auto mesh = std::make_shared<NavMesh>();
  const bool ok = mesh->build(in, settings);
  mesh_ = std::move(mesh);
  return ok;
}

// Searches root by root and stops at the first surface, even if its mesh turns out invalid.
std::shared_ptr<NavMesh> NavMeshSurface::find(Scene& scene) {
  for (Node* root : scene.roots()) {
    if (auto* s = root->getComponentInChildren<NavMeshSurface>()) return s->navMesh();
  }
  return nullptr;
}

void NavMeshSurface::deserialize(const nlohmann::json& data) {
  fields::read(data, "agentRadius", settings.agentRadius);
  fields::read(data, "agentHeight", settings.agentHeight);
  fields::read(data, "maxClimb", settings.maxClimb);
  fields::read(data, "maxSlope", settings.maxSlope);
  fields::read(data, "cellSize", settings.cellSize);
  fields::read(data, "cellHeight", settings.cellHeight);
  fields::read(data, "childrenOnly", childrenOnly);
}

}  // namespace gr
