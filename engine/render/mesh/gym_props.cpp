/*
 * Assembles the training equipment from MeshBuilder primitives, one function per prop, each with
 * its own builder whose finished mesh is handed back by take(). Colour is builder state, so it is
 * set before the shape it paints, also for the plate helper, which draws in whatever colour its
 * caller chose. Mirrored parts come from loops over a sign or an x position. The squat rack reuses
 * the finished barbell mesh, so a change to the barbell shows up there as well.
 */
#include "engine/render/mesh/gym_props.h"

#include <algorithm>
#include <vector>

#include "engine/render/mesh/mesh_builder.h"
#include "engine/render/mesh/palette.h"

namespace gr::props {

namespace p = palette;

namespace {

// A bevelled weight plate standing in YZ (its axis along X), centred on the origin.
void plate(MeshBuilder& b, float radius, float thickness, float x) {
  // The bevel is capped at 0.6 of the half thickness, so the two bevels never meet and a flat rim
  // remains: a 0.05 m plate gets 0.015, a 0.04 m one 0.6 * 0.02 = 0.012. The hole matches the 0.03
  // m radius of the barbell's sleeves.
  const float t = thickness * 0.5f, bevel = std::min(0.015f, t * 0.6f), hole = 0.03f;
  // The outline goes up the outside and returns to its first point, so its last stretch forms the
  // wall of the hole, facing the axis.
  const std::vector<LathePoint> profile = {{hole, -t},          {radius - bevel, -t}, {radius, -t + bevel},
                                           {radius, t - bevel}, {radius - bevel, t},  {hole, t},
                                           {hole, -t}};
  // Unsmoothed, so the bevels keep crisp edges. The turn of -90 about Z sends the lathe's Y axis
  // to +X.
  b.lathe(profile, 20, false, place({x, 0, 0}, {0, 0, -90}));
}

}  // namespace

Mesh bench(float detail) {
  MeshBuilder b(detail);
  // The pad's underside is at 0.47 - 0.065 = 0.405, slightly below the frame's top at 0.41, so the
  // two overlap instead of leaving a slit.
  b.color(p::Red).roundedBox({0.36f, 0.13f, 1.2f}, 0.055f, 3, place({0, 0.47f, 0.05f}));
  b.color(p::Frame).box({0.2f, 0.04f, 1.05f}, place({0, 0.39f, 0.05f}));
  for (float z : {-0.38f, 0.45f}) {
    b.color(p::Frame).tube({0, 0.05f, z}, {0, 0.38f, z}, 0.035f);
    b.color(p::Rubber).roundedBox({0.52f, 0.06f, 0.09f}, 0.025f, 2, place({0, 0.03f, z}));
  }
  // Bar uprights at the head end, with yellow hooks.
  for (float x : {-0.32f, 0.32f}) {
    b.color(p::Steel).tube({x, 0.0f, -0.6f}, {x, 1.05f, -0.6f}, 0.03f);
    b.color(p::Yellow).roundedBox({0.06f, 0.1f, 0.12f}, 0.02f, 2, place({x, 1.0f, -0.56f}));
  }
  b.color(p::Frame).tube({-0.32f, 0.05f, -0.6f}, {0.32f, 0.05f, -0.6f}, 0.03f);
  return b.take();
}

Mesh dumbbell(float detail) {
  MeshBuilder b(detail);
  b.color(p::Steel).tube({-0.15f, 0, 0}, {0.15f, 0, 0}, 0.019f, 10);
  // The grip is a slightly thicker sleeve around the bar, 0.022 against 0.019, and is left without
  // end caps.
  b.color(p::Frame).tube({-0.11f, 0, 0}, {0.11f, 0, 0}, 0.022f, 12, false);
  for (float s : {-1.0f, 1.0f}) {
    // The heads start at 0.19 - 0.05 = 0.14, so the bar's ends at 0.15 are hidden inside them.
    b.color(p::Blue).roundedBox({0.1f, 0.15f, 0.15f}, 0.035f, 2, place({s * 0.19f, 0, 0}));
    b.color(p::Steel).tube({s * 0.125f, 0, 0}, {s * 0.145f, 0, 0}, 0.04f, 10);
  }
  return b.take();
}

Mesh barbell(float detail) {
  MeshBuilder b(detail);
  b.color(p::Steel).tube({-0.9f, 0, 0}, {0.9f, 0, 0}, 0.02f, 10);
  // Going outwards on either side: collar to 0.57, red plate 0.585 to 0.635, blue plate 0.65 to
  // 0.69, clip from 0.70. A thicker plate needs the parts beyond it moved.
  for (float s : {-1.0f, 1.0f}) {
    b.color(p::Steel).tube({s * 0.55f, 0, 0}, {s * 0.9f, 0, 0}, 0.03f, 10);
    b.color(p::Frame).tube({s * 0.54f, 0, 0}, {s * 0.57f, 0, 0}, 0.045f, 12);
    b.color(p::Red);
    plate(b, 0.22f, 0.05f, s * 0.61f);
    b.color(p::Blue);
    plate(b, 0.17f, 0.04f, s * 0.67f);
    b.color(p::Frame).tube({s * 0.7f, 0, 0}, {s * 0.72f, 0, 0}, 0.04f, 12);
  }
  return b.take();
}

Mesh treadmill(float detail) {
  MeshBuilder b(detail);
  b.color(p::Frame).roundedBox({0.8f, 0.18f, 1.8f}, 0.06f, 3, place({0, 0.09f, 0}));
  b.color(p::Rubber).box({0.6f, 0.03f, 1.62f}, place({0, 0.19f, 0.02f}));
  for (float x : {-0.36f, 0.36f}) {
    b.color(p::Blue).roundedBox({0.1f, 0.06f, 1.72f}, 0.025f, 2, place({x, 0.2f, 0.02f}));
    // The uprights lean outwards and away from the belt: the foot is at 0.92 of x and z = -0.8,
    // the top at full x and z = -0.95.
    b.color(p::Steel).tube({x * 0.92f, 0.15f, -0.8f}, {x, 1.15f, -0.95f}, 0.035f);
    b.color(p::Steel).tube({x, 1.1f, -0.92f}, {x, 1.05f, -0.42f}, 0.03f);
    b.color(p::Rubber).sphere(0.04f, 10, 6, place({x, 1.05f, -0.42f}));
  }
  b.color(p::Rubber).tube({-0.4f, 0.1f, 0.86f}, {0.4f, 0.1f, 0.86f}, 0.08f, 12);
  // Console, tilted towards the runner.
  b.push(place({0, 1.22f, -0.97f}, {25, 0, 0}));
  // Console parts are placed in the pushed frame, so one matrix tilts them together. The housing's
  // face is at z = 0.07, and the screen centred there stands out by half its 2 cm.
  b.color(p::Frame).roundedBox({0.82f, 0.3f, 0.14f}, 0.05f, 3);
  b.color(p::Screen).box({0.48f, 0.15f, 0.02f}, place({0, 0.02f, 0.07f}));
  b.color(p::Orange).sphere(0.025f, 8, 5, place({-0.31f, 0, 0.07f}));
  b.color(p::Green).sphere(0.025f, 8, 5, place({0.31f, 0, 0.07f}));
  b.pop();
  return b.take();
}

Mesh squatRack(float detail) {
  MeshBuilder b(detail);
  const float hx = 0.62f, hz = 0.36f, height = 2.2f;
  for (float x : {-hx, hx}) {
    for (float z : {-hz, hz})
      b.color(p::Red).roundedBox({0.08f, height, 0.08f}, 0.02f, 2, place({x, height * 0.5f, z}));
    b.color(p::Frame).roundedBox({0.1f, 0.06f, 1.0f}, 0.02f, 2, place({x, 0.03f, 0}));
    b.color(p::Frame).box({0.07f, 0.07f, 2.0f * hz}, place({x, height - 0.04f, 0}));
    // Hooks on the front posts and safety arms between the posts.
    b.color(p::Yellow).roundedBox({0.1f, 0.06f, 0.14f}, 0.02f, 2, place({x, 1.38f, hz + 0.06f}));
    b.color(p::Yellow).roundedBox({0.06f, 0.06f, 2.0f * hz + 0.3f}, 0.02f, 2, place({x * 0.9f, 0.8f, 0}));
  }
  // Only the back gets a beam at the top; the front posts are joined by the thinner bar 0.2 m
  // below their tops.
  b.color(p::Frame).box({2.0f * hx, 0.07f, 0.07f}, place({0, height - 0.04f, -hz}));
  b.color(p::Steel).tube({-hx, height - 0.2f, hz}, {hx, height - 0.2f, hz}, 0.025f);
  // White keeps the barbell's own colours, since add() multiplies by the current colour. The
  // height of 1.45 puts the bar just above the hooks, whose tops are at 1.41.
  b.color(glm::vec3(1.0f)).add(barbell(detail), place({0, 1.45f, hz + 0.08f}));
  return b.take();
}

Mesh sandbag(float detail) {
  MeshBuilder b(detail);
  b.color(p::Frame).roundedBox({0.8f, 0.08f, 0.8f}, 0.03f, 2, place({0, 0.04f, -0.15f}));
  b.color(p::Frame).tube({0, 0.05f, -0.42f}, {0, 2.3f, -0.42f}, 0.045f);
  b.color(p::Frame).tube({0, 2.25f, -0.46f}, {0, 2.25f, 0.12f}, 0.035f);
  b.color(p::Steel).tube({0, 2.25f, 0.1f}, {0, 2.0f, 0.1f}, 0.012f, 8);
  // The bag's parts are placed around its centre. Its cap reaches from 1.95 to 2.01 in the prop's
  // space and so encloses the rope's lower end at 2.0.
  b.push(place({0, 1.45f, 0.1f}));
  b.color(p::Red).capsule(0.22f, 1.05f, 18, 6);
  b.color(p::Rubber).cylinder(0.16f, 0.08f, 0.06f, 16, true, place({0, 0.53f, 0}));
  // The capsule's straight part ends at 1.05 / 2 - 0.22 = 0.305, so straps at 0.3 still lie where
  // the bag has its full radius.
  for (float y : {0.3f, -0.3f}) b.color(p::Frame).torus(0.222f, 0.016f, 24, 6, place({0, y, 0}));
  b.color(p::Cream).box({0.16f, 0.2f, 0.02f}, place({0, 0.05f, 0.214f}));
  b.pop();
  return b.take();
}

Mesh boxingRing(float detail) {
  MeshBuilder b(detail);
  const float half = 2.5f, top = 0.62f, post = 2.3f;
  b.color(p::Blue).roundedBox({2 * half, 0.6f, 2 * half}, 0.08f, 3, place({0, 0.3f, 0}));
  b.color(p::Canvas).box({2 * half - 0.2f, 0.04f, 2 * half - 0.2f}, place({0, top, 0}));
  // The corners are listed in order around the ring, because the ropes join corner i to (i + 1) %
  // 4, the last one closing back to the first.
  const glm::vec3 corner[4] = {{-post, 0, -post}, {post, 0, -post}, {post, 0, post}, {-post, 0, post}};
  const glm::vec3 padColour[4] = {p::Red, p::Cream, p::Blue, p::Cream};
  for (int i = 0; i < 4; ++i) {
    b.color(p::Steel).tube(corner[i] + glm::vec3(0, top, 0), corner[i] + glm::vec3(0, top + 1.2f, 0), 0.06f);
    b.color(padColour[i]).roundedBox({0.18f, 0.95f, 0.18f}, 0.06f, 2, place(corner[i] + glm::vec3(0, top + 0.65f, 0)));
  }
  const glm::vec3 ropeColour[3] = {p::Red, p::Cream, p::Blue};
  for (int level = 0; level < 3; ++level) {
    // The ropes hang at 0.97, 1.30 and 1.63, below the post tops at 1.82.
    const glm::vec3 up{0, top + 0.35f + 0.33f * static_cast<float>(level), 0};
    for (int i = 0; i < 4; ++i) b.color(ropeColour[level]).tube(corner[i] + up, corner[(i + 1) % 4] + up, 0.028f, 8);
  }
  for (int step = 0; step < 3; ++step) {
    // The steps stand on the floor and grow by 0.2 m towards the ring: 0.2 at z = 3.25, 0.4 at
    // 2.95 and 0.6 at 2.65, where the last one touches the platform's side at 2.5.
    const float h = 0.2f * static_cast<float>(step + 1);
    b.color(p::Frame).box({1.0f, h, 0.3f}, place({1.4f, h * 0.5f, half + 0.75f - 0.3f * static_cast<float>(step)}));
  }
  return b.take();
}

Mesh coin(float detail) {
  MeshBuilder b(detail);
  // The coin is modelled lying flat. Turning by 90 about X sends +Y to +Z, which makes the upper
  // face the front, and stands the long side of the mark upright.
  b.push(place({0, 0, 0}, {90, 0, 0}));
  b.color(p::Yellow).cylinder(0.25f, 0.06f, 28);
  b.color(p::Orange).torus(0.22f, 0.03f, 28, 6, place({0, 0.03f, 0}));
  b.color(p::Orange).torus(0.22f, 0.03f, 28, 6, place({0, -0.03f, 0}));
  b.color(p::Orange).box({0.08f, 0.02f, 0.22f}, place({0, 0.032f, 0}));
  b.color(p::Orange).box({0.08f, 0.02f, 0.22f}, place({0, -0.032f, 0}));
  b.pop();
  return b.take();
}

}  // namespace gr::props
