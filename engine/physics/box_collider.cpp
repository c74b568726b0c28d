/*
 * Gives the box collider its Bullet shape, nearest-point query and triangles. All three take their
 * half extents from worldHalf, so physics and the navmesh bake agree on the size, except that the
 * Bullet shape has a minimum thickness.
 */
#include "engine/physics/box_collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/json_fields.h"
#include "engine/physics/shape_geometry.h"
#include "engine/scene/node.h"

namespace gr {

namespace {
// A mirrored scale still gives positive extents: size 2 with scale -3 gives 3.
glm::vec3 worldHalf(const glm::vec3& size, const glm::vec3& scale) { return glm::abs(size * scale) * 0.5f; }
}  // namespace

void BoxCollider::setSize(const glm::vec3& size) {
  if (size_ == size) return;
  size_ = size;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::createShape(const glm::vec3& scale) const {
  // Bullet needs some thickness; a flat floor quad becomes a 2 mm slab.
  return std::make_unique<btBoxShape>(bt::vec(glm::max(worldHalf(size_, scale), glm::vec3(1e-3f))));
}

// Clamps the point in the box's own frame, then maps it back. With half extents of 1, local (3,
// 0.5, 0) becomes (1, 0.5, 0); a point inside is returned unchanged, apart from rounding.
glm::vec3 BoxCollider::closestPoint(const glm::vec3& p) const {
  const glm::mat4 m = shapeToWorld();
  const glm::vec3 half = worldHalf(size_, node().lossyScale());
  const glm::vec3 local = glm::vec3(glm::inverse(m) * glm::vec4(p, 1.0f));
  return glm::vec3(m * glm::vec4(glm::clamp(local, -half, half), 1.0f));
}

void BoxCollider::appendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
  const glm::mat4 m = shapeToWorld();
  geometry::addBox({vertices, indices}, glm::vec3(m[3]), node().rotation(), worldHalf(size_, node().lossyScale()));
}

void BoxCollider::deserialize(const nlohmann::json& data) {
  Collider::deserialize(data);
  fields::read(data, "size", size_);
}

}  // namespace gr
