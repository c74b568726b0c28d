#include "engine/render/mesh/activity_props.h"

#include <cmath>
#include <vector>

#include "engine/render/mesh/mesh_builder.h"
#include "engine/render/mesh/palette.h"

namespace gr::props {

namespace p = palette;

namespace {

// Lathes stand along Y; this lays one along +X from the grip.
const glm::mat4 kAlongX = place({0, 0, 0}, {0, 0, -90});

}  // namespace

Mesh baseballBat(float detail) {
  MeshBuilder b(detail);
  // Knob, thin handle, a long taper into the barrel, a rounded end.
  const std::vector<LathePoint> profile = {
      {0.0f, -0.09f},   {0.022f, -0.088f}, {0.028f, -0.078f}, {0.024f, -0.066f}, {0.016f, -0.058f},
      {0.016f, 0.2f},   {0.02f, 0.34f},    {0.029f, 0.47f},   {0.034f, 0.6f},    {0.035f, 0.7f},
      {0.031f, 0.735f}, {0.018f, 0.748f},  {0.0f, 0.75f},
  };
  b.color(p::Wood).lathe(profile, 18, true, kAlongX);
  // Grip tape over the handle.
  b.color(p::Red).tube({-0.055f, 0, 0}, {0.13f, 0, 0}, 0.0185f, 12, false);
  b.color(p::DarkWood).torus(0.0305f, 0.003f, 18, 4, place({0.5f, 0, 0}, {0, 0, 90}));
  return b.take();
}

Mesh hammer(float detail) {
  MeshBuilder b(detail);
  b.color(p::Wood).tube({-0.14f, 0, 0}, {0.66f, 0, 0}, 0.022f, 12);
  b.color(p::Rubber).tube({-0.15f, 0, 0}, {0.12f, 0, 0}, 0.027f, 12);
  b.color(p::Rubber).sphere(0.03f, 12, 6, place({-0.15f, 0, 0}));
  // A big friendly mallet: red drum with steel faces, across the handle.
  b.push(place({0.68f, 0, 0}));
  b.color(p::Red).cylinder(0.085f, 0.24f, 24);
  for (float y : {-0.125f, 0.125f}) b.color(p::Steel).cylinder(0.078f, 0.012f, 24, true, place({0, y, 0}));
  b.color(p::Yellow).torus(0.086f, 0.01f, 24, 5);
  b.pop();
  return b.take();
}

Mesh burger(float detail) {
  MeshBuilder b(detail);
  const float r = 0.08f;
  // Bottom bun: a flat-bottomed puck with soft edges.
  b.color(p::Bun).lathe(
      {{0.0f, -0.055f}, {r * 0.85f, -0.055f}, {r * 0.97f, -0.046f}, {r, -0.034f}, {r, -0.022f}, {0.0f, -0.022f}}, 24,
      true);
  b.color(p::Patty).cylinder(r * 1.04f, 0.026f, 24, true, place({0, -0.009f, 0}));
  // Cheese: a square slice turned so its corners hang over the patty.
  b.color(p::Yellow).box({r * 1.6f, 0.006f, r * 1.6f}, place({0, 0.007f, 0}, {0, 45, 0}));
  b.color(p::Leaf).cylinder(r * 1.08f, 0.008f, 24, true, place({0, 0.014f, 0}));
  b.color(p::Red).cylinder(r * 0.9f, 0.01f, 24, true, place({0, 0.023f, 0}));
  // Top bun: a dome.
  std::vector<LathePoint> dome = {{r * 1.0f, 0.028f}};
  for (int i = 1; i <= 6; ++i) {
    const float a = 1.5707964f * static_cast<float>(i) / 6.0f;
    dome.push_back({r * std::cos(a), 0.028f + 0.05f * std::sin(a)});
  }
  dome.insert(dome.begin(), {0.0f, 0.028f});
  b.color(p::Bun).lathe(dome, 24, true);
  // Sesame seeds on the crown.
  const glm::vec2 seeds[] = {{0.0f, 0.0f},      {0.03f, 0.012f},  {-0.028f, 0.018f}, {0.012f, -0.032f},
                             {-0.02f, -0.022f}, {0.036f, -0.02f}, {-0.04f, 0.0f}};
  for (const glm::vec2& s : seeds) {
    const float d = glm::length(s) / r;
    const float y = 0.028f + 0.05f * std::sqrt(std::max(0.0f, 1.0f - d * d));
    b.color(p::Cream).sphere(0.006f, 6, 4, place({s.x, y, s.y}, {0, 40.0f * s.x / r, 0}, {1.0f, 0.55f, 1.6f}));
  }
  return b.take();
}

Mesh skateboard(float detail) {
  MeshBuilder b(detail);
  const float deckY = 0.1f, half = 0.26f;
  // Deck with kicked-up tail and nose, grip tape on top.
  b.color(p::Orange).roundedBox({0.21f, 0.018f, 2.0f * half}, 0.008f, 2, place({0, deckY, 0}));
  b.color(p::Rubber).box({0.19f, 0.004f, 2.0f * half - 0.02f}, place({0, deckY + 0.01f, 0}));
  for (float s : {-1.0f, 1.0f}) {
    b.push(place({0, deckY, s * half}, {s * -18.0f, 0, 0}));
    b.color(p::Orange).roundedBox({0.21f, 0.018f, 0.16f}, 0.008f, 2, place({0, 0, s * 0.07f}));
    b.color(p::Rubber).box({0.19f, 0.004f, 0.13f}, place({0, 0.01f, s * 0.06f}));
    b.pop();
    // Truck: baseplate, hanger and axle, then two wheels.
    const float z = s * 0.21f;
    b.color(p::Steel).box({0.07f, 0.014f, 0.06f}, place({0, deckY - 0.016f, z}));
    b.color(p::Steel).roundedBox({0.16f, 0.024f, 0.03f}, 0.008f, 2, place({0, deckY - 0.036f, z}));
    b.color(p::Steel).tube({-0.1f, 0.03f, z}, {0.1f, 0.03f, z}, 0.005f, 8);
    for (float x : {-0.085f, 0.085f})
      b.color(p::Cream).cylinder(0.03f, 0.026f, 16, true, place({x, 0.03f, z}, {0, 0, 90}));
  }
  return b.take();
}

}  // namespace gr::props
