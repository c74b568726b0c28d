#pragma once
// BoxCollider: an oriented box of `size` around `center` (node space, scaled with the node).
// Scene fields: "size" [x,y,z], plus the Collider fields ("center", "isTrigger", "enabled", "layer").
#include "engine/physics/collider.h"

namespace gr {

class BoxCollider : public Collider {
 public:
  const glm::vec3& size() const { return size_; }
  void setSize(const glm::vec3& size);

  glm::vec3 closestPoint(const glm::vec3& worldPoint) const override;
  void appendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;
  void deserialize(const nlohmann::json& data) override;
  std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale) const override;

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace gr
