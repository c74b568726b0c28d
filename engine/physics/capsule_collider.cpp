/*
 * Keeps a capsule's radius, height and axis in node space and turns them into a Bullet shape,
 * nearest points and triangles. Each of these goes through scaled() first, so they share one rule
 * for how scale deforms the capsule. The setters call shapeChanged() only for a real change.
 */
#include "engine/physics/capsule_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/physics/json_fields.h"
#include "engine/physics/shape_geometry.h"
#include "engine/scene/node.h"

namespace gr {

namespace {

struct WorldCapsule {
  float radius, height;  // height includes the caps
};

// A capsule has one radius, so the larger of the two cross scales wins, and the height is raised
// to at least two radii. Radius 0.5, height 2, axis 1 and scale (2, 1, 3) give radius 1.5 and
// height 3.
WorldCapsule scaled(float radius, float height, int axis, const glm::vec3& scale) {
  const glm::vec3 s = glm::abs(scale);
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float r = std::abs(radius) * across;
  return {r, std::max(std::abs(height) * s[axis], 2.0f * r)};
}

glm::vec3 unitAxis(int axis) {
  glm::vec3 a(0.0f);
  a[axis] = 1.0f;
  return a;
}

}  // namespace

void CapsuleCollider::setRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  if (height_ == height) return;
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  // direction_ is used as a vector index, so it must stay within 0..2.
  axis = std::clamp(axis, 0, 2);
  if (direction_ == axis) return;
  direction_ = axis;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(const glm::vec3& scale) const {
  const WorldCapsule c = scaled(radius_, height_, direction_, scale);
  const float r = std::max(c.radius, 1e-3f);
  // Bullet takes the length between the cap centres, not the total: radius 0.5 and height 2 leave
  // a cylinder of 1.
  const float cylinder = std::max(c.height - 2.0f * r, 0.0f);
  switch (direction_) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default: return std::make_unique<btCapsuleShape>(r, cylinder);
  }
}

glm::vec3 CapsuleCollider::closestPoint(const glm::vec3& p) const {
  const WorldCapsule c = scaled(radius_, height_, direction_, node().lossyScale());
  const glm::vec3 origin = glm::vec3(shapeToWorld()[3]);
  const glm::vec3 axis = node().rotation() * unitAxis(direction_);
  const float half = c.height * 0.5f - c.radius;
  const glm::vec3 s = geometry::closestOnSegment(origin - axis * half, origin + axis * half, p);
  const glm::vec3 d = p - s;
  const float len = glm::length(d);
  // Points inside come back unchanged, which also keeps len == 0 away from the division. With
  // radius 0.5, a point 2 away from the segment gives the spot a quarter of the way out to it.
  return len <= c.radius ? p : s + d * (c.radius / len);
}

void CapsuleCollider::appendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
  const WorldCapsule c = scaled(radius_, height_, direction_, node().lossyScale());
  geometry::addCapsule({vertices, indices}, glm::vec3(shapeToWorld()[3]), node().rotation() * unitAxis(direction_),
                       c.radius, c.height);
}

void CapsuleCollider::deserialize(const nlohmann::json& data) {
  Collider::deserialize(data);
  fields::read(data, "radius", radius_);
  fields::read(data, "height", height_);
  if (data.contains("direction")) {
    const auto& d = data["direction"];
    if (d.is_string()) {
      const std::string s = d.get<std::string>();
      if (s != "X" && s != "Y" && s != "Z") throw std::runtime_error("field 'direction' must be X, Y or Z");
      // Only the three letters get this far, so X, Y and Z map to 0, 1 and 2.
      direction_ = s[0] - 'X';
    } else if (d.is_number_integer()) {
      direction_ = std::clamp(d.get<int>(), 0, 2);
    } else {
      throw ContentFieldError(
          {{"direction", std::string("expected X, Y, Z or 0..2, got ") + ContentFields::typeName(d)}});
    }
  }
}

}  // namespace gr
