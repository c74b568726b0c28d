#pragma once
// SphereCollider: a sphere of `radius` around `center`; the node's largest scale axis scales it.
// Scene fields: "radius", plus the Collider fields.
#include "engine/physics/collider.h"

namespace gr {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  // Radius in world units (node scale applied).
  float worldRadius() const;

  glm::vec3 closestPoint(const glm::vec3& worldPoint) const override;
  void appendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;
  void deserialize(const nlohmann::json& data) override;
  std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace gr
