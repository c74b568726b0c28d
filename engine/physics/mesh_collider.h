#pragma once
// MeshCollider: triangles in node space (scaled, rotated and moved with the node).
// - Static or kinematic meshes collide as exact triangle meshes; a mesh on a dynamic RigidBody,
//   or one marked `convex`, collides as the convex hull of its vertices (Bullet cannot simulate
//   moving concave meshes).
// - A mesh with no triangles takes no part in the world.
// Scene fields: "vertices" [[x,y,z], ...] (or a flat list), "triangles" [i0, i1, i2, ...],
// "convex", plus the Collider fields.
#include "engine/physics/collider.h"

namespace gr {

class MeshCollider : public Collider {
 public:
  // Indices are triples into `vertices`; out-of-range triangles are dropped with a log line.
  void setMesh(std::vector<glm::vec3> vertices, std::vector<int> indices);
  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  bool convex() const { return convex_; }
  void setConvex(bool convex);

  glm::vec3 closestPoint(const glm::vec3& worldPoint) const override;
  void appendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;
  void deserialize(const nlohmann::json& data) override;
  std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale) const override;

 private:
  bool useHull() const;
  std::vector<glm::vec3> vertices_;
  std::vector<int> indices_;
  bool convex_ = false;
};

}  // namespace gr
