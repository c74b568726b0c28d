/*
 * Sizes a sphere from its radius and the largest absolute scale axis, so it stays round under
 * uneven or mirrored scale: radius 0.5 with scale (2, -3, 1) gives 1.5. Point queries and
 * triangles use that world radius around the translation column of shapeToWorld(), while
 * createShape() applies the given scale and keeps Bullet's radius at 0.001 or more.
 */
#include "engine/physics/sphere_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/physics/json_fields.h"
#include "engine/physics/shape_geometry.h"
#include "engine/scene/node.h"

namespace gr {

namespace {
float largest(const glm::vec3& s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }
}  // namespace

void SphereCollider::setRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  shapeChanged();
}

float SphereCollider::worldRadius() const { return std::abs(radius_) * largest(node().lossyScale()); }

std::unique_ptr<btCollisionShape> SphereCollider::createShape(const glm::vec3& scale) const {
  return std::make_unique<btSphereShape>(std::max(std::abs(radius_) * largest(scale), 1e-3f));
}

glm::vec3 SphereCollider::closestPoint(const glm::vec3& p) const {
  const glm::vec3 c = glm::vec3(shapeToWorld()[3]);
  const glm::vec3 d = p - c;
  const float r = worldRadius();
  const float len = glm::length(d);
  // Points inside come back unchanged, which also keeps a point at the centre from dividing by
  // zero.
  return len <= r ? p : c + d * (r / len);
}

void SphereCollider::appendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
  geometry::addSphere({vertices, indices}, glm::vec3(shapeToWorld()[3]), worldRadius());
}

void SphereCollider::deserialize(const nlohmann::json& data) {
  Collider::deserialize(data);
  fields::read(data, "radius", radius_);
}

}  // namespace gr
