#pragma once
// Frustum: six planes from a view-projection matrix, for sphere culling.
#include <array>
#include <glm/glm.hpp>

namespace gr {

class Frustum {
 public:
  Frustum() = default;
  explicit Frustum(const glm::mat4& viewProjection);
  // True when the sphere may be visible (touching counts).
  bool intersectsSphere(const glm::vec3& centre, float radius) const;

 private:
  std::array<glm::vec4, 6> planes_{};  // xyz inward normal (unit), w distance
};

}  // namespace gr
