#pragma once
// CapsuleCollider: a capsule of total `height` (end caps included) along `direction`
// (0 = X, 1 = Y, 2 = Z of the node). The height is never less than 2 * radius.
// Scene fields: "radius", "height", "direction" (0/1/2 or "X"/"Y"/"Z"), plus the Collider fields.
#include "engine/physics/collider.h"

namespace gr {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  int direction() const { return direction_; }
  void setDirection(int axis);

  glm::vec3 closestPoint(const glm::vec3& worldPoint) const override;
  void appendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;
  void deserialize(const nlohmann::json& data) override;
  std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace gr
