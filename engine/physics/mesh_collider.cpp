/*
 * Holds a triangle mesh in node space and turns it into a Bullet shape on demand. The mesh arrives
 * through setMesh, which drops bad triangles, or deserialize, which throws on them, so stored
 * indices always fit the stored vertices and later code reads them unchecked. createShape then
 * picks a convex hull or an exact triangle mesh, while appendTriangles exports the same triangles
 * in world space.
 */
#include "engine/physics/mesh_collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/json_fields.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/node.h"

namespace gr {

namespace {

// A BVH mesh shape that owns its triangles.
class OwnedMeshShape : public btBvhTriangleMeshShape {
 public:
  // Bullet's shape keeps only a raw pointer to the triangle data, so the mesh must live as long as
  // the shape. The base is built from get() before the move, which leaves the pointee's address
  // unchanged.
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
      : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

 private:
  std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace

void MeshCollider::setMesh(std::vector<glm::vec3> vertices, std::vector<int> indices) {
  const int count = static_cast<int>(vertices.size());
  std::vector<int> kept;
  kept.reserve(indices.size());
  size_t dropped = 0;
  // Writing i + 2 < size avoids unsigned wraparound on short lists and skips a trailing partial
  // triple: 7 indices give triangles at 0 and 3.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      ++dropped;
      continue;
    }
    kept.insert(kept.end(), {a, b, c});
  }
  if (dropped > 0 || indices.size() % 3 != 0)
    log::warning("physics", "Failed to use mesh collider triangles '" + std::to_string(indices.size() / 3) +
                                " triangles': dropped " + std::to_string(dropped) +
                                " with indices out of range, and any incomplete triple");
  // Vertices are kept whole, even unreferenced ones, so the surviving indices need no renumbering.
  vertices_ = std::move(vertices);
  indices_ = std::move(kept);
  shapeChanged();
}

void MeshCollider::setConvex(bool convex) {
  if (convex_ == convex) return;
  convex_ = convex;
  shapeChanged();
}

bool MeshCollider::useHull() const {
  if (convex_) return true;
  // Only a body on this very node counts; one on an ancestor does not force a hull.
  const auto* rb = node().getComponent<RigidBody>();
  return rb && !rb->isKinematic();
}

std::unique_ptr<btCollisionShape> MeshCollider::createShape(const glm::vec3& scale) const {
  if (indices_.empty()) return nullptr;
  if (useHull()) {
    auto hull = std::make_unique<btConvexHullShape>();
    // The hull takes every vertex, referenced or not. Passing false postpones the bounds update,
    // so recalcLocalAabb must follow the loop.
    for (const glm::vec3& v : vertices_) hull->addPoint(bt::vec(v * scale), false);
    hull->recalcLocalAabb();
    return hull;
  }
  auto mesh = std::make_unique<btTriangleMesh>();
  for (size_t i = 0; i + 2 < indices_.size(); i += 3)
    mesh->addTriangle(bt::vec(vertices_[size_t(indices_[i])] * scale),
                      bt::vec(vertices_[size_t(indices_[i + 1])] * scale),
                      bt::vec(vertices_[size_t(indices_[i + 2])] * scale));
  return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

glm::vec3 MeshCollider::closestPoint(const glm::vec3& p) const { return Collider::closestPoint(p); }

void MeshCollider::appendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
  const glm::mat4 m = shapeToWorld();
  const glm::vec3 scale = node().lossyScale();
  // Taken before appending, so indices land after existing content: with 10 vertices present,
  // index 2 becomes 12.
  const int base = static_cast<int>(vertices.size());
  for (const glm::vec3& v : vertices_) vertices.push_back(glm::vec3(m * glm::vec4(v * scale, 1.0f)));
  for (int i : indices_) indices.push_back(base + i);
}

void MeshCollider::deserialize(const nlohmann::json& data) {
  Collider::deserialize(data);
  fields::read(data, "convex", convex_);
  // With neither field the current mesh stays; with just one, at() throws for the other.
  if (!data.contains("vertices") && !data.contains("triangles")) return;
  std::vector<glm::vec3> verts;
  const auto& v = data.at("vertices");
  if (!v.is_array()) throw std::runtime_error("field 'vertices' must be a list");
  // The first element decides the layout; in a flat list, 6 numbers make 2 vertices.
  if (!v.empty() && v[0].is_array()) {
    for (size_t i = 0; i < v.size(); ++i) verts.push_back(fields::toVec3(v[i], ContentFields::index("vertices", i)));
  } else {
    if (v.size() % 3 != 0) throw std::runtime_error("field 'vertices' must hold whole [x, y, z] triples");
    for (size_t i = 0; i + 2 < v.size(); i += 3)
      verts.emplace_back(v[i].get<float>(), v[i + 1].get<float>(), v[i + 2].get<float>());
  }
  auto tris = data.at("triangles").get<std::vector<int>>();
  if (tris.size() % 3 != 0) throw std::runtime_error("field 'triangles' must hold whole index triples");
  for (int i : tris)
    if (i < 0 || i >= static_cast<int>(verts.size()))
      throw std::runtime_error("field 'triangles' has index " + std::to_string(i) + " outside the vertex list");
  // Assigned only after all checks, so a throw leaves the previous mesh intact.
  vertices_ = std::move(verts);
  indices_ = std::move(tris);
}

}  // namespace gr
