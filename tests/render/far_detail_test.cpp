// The far levels of detail: vertex clustering and the dropping of tiny parts. A software
// rasterizer pays per vertex, so these must cut vertices, yet keep a prop's outline and paint.
#include <gtest/gtest.h>

#include "engine/render/mesh/mesh_builder.h"
#include "engine/render/mesh/mesh_library.h"
#include "engine/render/mesh/mesh_simplify.h"

namespace gr {
namespace {

void expectWellFormed(const Mesh& m) {
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    ASSERT_LT(std::max({a, b, c}), m.vertices.size());
    ASSERT_TRUE(a != b && b != c && a != c) << "degenerate triangle " << t / 3;
  }
  for (const Vertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
}

Mesh sphere(float radius, int segments, int rings) {
  MeshBuilder b;
  b.sphere(radius, segments, rings);
  return b.take();
}

TEST(ClusterVerticesTest, AFineSphereShrinksButStaysOnItsSurface) {
  // A small round part of a prop: its vertices are denser than the cells.
  const float r = 0.15f, cell = 0.05f;
  const Mesh fine = sphere(r, 32, 24);
  const Mesh coarse = clusterVertices(fine, cell);
  expectWellFormed(coarse);
  EXPECT_LT(coarse.vertices.size(), fine.vertices.size() / 2);
  EXPECT_GT(coarse.triangleCount(), 100u) << "still a sphere, not a blob";
  // Averaged positions stay within a cell's diagonal of the surface.
  for (const Vertex& v : coarse.vertices) ASSERT_NEAR(glm::length(v.position), r, cell * 1.8f);
  const Bounds a = fine.bounds(), b = coarse.bounds();
  EXPECT_LT(glm::length(a.max - b.max), cell * 2.0f);
  EXPECT_LT(glm::length(a.min - b.min), cell * 2.0f);
}

TEST(ClusterVerticesTest, KeepsHardEdgesPaintAndJoints) {
  struct Case {
    const char* what;
    bool split;  // the two corners that share a place must stay apart
    void (*change)(Vertex&);
  };
  const Case cases[] = {
      {"same face, same paint", false, [](Vertex&) {}},
      {"a face turned the other way", true,
       [](Vertex& v) {
         v.normal = {1, 0, 0};
       }},
      {"another colour", true,
       [](Vertex& v) {
         v.color = {1, 0, 0, 1};
       }},
      {"another joint", true, [](Vertex& v) { v.joint = 3; }},
      {"another colour slot", true, [](Vertex& v) { v.slot = 2; }},
  };
  for (const Case& c : cases) {
    // Two triangles whose near corners sit 1 mm apart, inside one 1 cm cell.
    Mesh m;
    m.skinned = true;
    m.vertices = {{{0.001f, 0, 0}}, {{1, 0, 0}}, {{0, 0, -1}}, {{0.002f, 0, 0}}, {{0, 0, 1}}, {{-1, 0, 0}}};
    c.change(m.vertices[3]);
    m.indices = {0, 1, 2, 3, 4, 5};
    const Mesh out = clusterVertices(m, 0.01f);
    EXPECT_EQ(out.vertices.size(), c.split ? 6u : 5u) << c.what;
    EXPECT_EQ(out.triangleCount(), 2u) << c.what;
    EXPECT_TRUE(out.skinned) << c.what;
  }
}

TEST(ClusterVerticesTest, ABoxWiderThanACellIsUntouchedAndNoCellGivesTheMeshBack) {
  MeshBuilder b;
  b.box({1, 1, 1});
  const Mesh box = b.take();
  const Mesh out = clusterVertices(box, 0.1f);
  EXPECT_EQ(out.vertices.size(), 24u);
  EXPECT_EQ(out.triangleCount(), 12u);
  EXPECT_EQ(clusterVertices(box, 0.0f).vertices.size(), box.vertices.size());
  EXPECT_EQ(clusterVertices(box, -1.0f).indices, box.indices);
  EXPECT_TRUE(clusterVertices(Mesh(), 0.1f).empty());
}

TEST(FarDetailTest, TheFarLevelLeavesOutPartsUnderAPixelButNeverEverything) {
  auto build = [](float detail, bool withBody) {
    MeshBuilder b(detail);
    if (withBody) b.box({2, 2, 2});
    for (int i = 0; i < 5; ++i) b.sphere(0.02f, 8, 6, place({-0.5f + 0.25f * static_cast<float>(i), 1.0f, 0}));
    return b.take();
  };
  const size_t box = 24;
  EXPECT_GT(build(0.25f, true).vertices.size(), box) << "nearer levels keep every part";
  const Mesh far = build(MeshBuilder::kFarDetail, true);
  EXPECT_EQ(far.vertices.size(), box) << "the bolts are gone";
  EXPECT_EQ(far.triangleCount(), 12u);
  expectWellFormed(far);
  // Only small things: nothing is smaller than the rest, so all of it stays.
  EXPECT_EQ(build(MeshBuilder::kFarDetail, false).triangleCount(), build(0.125f, false).triangleCount());
  EXPECT_FALSE(build(MeshBuilder::kFarDetail, false).empty());
}

TEST(FarDetailTest, EveryPropsFarLevelsCostFarFewerVertices) {
  MeshLibrary library;
  size_t full = 0, far = 0;
  for (const std::string& id : library.ids()) {
    if (id.rfind("prop/", 0) != 0) continue;
    const MeshHandle h = library.find(id);
    full += library.mesh(h).vertices.size();
    far += library.mesh(library.lod(h, kLodCount - 1)).vertices.size();
    expectWellFormed(library.mesh(library.lod(h, kLodCount - 1)));
  }
  EXPECT_LT(far * 3, full) << "far " << far << " of " << full << " vertices";
}

}  // namespace
}  // namespace gr
