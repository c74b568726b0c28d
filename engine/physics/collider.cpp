/*
 * Links a component to the physics world: attaching registers it, detaching or destroying
 * unregisters it, and setters report real changes through shapeChanged. With no world a setter
 * just stores its value.
 */
#include "engine/physics/collider.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/physics/json_fields.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/node.h"

namespace gr {

Collider::~Collider() {
  if (world_) world_->unregisterCollider(*this, true);
}

void Collider::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  shapeChanged();
}

void Collider::setTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  shapeChanged();
}

void Collider::setCenter(const glm::vec3& center) {
  if (center_ == center) return;
  center_ = center;
  shapeChanged();
}

void Collider::shapeChanged() {
  if (world_) world_->colliderChanged(*this);
}

RigidBody* Collider::attachedRigidBody() const {
  for (const Node* n = &node(); n; n = n->parent())
    if (auto* rb = n->getComponent<RigidBody>()) return rb;
  return nullptr;
}

bool Collider::inWorld() const {
  if (!world_) return false;
  world_->syncTransforms();
  return record_ && record_->inWorld;
}

glm::mat4 Collider::shapeToWorld() const {
  const Node& n = node();
  const glm::quat rot = n.rotation();
  // The centre is scaled, then rotated: (1, 0, 0) under scale 2 shifts the origin 2 units along
  // the node's X. The matrix itself holds no scale, so callers must scale shape points first.
  const glm::vec3 origin = n.position() + rot * (center_ * n.lossyScale());
  return glm::translate(glm::mat4(1.0f), origin) * glm::mat4_cast(rot);
}

glm::vec3 Collider::closestPoint(const glm::vec3& worldPoint) const {
  // Generic: the nearest vertex of the shape's facets (shapes override with exact answers).
  std::vector<glm::vec3> verts;
  std::vector<int> indices;
  appendTriangles(verts, indices);
  glm::vec3 best = worldPoint;
  // Negative means no candidate yet, as squared distances cannot be. Without vertices the query
  // point itself is returned.
  float bestD = -1.0f;
  for (const glm::vec3& v : verts) {
    const float d = glm::dot(v - worldPoint, v - worldPoint);
    if (bestD < 0.0f || d < bestD) {
      bestD = d;
      best = v;
    }
  }
  return best;
}

void Collider::onAttach() { engine().physics().registerCollider(*this); }

void Collider::onDetach() {
  if (world_) world_->unregisterCollider(*this);
}

void Collider::onActiveChanged(bool) { shapeChanged(); }

void Collider::deserialize(const nlohmann::json& data) {
  fields::read(data, "isTrigger", trigger_);
  fields::read(data, "enabled", enabled_);
  fields::read(data, "center", center_);
  // Read into a local so that setLayer can wrap it to 0..31 (33 becomes 1); a missing field keeps
  // the current layer.
  int layer = layer_;
  fields::read(data, "layer", layer);
  setLayer(layer);
}

}  // namespace gr
