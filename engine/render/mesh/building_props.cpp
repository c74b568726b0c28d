/*
 * Builds the larger set pieces as static coloured meshes out of boxes, tubes, lathes and
 * extrusions. Each function creates its own MeshBuilder with the given detail, sets a colour, adds
 * primitives in that colour and returns the result of take(), so no state is shared between props.
 * The plain and the windowed wall use the same size constants and trim, which lets them stand side
 * by side, and the windowed one embeds the separate window mesh. The pool and its water agree only
 * through the pool constants in the header.
 */
#include "engine/render/mesh/building_props.h"

#include <vector>

#include "engine/render/mesh/mesh_builder.h"
#include "engine/render/mesh/palette.h"

namespace gr::props {

namespace p = palette;

namespace {

// A little pictogram figure for the toilet sign: head and body, dress or not.
void signFigure(MeshBuilder& b, const glm::vec3& at, const glm::vec3& colour, bool dress) {
  // This colour also paints the body below, because the builder keeps its current colour until the
  // next color() call.
  b.color(colour).sphere(0.045f, 10, 6, place(at + glm::vec3(0, 0.1f, 0)));
  if (dress)
    b.extrusion({{-0.07f, -0.11f}, {0.07f, -0.11f}, {0.0f, 0.05f}}, 0.02f, place(at));
  else
    b.roundedBox({0.08f, 0.15f, 0.02f}, 0.02f, 2, place(at + glm::vec3(0, -0.03f, 0)));
}

// Wall pieces shared by the plain and the window wall.
constexpr float kWallWidth = 4.0f, kWallHeight = 3.0f, kWallThick = 0.2f;

// Both trims are deeper than the wall, so they stand out from its two faces, by 2 cm at the foot
// and 1 cm at the top, instead of sharing a plane with the paint.
void wallTrim(MeshBuilder& b) {
  b.color(p::DarkWood).box({kWallWidth, 0.14f, kWallThick + 0.04f}, place({0, 0.07f, 0}));
  b.color(p::Cream).box({kWallWidth, 0.08f, kWallThick + 0.02f}, place({0, kWallHeight - 0.04f, 0}));
}

}  // namespace

Mesh toiletBuilding(float detail) {
  MeshBuilder b(detail);
  b.color(p::Frame).roundedBox({2.7f, 0.12f, 2.3f}, 0.04f, 2, place({0, 0.06f, 0}));
  b.color(p::Sky).roundedBox({2.4f, 2.4f, 2.0f}, 0.1f, 3, place({0, 1.3f, 0}));
  // The triangle lies in XY and is extruded along Z, which makes a gable. Its base at 2.48 sits 2
  // cm below the body's top (1.3 + 1.2 = 2.5), so no gap shows.
  b.color(p::Red).extrusion({{-1.55f, 0.0f}, {1.55f, 0.0f}, {0.0f, 0.75f}}, 2.4f, place({0, 2.48f, 0}));
  b.color(p::Cream).box({2.5f, 0.08f, 2.1f}, place({0, 2.5f, 0}));
  // Door, handle and the sign above it.
  b.color(p::Cream).roundedBox({0.9f, 1.8f, 0.08f}, 0.04f, 2, place({0, 1.02f, 1.0f}));
  b.color(p::Blue).box({0.7f, 0.04f, 0.02f}, place({0, 1.5f, 1.045f}));
  b.color(p::Yellow).sphere(0.05f, 10, 6, place({0.32f, 1.0f, 1.06f}));
  b.color(p::Cream).roundedBox({0.8f, 0.36f, 0.05f}, 0.04f, 2, place({0, 2.1f, 1.02f}));
  // The sign's front is at z = 1.02 + 0.025 = 1.045 and the bodies are 2 cm thick around 1.055, so
  // their backs rest on it. If the sign moves, both figures must move too.
  signFigure(b, {-0.18f, 2.08f, 1.055f}, p::Blue, false);
  signFigure(b, {0.18f, 2.08f, 1.055f}, p::Pink, true);
  // A round window on each side.
  for (float x : {-1.21f, 1.21f}) {
    // Turning by 90 about Z lays the Y axis of the ring and the pane along X. Both shapes are
    // symmetric, so the same turn serves either side.
    b.color(p::Cream).torus(0.22f, 0.04f, 20, 6, place({x, 1.6f, 0}, {0, 0, 90}));
    b.color(p::Glass).cylinder(0.2f, 0.04f, 20, true, place({x, 1.6f, 0}, {0, 0, 90}));
  }
  return b.take();
}

Mesh pool(float detail) {
  MeshBuilder b(detail);
  const float hx = kPoolLength * 0.5f, hz = kPoolWidth * 0.5f, deck = 1.5f, depth = 1.3f;
  // Deck around the hole (its top 2 cm proud of the floor it meets), then the coping.
  b.color(p::Tile);
  // The long strips measure 8 + 2 * 1.5 = 11 m and take in the corners; the end strips are only as
  // long as the pool is wide, so the strips meet without overlapping.
  b.box({kPoolLength + 2 * deck, 0.12f, deck}, place({0, -0.04f, hz + deck * 0.5f}));
  b.box({kPoolLength + 2 * deck, 0.12f, deck}, place({0, -0.04f, -hz - deck * 0.5f}));
  b.box({deck, 0.12f, kPoolWidth}, place({hx + deck * 0.5f, -0.04f, 0}));
  b.box({deck, 0.12f, kPoolWidth}, place({-hx - deck * 0.5f, -0.04f, 0}));
  b.color(p::Cream);
  b.roundedBox({kPoolLength + 0.6f, 0.08f, 0.3f}, 0.03f, 2, place({0, 0.02f, hz + 0.15f}));
  b.roundedBox({kPoolLength + 0.6f, 0.08f, 0.3f}, 0.03f, 2, place({0, 0.02f, -hz - 0.15f}));
  b.roundedBox({0.3f, 0.08f, kPoolWidth}, 0.03f, 2, place({hx + 0.15f, 0.02f, 0}));
  b.roundedBox({0.3f, 0.08f, kPoolWidth}, 0.03f, 2, place({-hx - 0.15f, 0.02f, 0}));
  // Basin: four walls and a floor with lane lines.
  b.color(p::PoolTile);
  // The wall boxes are shifted outwards by half their 0.1 m thickness, which puts their inner
  // faces exactly on the pool's length and width.
  b.box({kPoolLength, depth, 0.1f}, place({0, -depth * 0.5f, hz + 0.05f}));
  b.box({kPoolLength, depth, 0.1f}, place({0, -depth * 0.5f, -hz - 0.05f}));
  b.box({0.1f, depth, kPoolWidth}, place({hx + 0.05f, -depth * 0.5f, 0}));
  b.box({0.1f, depth, kPoolWidth}, place({-hx - 0.05f, -depth * 0.5f, 0}));
  b.box({kPoolLength, 0.1f, kPoolWidth}, place({0, -depth - 0.05f, 0}));
  for (float z : {-1.33f, 0.0f, 1.33f})
    b.color(p::Blue).box({kPoolLength - 1.0f, 0.02f, 0.2f}, place({0, -depth + 0.01f, z}));
  // Lane ropes: striped floats, short tubes end to end.
  for (float z : {-0.67f, 0.67f})
    for (int i = 0; i < 16; ++i) {
      // Sixteen floats of 0.5 m span the 8 m length exactly, from -4 to 4. Count and step are
      // literals, so they must change along with kPoolLength.
      const float x0 = -hx + 0.5f * static_cast<float>(i);
      b.color(i % 2 ? p::Cream : p::Red)
          .tube({x0, kPoolWaterLevel + 0.02f, z}, {x0 + 0.5f, kPoolWaterLevel + 0.02f, z}, 0.06f, 8, false);
    }
  // Ladder on the far side, starting blocks at the near end.
  for (float x : {hx - 0.6f, hx - 1.0f}) {
    // Each rail climbs out of the water, crosses the edge and comes down to y = 0, which is 2 cm
    // below the deck's top, so its foot is buried.
    b.color(p::Steel).tube({x, -1.0f, -hz + 0.12f}, {x, 0.4f, -hz + 0.12f}, 0.025f);
    b.color(p::Steel).tube({x, 0.4f, -hz + 0.12f}, {x, 0.4f, -hz - 0.25f}, 0.025f);
    b.color(p::Steel).tube({x, 0.4f, -hz - 0.25f}, {x, 0.0f, -hz - 0.35f}, 0.025f);
  }
  for (float y : {-0.8f, -0.5f, -0.2f})
    b.color(p::Steel).tube({hx - 1.0f, y, -hz + 0.12f}, {hx - 0.6f, y, -hz + 0.12f}, 0.02f);
  for (float z : {-1.33f, 0.0f, 1.33f})
    b.color(p::Yellow).roundedBox({0.5f, 0.45f, 0.5f}, 0.06f, 2, place({-hx - 0.45f, 0.22f, z}, {0, 0, 8}));
  return b.take();
}

// At detail 1 a cell is 8 / 40 = 0.2 m wide. plane() scales the cell counts with detail, so a
// coarser copy has fewer vertices to displace.
Mesh poolWater(float detail) {
  MeshBuilder b(detail);
  b.color(p::Water).plane({kPoolLength, kPoolWidth}, 40, 20, place({0, kPoolWaterLevel, 0}));
  return b.take();
}

Mesh shopCounter(float detail) {
  MeshBuilder b(detail);
  b.color(p::Wood).roundedBox({2.0f, 1.0f, 0.7f}, 0.06f, 3, place({0, 0.5f, 0}));
  b.color(p::Cream).roundedBox({2.2f, 0.08f, 0.85f}, 0.03f, 2, place({0, 1.04f, 0}));
  // The panels are 0.42 m wide at a 0.48 m step, leaving 6 cm between them. Their centres run from
  // -0.72 to 0.72, which keeps the row centred on the counter.
  for (int i = 0; i < 4; ++i)
    b.color(i % 2 ? p::Yellow : p::Pink)
        .box({0.42f, 0.5f, 0.02f}, place({-0.72f + 0.48f * static_cast<float>(i), 0.55f, 0.355f}));
  // Cash register with its screen.
  b.color(p::Frame).roundedBox({0.4f, 0.22f, 0.32f}, 0.04f, 2, place({0.6f, 1.19f, -0.05f}));
  b.color(p::Screen).box({0.3f, 0.12f, 0.02f}, place({0.6f, 1.36f, -0.12f}, {-20, 0, 0}));
  // Awning on two posts, striped.
  for (float x : {-1.0f, 1.0f}) b.color(p::Steel).tube({x, 1.08f, -0.3f}, {x, 2.45f, -0.3f}, 0.035f);
  // Strip width and step are both 0.28 m, so the eight strips join into one 2.24 m sheet. The turn
  // of 18 about X lowers the edge towards +Z.
  for (int i = 0; i < 8; ++i)
    b.color(i % 2 ? p::Cream : p::Red)
        .box({0.28f, 0.05f, 1.0f}, place({-0.98f + 0.28f * static_cast<float>(i), 2.45f, 0.1f}, {18, 0, 0}));
  // A big coin sign on top.
  b.color(p::Yellow).cylinder(0.28f, 0.08f, 28, true, place({0, 2.85f, -0.3f}, {90, 0, 0}));
  b.color(p::Orange).torus(0.26f, 0.03f, 28, 6, place({0, 2.85f, -0.25f}, {90, 0, 0}));
  return b.take();
}

Mesh plant(float detail) {
  MeshBuilder b(detail);
  // The profile runs from the centre of the base outwards, up the side and in over the rim, the
  // order lathe() needs for outward faces. It stops at radius 0.21, and the soil disc of the same
  // radius sits in that opening.
  b.color(p::Terracotta)
      .lathe({{0.0f, 0.0f}, {0.17f, 0.0f}, {0.23f, 0.38f}, {0.27f, 0.4f}, {0.27f, 0.48f}, {0.21f, 0.48f}}, 24, false);
  b.color(p::DarkWood).cylinder(0.21f, 0.02f, 20, true, place({0, 0.44f, 0}));
  const struct {
    glm::vec3 at;
    float r;
    glm::vec3 colour;
  } leaves[] = {
      {{0.0f, 0.85f, 0.0f}, 0.3f, p::Leaf},      {{0.16f, 0.7f, 0.1f}, 0.22f, p::Green},
      {{-0.15f, 0.72f, 0.08f}, 0.22f, p::Green}, {{0.05f, 0.68f, -0.17f}, 0.22f, p::Leaf},
      {{0.0f, 1.1f, 0.02f}, 0.18f, p::Green},
  };
  for (const auto& leaf : leaves)
    b.color(leaf.colour).sphere(leaf.r, 14, 9, place(leaf.at, {0, 0, 0}, {1.0f, 0.85f, 1.0f}));
  return b.take();
}

Mesh wall(float detail) {
  MeshBuilder b(detail);
  b.color(p::WallPaint).box({kWallWidth, kWallHeight, kWallThick}, place({0, kWallHeight * 0.5f, 0}));
  wallTrim(b);
  return b.take();
}

Mesh window(float detail) {
  MeshBuilder b(detail);
  const float w = 1.6f, h = 1.2f, frame = 0.08f;
  // The origin is the centre of the glass, not the floor, so the caller chooses the height.
  b.color(p::Glass).box({w, h, 0.03f});
  b.color(p::Cream);
  // Top and bottom bars include the corners (1.6 + 2 * 0.08 = 1.76 m), while the side bars are
  // only as tall as the glass. At 0.3 m deep the frame stands 5 cm out of both faces of a 0.2 m
  // wall.
  b.box({w + 2 * frame, frame, 0.3f}, place({0, h * 0.5f + frame * 0.5f, 0}));
  b.box({w + 2 * frame, frame, 0.3f}, place({0, -h * 0.5f - frame * 0.5f, 0}));
  b.box({frame, h, 0.3f}, place({w * 0.5f + frame * 0.5f, 0, 0}));
  b.box({frame, h, 0.3f}, place({-w * 0.5f - frame * 0.5f, 0, 0}));
  b.box({0.05f, h, 0.08f});
  b.box({w, 0.05f, 0.08f});
  b.roundedBox({w + 0.3f, 0.06f, 0.4f}, 0.02f, 2, place({0, -h * 0.5f - frame - 0.03f, 0.04f}));
  return b.take();
}

Mesh windowWall(float detail) {
  MeshBuilder b(detail);
  // w and h repeat the glass size in window(); the opening fits only while the two agree. cy is
  // the height of the window's centre.
  const float w = 1.6f, h = 1.2f, cy = 1.6f;
  // The wall is made of four boxes around the hole: side = (4 - 1.6) / 2 = 1.2, below = 1.6 - 0.6
  // = 1.0 and above = 3 - 1.6 - 0.6 = 0.8.
  const float side = (kWallWidth - w) * 0.5f, below = cy - h * 0.5f, above = kWallHeight - cy - h * 0.5f;
  b.color(p::WallPaint);
  b.box({side, kWallHeight, kWallThick}, place({-(w + side) * 0.5f, kWallHeight * 0.5f, 0}));
  b.box({side, kWallHeight, kWallThick}, place({(w + side) * 0.5f, kWallHeight * 0.5f, 0}));
  b.box({w, below, kWallThick}, place({0, below * 0.5f, 0}));
  b.box({w, above, kWallThick}, place({0, kWallHeight - above * 0.5f, 0}));
  wallTrim(b);
  // add() multiplies the mesh's own colours by the current one. White leaves them unchanged;
  // without it the window would take on the cream left by wallTrim().
  b.color(glm::vec3(1.0f)).add(window(detail), place({0, cy, 0}));
  return b.take();
}

Mesh floorTiles(float detail) {
  MeshBuilder b(detail);
  // Tile centres run from -4.5 to 4.5, so the tiles cover -5 to 5 on both axes. The parity of x +
  // z gives the checker pattern.
  for (int z = 0; z < 10; ++z)
    for (int x = 0; x < 10; ++x)
      b.color((x + z) % 2 ? p::Floor : p::FloorAlt)
          .plane({1.0f, 1.0f}, 1, 1, place({-4.5f + static_cast<float>(x), 0, -4.5f + static_cast<float>(z)}));
  return b.take();
}

Mesh mat(float detail) {
  MeshBuilder b(detail);
  // The radius stays just under half the 0.05 m thickness, so the edge is almost fully round.
  b.color(p::Purple).roundedBox({1.0f, 0.05f, 1.8f}, 0.024f, 2, place({0, 0.025f, 0}));
  return b.take();
}

}  // namespace gr::props
