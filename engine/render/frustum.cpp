/*
 * Takes six clip planes straight from the rows of a view-projection matrix and tests spheres
 * against them.
 */
#include "engine/render/frustum.h"

namespace gr {

Frustum::Frustum(const glm::mat4& m) {
  const glm::vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
  const glm::vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
  const glm::vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
  const glm::vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
  planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (glm::vec4& p : planes_) {
    const float len = glm::length(glm::vec3(p));
    // Unit normals turn the plane result into a distance that can be compared with r; a zero
    // normal is left undivided.
    if (len > 0.0f) p /= len;
  }
}

bool Frustum::intersectsSphere(const glm::vec3& c, float r) const {
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  return true;
}

}  // namespace gr
