#pragma once
// Mesh: triangle lists built in code (no model files). Headless: the GL backend uploads them.
// - Vertex colours carry the prop's paint; a MeshVisual's material colour multiplies them.
// - Indices are 32-bit so composed props never run out of room.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace gr {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec4 color{1.0f};
  // Skinned (humanoid) meshes only: the joint that carries the vertex and its colour slot.
  uint8_t joint = 0;
  uint8_t slot = 0;
};

// Axis-aligned box; empty() until the first point is added.
struct Bounds {
  glm::vec3 min{1e30f};
  glm::vec3 max{-1e30f};

  bool empty() const { return min.x > max.x; }
  void add(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void add(const Bounds& b) {
    if (b.empty()) return;
    add(b.min);
    add(b.max);
  }
  glm::vec3 center() const { return empty() ? glm::vec3(0.0f) : (min + max) * 0.5f; }
  glm::vec3 extent() const { return empty() ? glm::vec3(0.0f) : (max - min) * 0.5f; }
  float radius() const { return glm::length(extent()); }
  // The bounds of this box's eight corners after `m` (loose, but never too small).
  Bounds transformed(const glm::mat4& m) const;
};

class Mesh {
 public:
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // triangle list, counter-clockwise front faces
  // Vertices sit in their joint's space and are drawn through a skeleton (Vertex::joint).
  bool skinned = false;

  size_t triangleCount() const { return indices.size() / 3; }
  bool empty() const { return indices.empty(); }
  Bounds bounds() const;
  // Appends `other` moved by `m` (normals by its inverse transpose), keeping its colours.
  void append(const Mesh& other, const glm::mat4& m = glm::mat4(1.0f));
};

}  // namespace gr
