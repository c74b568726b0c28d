// Mesh builders: the counts, normals, winding and bounds every prop is built on.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/render/mesh/mesh_builder.h"

namespace gr {
namespace {

// Every triangle must face the way its vertex normals point (so back-face culling and
// lighting agree), every normal must be unit length, every index in range.
void expectWellFormed(const Mesh& m, const std::string& what) {
  // A failing ASSERT leaves only this helper, not the calling test. The index range check must
  // stay ahead of the triangle loop, which uses the indices unchecked.
  ASSERT_FALSE(m.empty()) << what;
  ASSERT_EQ(m.indices.size() % 3, 0u) << what;
  for (const Vertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << what;
  for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << what;
  // Counted rather than checked one by one, so a mesh wound the wrong way gives one failure with a
  // total instead of one per triangle.
  int inverted = 0;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
    // For counter-clockwise corners the cross product points out of the front side; its length is
    // twice the triangle's area.
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(face) < 1e-6f) continue;  // a pole of a sphere: no area, no facing
    // Only the sign matters, so the three normals are summed without averaging. A face exactly at
    // right angles to the sum counts as inverted too.
    if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++inverted;
  }
  EXPECT_EQ(inverted, 0) << what << ": triangles wound against their normals";
}

// One row of the table below: how to build a shape and the exact counts and bounds it must have.
// Counts are exact so that a change in seams, caps or segment handling shows up.
struct PrimitiveCase {
  const char* name;
  std::function<void(MeshBuilder&)> build;
  size_t vertices;
  size_t triangles;
  glm::vec3 min, max;
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

// Runs once per table row, each with a fresh builder at full detail.
TEST_P(PrimitiveTest, CountsNormalsWindingAndBounds) {
  const PrimitiveCase& c = GetParam();
  MeshBuilder b;
  c.build(b);
  const Mesh& m = b.mesh();
  expectWellFormed(m, c.name);
  EXPECT_EQ(m.vertices.size(), c.vertices);
  EXPECT_EQ(m.triangleCount(), c.triangles);
  const Bounds bounds = m.bounds();
  // The tolerance also absorbs rounded table values such as 0.866, the sine of 60° on a six-sided
  // cone.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(bounds.min[i], c.min[i], 2e-3f) << c.name << " min axis " << i;
    EXPECT_NEAR(bounds.max[i], c.max[i], 2e-3f) << c.name << " max axis " << i;
  }
}

// Round shapes repeat the first column of vertices at the seam, so 8 segments need 9 per ring. The
// capped cylinder thus has 2 * 9 side vertices plus 10 per cap. The cone keeps a full ring at its
// tip, so 6 of its 12 triangles have no area. The last argument turns each row's name into the
// test name, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"box",
                      [](MeshBuilder& b) {
                        // Arguments are full sizes, so the bounds are half of them each way.
                        // Corners are not shared between faces, since each face needs its own
                        // normal: 6 * 4 = 24 vertices.
                        b.box({2, 1, 4});
                      },
                      24,
                      12,
                      {-1, -0.5f, -2},
                      {1, 0.5f, 2}},
        PrimitiveCase{"rounded_box",
                      [](MeshBuilder& b) {
                        // Three segments per rounded edge give each face a grid of 2 * (3 + 1) = 8
                        // vertices a side, hence 7 * 7 quads of two triangles.
                        b.roundedBox({2, 1, 4}, 0.2f, 3);
                      },
                      6 * 8 * 8,
                      6 * 7 * 7 * 2,
                      {-1, -0.5f, -2},
                      {1, 0.5f, 2}},
        // A radius beyond half the thinnest side is clamped: a 1-high box rounds by 0.5 at most.
        PrimitiveCase{"rounded_box_clamped",
                      [](MeshBuilder& b) {
                        // Two segments make a grid of 6 vertices a side. Clamping changes the
                        // radius only, so the counts follow the same formula and the outer size
                        // stays as asked.
                        b.roundedBox({2, 1, 2}, 5.0f, 2);
                      },
                      6 * 6 * 6,
                      6 * 5 * 5 * 2,
                      {-1, -0.5f, -1},
                      {1, 0.5f, 1}},
        PrimitiveCase{"cylinder",
                      [](MeshBuilder& b) { b.cylinder(0.5f, 2.0f, 8); },
                      18 + 2 * 10,
                      16 + 16,
                      {-0.5f, -1, -0.5f},
                      {0.5f, 1, 0.5f}},
        PrimitiveCase{"cone_without_caps",
                      [](MeshBuilder& b) { b.cylinder(1.0f, 0.0f, 1.0f, 6, false); },
                      14,
                      12,
                      {-0.866f, -0.5f, -1},
                      {0.866f, 0.5f, 1}},
        PrimitiveCase{"capsule",
                      [](MeshBuilder& b) { b.capsule(0.25f, 1.0f, 8, 3); },
                      9 * 8,
                      8 * 7 * 2,
                      {-0.25f, -0.5f, -0.25f},
                      {0.25f, 0.5f, 0.25f}},
        PrimitiveCase{
            "sphere", [](MeshBuilder& b) { b.sphere(2.0f, 12, 6); }, 13 * 7, 12 * 6 * 2, {-2, -2, -2}, {2, 2, 2}},
        PrimitiveCase{"torus",
                      [](MeshBuilder& b) { b.torus(1.0f, 0.25f, 12, 8); },
                      13 * 9,
                      12 * 8 * 2,
                      {-1.25f, -0.25f, -1.25f},
                      {1.25f, 0.25f, 1.25f}},
        PrimitiveCase{"plane",
                      [](MeshBuilder& b) {
                        // 4 by 2 cells need 5 * 3 = 15 shared vertices and 8 * 2 = 16 triangles.
                        b.plane({4, 2}, 4, 2);
                      },
                      15,
                      16,
                      {-2, 0, -1},
                      {2, 0, 1}},
        PrimitiveCase{"lathe_sharp",
                      [](MeshBuilder& b) {
                        // Profile points are (radius, height). Without smoothing, each of the 3
                        // profile segments gets its own two rings of 9 vertices, so normals break
                        // at the corners. Segments that touch the axis still count their zero-area
                        // triangles.
                        b.lathe({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 8, false);
                      },
                      3 * 2 * 9,
                      3 * 8 * 2,
                      {-1, 0, -1},
                      {1, 1, 1}},
        // An L shape: concave, so the caps need real ear clipping (4 triangles each).
        PrimitiveCase{"extrusion_concave",
                      [](MeshBuilder& b) {
                        // Caps and walls share no vertices: two caps of 6 plus 4 for each of the 6
                        // walls make 36. The depth of 0.5 is centred on z = 0.
                        b.extrusion({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 0.5f);
                      },
                      2 * 6 + 4 * 6,
                      2 * 4 + 2 * 6,
                      {0, 0, -0.25f},
                      {2, 2, 0.25f}},
        PrimitiveCase{"tube_between_points",
                      [](MeshBuilder& b) {
                        // Same counts as a capped 8-sided cylinder (18 + 20 vertices), but
                        // spanning the two given points, here along Z.
                        b.tube({0, 0, 0}, {0, 0, 3}, 0.5f, 8);
                      },
                      38,
                      32,
                      {-0.5f, -0.5f, 0},
                      {0.5f, 0.5f, 3}}),
    [](const ::testing::TestParamInfo<PrimitiveCase>& info) { return std::string(info.param.name); });

TEST(MeshBuilderTest, TransformStackPlacesAndPaints) {
  MeshBuilder b;
  b.push(place({10, 0, 0}, {0, 90, 0}, {2, 2, 2}));
  // The box's own placement applies first, then the pushed one: (0, 0, 1) doubles to (0, 0, 2),
  // turns to (2, 0, 0) and moves to x = 12.
  b.color(glm::vec3(1, 0, 0)).box({1, 1, 1}, place({0, 0, 1}));
  b.pop();
  b.color(glm::vec3(0, 0, 1)).box({1, 1, 1});
  const Mesh& m = b.mesh();
  expectWellFormed(m, "two boxes");
  // The first box: 1 m forward in the pushed space = 2 m along +X after the 90° yaw, doubled.
  Bounds first;
  // A plain box adds 24 vertices in call order, so 0 to 23 are the first box and 24 to 47 the
  // second.
  for (size_t i = 0; i < 24; ++i) first.add(m.vertices[i].position);
  EXPECT_NEAR(first.center().x, 12.0f, 1e-4f);
  // The extent is half the size: a 1 m box doubled to 2 m gives 1.0, and the unscaled one below
  // gives 0.5.
  EXPECT_NEAR(first.extent().y, 1.0f, 1e-4f);
  EXPECT_EQ(m.vertices[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(m.vertices[24].color, glm::vec4(0, 0, 1, 1));
  Bounds second;
  for (size_t i = 24; i < 48; ++i) second.add(m.vertices[i].position);
  EXPECT_NEAR(glm::length(second.center()), 0.0f, 1e-5f) << "pop() must restore the outer transform";
  EXPECT_NEAR(second.extent().x, 0.5f, 1e-5f);
}

TEST(MeshBuilderTest, MirroringKeepsTrianglesFacingOut) {
  MeshBuilder b;
  // Scaling one axis by -1 flips handedness, so the builder has to reverse the triangle order or
  // each face would point inwards.
  b.sphere(1.0f, 8, 5, glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
  expectWellFormed(b.mesh(), "mirrored sphere");
}

TEST(MeshBuilderTest, LowerDetailHasFewerVerticesAndRoundedBoxesTurnPlain) {
  MeshBuilder full, half, quarter;
  full.sphere(1.0f, 16, 10);
  // The constructor argument scales segment counts, not sizes.
  half = MeshBuilder(0.5f);
  half.sphere(1.0f, 16, 10);
  EXPECT_LT(half.mesh().vertices.size(), full.mesh().vertices.size());
  expectWellFormed(half.mesh(), "half-detail sphere");
  quarter = MeshBuilder(0.25f);
  quarter.roundedBox({1, 1, 1}, 0.2f, 2);
  // 24 vertices is exactly the plain box: at quarter detail the rounding is dropped altogether.
  EXPECT_EQ(quarter.mesh().vertices.size(), 24u);
  // Round things never drop below a few segments: a far ball is still a ball.
  MeshBuilder tiny(0.05f);
  // 16 segments * 0.05 would be less than one, so a lower limit must apply. Without caps there are
  // just two rings, each with at least 6 vertices.
  tiny.cylinder(1.0f, 1.0f, 16, false);
  EXPECT_GE(tiny.mesh().vertices.size(), 2u * 6u);
}

TEST(MeshBuilderTest, DegenerateSizesStillBuild) {
  MeshBuilder b;
  // Zero and negative sizes are where normalising a zero-length vector would give NaN, so
  // positions and normals are both checked.
  b.box({0, -1, 0});
  b.sphere(0.0f, 8, 4);
  b.capsule(-1.0f, 0.0f, 8, 2);
  b.tube({1, 1, 1}, {1, 1, 1}, 0.1f);  // zero length: nothing, not NaN
  for (const Vertex& v : b.mesh().vertices) {
    EXPECT_FALSE(glm::any(glm::isnan(v.position)));
    EXPECT_FALSE(glm::any(glm::isnan(v.normal)));
  }
  EXPECT_TRUE(b.mesh().vertices.size() > 0);
}

TEST(TriangulateTest, ConcaveAndClockwiseOutlinesCoverTheirArea) {
  // A 4 by 1 bar with a 1 by 2 stem on top, listed counter-clockwise; the reversed pass feeds the
  // same outline clockwise.
  const std::vector<glm::vec2> arrow = {{0, 0}, {4, 0}, {4, 1}, {2, 1}, {2, 3}, {1, 3}, {1, 1}, {0, 1}};
  for (bool reversed : {false, true}) {
    std::vector<glm::vec2> poly = arrow;
    if (reversed) std::reverse(poly.begin(), poly.end());
    const std::vector<uint32_t> tris = triangulatePolygon(poly);
    // A simple polygon of n corners splits into n - 2 triangles: 8 corners give 6 triangles, or 18
    // indices.
    ASSERT_EQ(tris.size(), 3 * (poly.size() - 2));
    float area = 0.0f;
    for (size_t t = 0; t < tris.size(); t += 3) {
      const glm::vec2 a = poly[tris[t]], b = poly[tris[t + 1]], c = poly[tris[t + 2]];
      // Twice the signed area, positive when a, b, c run counter-clockwise. The indices refer to
      // the outline as passed in, even when it was reversed.
      const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      EXPECT_GT(cross, 0.0f) << "every triangle counter-clockwise";
      area += 0.5f * cross;
    }
    // Bar 4 plus stem 2. As no triangle may be negative, an ear cut across the notch would push
    // the sum above 6.
    EXPECT_NEAR(area, 4.0f + 2.0f, 1e-4f);
  }
  // Fewer than three points enclose nothing, so the result is empty.
  EXPECT_TRUE(triangulatePolygon({{0, 0}, {1, 1}}).empty());
}

TEST(BoundsTest, TransformedBoxContainsEveryCorner) {
  Bounds b;
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b.radius(), 0.0f);
  b.add({-1, -1, -1});
  b.add({1, 2, 3});
  const glm::mat4 m = place({5, 0, 0}, {0, 45, 0});
  const Bounds t = b.transformed(m);
  for (int i = 0; i < 8; ++i) {
    // The three bits of i pick min or max per axis: i = 5 gives (1, -1, 3).
    const glm::vec3 corner{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 2.0f : -1.0f, (i & 4) ? 3.0f : -1.0f};
    const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.0f));
    // Checks containment only; the transformed box may be larger than the tightest fit.
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, t.min - 1e-4f)) && glm::all(glm::lessThanEqual(p, t.max + 1e-4f)));
  }
}

}  // namespace
}  // namespace gr
