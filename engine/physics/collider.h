#pragma once
// Collider: a solid or trigger shape that follows its node's world transform.
// - In the physics world while attached, enabled and its node is active; leaving (disable,
//   deactivation, destroy) forgets its trigger/contact pairs WITHOUT onTriggerExit, as the
//   common engine does; coming back re-enters whatever it overlaps.
// - Shape fields go through setters: a change rebuilds the Bullet shape before the next step
//   or query. Node moves are picked up at each step (and at each query).
// - A collider on a node with a RigidBody is part of that body (unless it is a trigger); a
//   collider below a RigidBody node, or next to a CharacterController, moves kinematically with
//   its node. Everything else is static.
// - Triggers fire against colliders that have a body or a character controller (and vice versa);
//   static-vs-static pairs are never reported. Collisions need a dynamic (not kinematic) body on
//   one side, as in the common engine: a character against the floor reports none.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/scene/component.h"

class btCollisionShape;

namespace gr {

class PhysicsWorld;
class RigidBody;
struct ColliderRecord;

class Collider : public Component {
 public:
  ~Collider() override;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  // Offset of the shape in the node's local space (scaled with the node).
  const glm::vec3& center() const { return center_; }
  void setCenter(const glm::vec3& center);
  // 0..31; QueryFilter::layerMask tests 1 << layer.
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer & 31; }

  // The RigidBody on this node or the nearest ancestor, if any.
  RigidBody* attachedRigidBody() const;
  // True while the collider takes part in the simulation.
  bool inWorld() const;
  // The point of this collider nearest to `worldPoint` (the point itself when inside).
  virtual glm::vec3 closestPoint(const glm::vec3& worldPoint) const;
  // World-space triangles of the shape (navmesh baking, debug drawing). Curved shapes are
  // approximated by a few facets.
  virtual void appendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const = 0;

  // -- Component hooks
  void onAttach() override;
  void onDetach() override;
  void onActiveChanged(bool active) override;
  void deserialize(const nlohmann::json& data) override;

  // Internal: the world builds Bullet shapes with the node's world scale baked in.
  virtual std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale) const = 0;
  ColliderRecord* record() const { return record_; }

 protected:
  // Tells the world the shape changed.
  void shapeChanged();
  // Node-space -> world transform of the shape's origin (center applied).
  glm::mat4 shapeToWorld() const;
  PhysicsWorld* world() const { return world_; }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  ColliderRecord* record_ = nullptr;
  bool enabled_ = true;
  bool trigger_ = false;
  glm::vec3 center_{0.0f};
  int layer_ = 0;
};

}  // namespace gr
