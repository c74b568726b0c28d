/*
 * Merges transformed meshes and computes axis-aligned bounds; MeshBuilder relies on append putting
 * new vertices and indices at the end.
 */
#include "engine/render/mesh/mesh.h"

#include <utility>

namespace gr {

Bounds Bounds::transformed(const glm::mat4& m) const {
  Bounds out;
  // Without this, the inverted corners of an empty box would come out as a huge, non-empty one.
  if (empty()) return out;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
    out.add(glm::vec3(m * glm::vec4(corner, 1.0f)));
  }
  return out;
}

Bounds Mesh::bounds() const {
  Bounds b;
  for (const Vertex& v : vertices) b.add(v.position);
  return b;
}

void Mesh::append(const Mesh& other, const glm::mat4& m) {
  const auto base = static_cast<uint32_t>(vertices.size());
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
  vertices.reserve(vertices.size() + other.vertices.size());
  for (Vertex v : other.vertices) {
    v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
    const glm::vec3 n = normalMatrix * v.normal;
    const float len = glm::length(n);
    // Normals too short to normalise fall back to up, avoiding a division by zero.
    v.normal = len > 1e-8f ? n / len : glm::vec3(0, 1, 0);
    vertices.push_back(v);
  }
  indices.reserve(indices.size() + other.indices.size());
  for (uint32_t i : other.indices) indices.push_back(base + i);
  // A mirroring transform turns the winding inside out; flip it back.
  if (glm::determinant(glm::mat3(m)) < 0.0f) {
    // Starts at the first index just added, so earlier triangles keep their winding.
    for (size_t i = indices.size() - other.indices.size(); i + 2 < indices.size(); i += 3)
      std::swap(indices[i + 1], indices[i + 2]);
  }
}

}  // namespace gr
