/*
 * Runs tweens on scene nodes through a real engine and checks both the motion on the way and the
 * exact resting values. A test starts a tween, then calls run, which steps engine.frame by a fixed
 * time and lets a callback sample the node after each frame. Peaks and closest distances are
 * gathered in those callbacks, and the end state is read afterwards. The path and shake
 * reproducibility tests work without the fixture, on a bare TweenPath or on engines of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtx/norm.hpp>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace gr {
namespace {

class EffectsTest : public ::testing::Test {
 protected:
  // Runs `seconds` of frames, calling `sample` after each one.
  template <class F>
  void run(float seconds, float dt, F sample) {
    // Adding 0.5 rounds to the nearest count. A quotient such as 1.1 / 0.01 may come out just
    // below 110, and plain truncation would then lose a frame.
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) {
      engine.frame(dt);
      sample();
    }
  }
  void run(float seconds, float dt = 0.05f) {
    run(seconds, dt, [] {});
  }
  // Must be declared before node, whose initializer already uses the engine's scene.
  Engine engine;
  Node& node = engine.scene().createNode("Target");
};

// A quaternion and its negative describe the same rotation, so the absolute value of the dot
// product is compared with 1. Both inputs must have unit length.
bool sameRotation(const glm::quat& a, const glm::quat& b, float eps = 1e-4f) {
  return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < eps;
}

TEST_F(EffectsTest, JumpPeaksAtItsPowerAndLandsOnTheEnd) {
  const glm::vec3 end{2.0f, 0.0f, -1.0f};
  float highest = 0.0f;
  int landed = 0;
  tween::jump(node, end, 1.5f, 1, 1.0f).onComplete([&] { ++landed; });
  // Runs a little past the one-second tween, so that the completion callback has fired and a
  // second call would be noticed.
  run(1.1f, 0.01f, [&] { highest = std::max(highest, node.position().y); });
  EXPECT_NEAR(highest, 1.5f, 1e-3f);
  EXPECT_EQ(node.position(), end);
  EXPECT_EQ(landed, 1);
}

TEST_F(EffectsTest, EveryJumpOfASeriesReturnsToTheLine) {
  node.setLocalPosition({0.0f, 1.0f, 0.0f});
  std::vector<float> heights;
  // relative() makes the target an offset from the start: (0, 1, 0) plus (4, 0, 0) ends at (4, 1,
  // 0).
  tween::jumpLocal(node, {4.0f, 0.0f, 0.0f}, 0.5f, 2, 1.0f).relative();
  run(1.0f, 0.25f, [&] { heights.push_back(node.localPosition().y); });
  // Quarter times: top of the first arc, between the arcs, top of the second, landed.
  ASSERT_EQ(heights.size(), 4u);
  EXPECT_NEAR(heights[0], 1.5f, 1e-5f);
  EXPECT_NEAR(heights[1], 1.0f, 1e-5f);
  EXPECT_NEAR(heights[2], 1.5f, 1e-5f);
  EXPECT_EQ(node.localPosition(), glm::vec3(4.0f, 1.0f, 0.0f));
}

struct PathCase {
  const char* name;
  PathType type;
};

class PathThroughPoints : public EffectsTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathThroughPoints, PassesEveryPointAndEndsOnTheLast) {
  const std::vector<glm::vec3> points{{1, 0, 0}, {1, 0, 1}, {0, 1, 2}};
  // Starts far above real distances, so the first sample replaces it.
  std::vector<float> nearest(points.size(), 1e9f);
  tween::path(node, points, 1.0f, GetParam().type).ease(Ease::Linear);
  // The path starts at the node's own position, the origin. The straight route is about 3.73 long,
  // so 500 frames move it some 0.0075 each and a sample falls within 0.01 of each point.
  run(1.0f, 0.002f, [&] {
    for (size_t i = 0; i < points.size(); ++i)
      nearest[i] = std::min(nearest[i], glm::distance(node.position(), points[i]));
  });
  for (size_t i = 0; i < points.size(); ++i) EXPECT_LT(nearest[i], 0.01f) << "point " << i;
  EXPECT_EQ(node.position(), points.back());
}

INSTANTIATE_TEST_SUITE_P(Types, PathThroughPoints,
                         ::testing::Values(PathCase{"Linear", PathType::Linear},
                                           PathCase{"CatmullRom", PathType::CatmullRom}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TweenPath, WalksAtConstantSpeedAndHitsPointsExactly) {
  // The segments are 1 and 3 long. Progress is measured by distance: 0.25 of 4 is 1, the corner,
  // and 0.5 is 2, one unit into the second segment.
  const TweenPath line({{0, 0, 0}, {1, 0, 0}, {1, 0, 3}}, PathType::Linear);
  EXPECT_FLOAT_EQ(line.length(), 4.0f);
  EXPECT_EQ(line.at(0.25f), glm::vec3(1, 0, 0));
  EXPECT_NEAR(line.at(0.5f).z, 1.0f, 1e-5f);
  EXPECT_EQ(line.at(1.0f), glm::vec3(1, 0, 3));
  // Progress below 0 is clamped to the start.
  EXPECT_EQ(line.at(-1.0f), glm::vec3(0, 0, 0));

  const TweenPath curve({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, PathType::CatmullRom, 20);
  EXPECT_NEAR(glm::distance(curve.at(0.5f), glm::vec3(1, 1, 0)), 0.0f, 1e-3f);  // symmetric: the middle point
  EXPECT_GT(curve.length(), 2.0f * std::sqrt(2.0f) - 1e-3f);                    // a curve is longer than the chords
  // A single point is returned for any progress asked here, and a path with no points gives the
  // origin.
  EXPECT_EQ(TweenPath({{5, 5, 5}}, PathType::CatmullRom).at(0.5f), glm::vec3(5, 5, 5));
  EXPECT_EQ(TweenPath().at(0.5f), glm::vec3(0.0f));
}

TEST_F(EffectsTest, PathCanFaceAlongItsWay) {
  PathOptions options;
  options.orientToPath = true;
  tween::path(node, {{0, 0, 5}, {5, 0, 5}}, 1.0f, PathType::Linear, options).ease(Ease::Linear);
  // The route from the origin has two legs of 5. At 0.25 s the node is 2.5 along the first, facing
  // +z, and at 0.75 s it is 2.5 along the second, facing +x.
  run(0.25f);
  EXPECT_NEAR(glm::distance(node.forward(), glm::vec3(0, 0, 1)), 0.0f, 1e-3f);
  run(0.5f);
  EXPECT_NEAR(glm::distance(node.forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-3f);
}

TEST_F(EffectsTest, PathWithoutPointsJustWaits) {
  int done = 0;
  // An empty path still lasts its full duration and completes once, without moving the node.
  tween::path(node, {}, 0.2f).onComplete([&] { ++done; });
  run(0.3f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(node.position(), glm::vec3(0.0f));
}

// The offsets a shake applies, frame by frame, on a fresh engine with `seed`.
std::vector<glm::vec3> shakeTrace(uint64_t seed) {
  EngineConfig config;
  config.seed = seed;
  Engine engine(config);
  Node& n = engine.scene().createNode("Shaken");
  n.setLocalScale(glm::vec3(2.0f));
  tween::shakeScale(n, 0.5f, 1.0f, 10, 90.0f, true);
  std::vector<glm::vec3> trace;
  // Twelve frames of 0.05 make 0.6 s, longer than the 0.5 s shake, so the last entry shows the
  // state after it ended.
  for (int i = 0; i < 12; ++i) {
    engine.frame(0.05f);
    // Subtracting the starting scale leaves just the offset added by the shake.
    trace.push_back(n.localScale() - glm::vec3(2.0f));
  }
  return trace;
}

TEST(Shake, IsReproducibleStaysWithinStrengthAndEndsAtRest) {
  const auto first = shakeTrace(7);
  // Exact equality is intended: the same seed and the same frame steps must repeat the trace bit
  // for bit.
  EXPECT_EQ(first, shakeTrace(7));
  EXPECT_NE(first, shakeTrace(8));
  float largest = 0.0f;
  for (const glm::vec3& offset : first) largest = std::max(largest, glm::length(offset));
  EXPECT_LE(largest, 1.0f + 1e-5f);
  EXPECT_GT(largest, 0.3f);
  EXPECT_EQ(first.back(), glm::vec3(0.0f));
}

TEST_F(EffectsTest, ShakesFadeOutWhenAsked) {
  // Returns how strong the last quarter of a shake is compared with the first, so a value well
  // below 1 means that it faded. Each call resets the position and runs the whole second, which
  // ends one shake before the next begins.
  const auto strongest = [&](bool fadeOut) {
    node.setLocalPosition(glm::vec3(0.0f));
    tween::shakePosition(node, 1.0f, 1.0f, 20, 90.0f, fadeOut);
    float early = 0.0f, late = 0.0f;  // the widest jolt of the first and of the last quarter
    int frame = 0;
    run(1.0f, 0.01f, [&] {
      const float size = glm::length(node.localPosition());
      ++frame;
      if (frame <= 25) early = std::max(early, size);
      if (frame > 75) late = std::max(late, size);
    });
    return late / early;
  };
  EXPECT_LT(strongest(true), 0.4f);
  EXPECT_GT(strongest(false), 0.6f);
}

TEST_F(EffectsTest, ShakeRotationTurnsAndComesBack) {
  const glm::quat start = glm::quat(glm::radians(glm::vec3(0, 30, 0)));
  node.setLocalRotation(start);
  float widest = 0.0f;
  tween::shakeRotation(node, 0.5f, glm::vec3(0, 0, 20), 10, 90.0f, false);
  // Multiplying by the inverse of the start leaves the turn made since then, and its angle can be
  // held against the strength of 20 degrees.
  run(0.5f, 0.01f, [&] { widest = std::max(widest, glm::angle(glm::inverse(start) * node.localRotation())); });
  EXPECT_GT(widest, glm::radians(5.0f));
  EXPECT_LE(widest, glm::radians(20.0f) + 1e-3f);
  EXPECT_EQ(node.localRotation(), start);
}

TEST_F(EffectsTest, PunchKicksSwingsBackAndSettles) {
  float highest = 1.0f, lowest = 1.0f;
  tween::punchScale(node, glm::vec3(0.5f), 1.0f, 10, 1.0f);
  run(1.0f, 0.005f, [&] {
    highest = std::max(highest, node.localScale().x);
    lowest = std::min(lowest, node.localScale().x);
  });
  // The first swing reaches about 95 percent of the punch of 0.5, so the scale peaks near 1.475.
  EXPECT_NEAR(highest, 1.0f + 0.5f * 0.95f, 0.01f);  // the first swing, barely damped
  EXPECT_LT(lowest, 0.6f);                           // full elasticity swings past the start
  EXPECT_EQ(node.localScale(), glm::vec3(1.0f));

  // Reset to the starting height, so the minimum changes only if the node dips below it.
  lowest = 0.0f;
  tween::punchPosition(node, {0, 1, 0}, 0.5f, 6, 0.0f);
  run(0.5f, 0.005f, [&] { lowest = std::min(lowest, node.localPosition().y); });
  EXPECT_GE(lowest, 0.0f);  // no elasticity: never below the start
  EXPECT_EQ(node.localPosition(), glm::vec3(0.0f));
}

TEST_F(EffectsTest, FastTurnsTakeTheShortWayAndBeyond360KeepsFullTurns) {
  tween::rotateLocal(node, {0, 180, 0}, 0.5f).ease(Ease::Linear);
  // Half of the 0.5 s at linear speed gives half of the 180 degrees.
  run(0.25f);
  EXPECT_TRUE(sameRotation(node.localRotation(), glm::quat(glm::radians(glm::vec3(0, 90, 0)))));
  run(0.3f);
  EXPECT_TRUE(sameRotation(node.localRotation(), glm::quat(glm::radians(glm::vec3(0, 180, 0)))));

  // A wheel: 2 turns and a quarter about z.
  Node& wheel = engine.scene().createNode("Wheel");
  // 810 degrees is two full turns and 90 more. This mode keeps the full turns, so at half time the
  // wheel has covered 405 degrees, which looks like 45.
  tween::rotateLocal(wheel, {0, 0, 810}, 1.0f, RotateMode::FastBeyond360).ease(Ease::Linear);
  run(0.25f);  // 202.5 degrees
  EXPECT_TRUE(sameRotation(wheel.localRotation(), glm::quat(glm::radians(glm::vec3(0, 0, 202.5f)))));
  run(0.25f);  // 405 = 45 degrees
  EXPECT_TRUE(sameRotation(wheel.localRotation(), glm::quat(glm::radians(glm::vec3(0, 0, 45)))));
  run(0.5f);
  EXPECT_TRUE(sameRotation(wheel.localRotation(), glm::quat(glm::radians(glm::vec3(0, 0, 90)))));
}

TEST_F(EffectsTest, RelativeSpinRestartsForever) {
  node.setLocalEulerAngles({0, 120, 0});
  tween::rotateLocal(node, {0, 360, 0}, 1.0f, RotateMode::FastBeyond360).relative().ease(Ease::Linear).loops(-1);
  // One full loop returns to 120 degrees, and the extra quarter second adds a quarter of 360,
  // giving 210.
  run(1.25f);
  EXPECT_TRUE(sameRotation(node.localRotation(), glm::quat(glm::radians(glm::vec3(0, 210, 0)))));
}

TEST_F(EffectsTest, WorldTurnsAndMovesAllowForTheParent) {
  Node& parent = engine.scene().createNode("Parent");
  parent.setLocalPosition({10, 0, 0});
  parent.setLocalEulerAngles({0, 90, 0});
  Node& child = parent.createChild("Child");
  // The target is in world space. The parent is moved and turned, so using the target as a local
  // value would leave the child at (10, 0, 0).
  tween::move(child, {0, 0, 0}, 0.2f);
  // The quaternion constructor takes w first, so this is the identity rotation.
  tween::rotate(child, glm::quat(1, 0, 0, 0), 0.2f);
  run(0.3f);
  EXPECT_NEAR(glm::length(child.position()), 0.0f, 1e-4f);
  EXPECT_TRUE(sameRotation(child.rotation(), glm::quat(1, 0, 0, 0)));
}

TEST_F(EffectsTest, UiTweensReachTheirValues) {
  auto& image = node.addComponent<Image>();
  auto& label = engine.scene().createNode("Label").addComponent<Graphic>();
  image.fillAmount = 0.0f;
  tween::fillAmount(image, 0.75f, 0.2f);
  tween::fade(image, 0.25f, 0.2f);
  tween::color(label, {1, 0, 0, 0.5f}, 0.2f);
  tween::anchoredPositionX(node, 50.0f, 0.2f);
  tween::sizeDelta(node, {20, 30}, 0.2f);
  // Checked before any frame has run: the rect must exist by the time the tweens are created, and
  // the lines below dereference it.
  EXPECT_TRUE(node.rect.has_value());
  // Set after the tween was created. The x tween must write only x, so this 7 has to survive to
  // the end.
  node.rectTransform().anchoredPosition.y = 7.0f;
  run(0.3f);
  EXPECT_EQ(image.fillAmount, 0.75f);
  // The fade changes alpha alone and leaves the other channels at 1.
  EXPECT_EQ(image.color, glm::vec4(1, 1, 1, 0.25f));
  EXPECT_EQ(label.color, glm::vec4(1, 0, 0, 0.5f));
  EXPECT_EQ(node.rect->anchoredPosition, glm::vec2(50, 7));
  EXPECT_EQ(node.rect->sizeDelta, glm::vec2(20, 30));
  // A finished tween no longer counts as active on its target.
  EXPECT_TRUE(tween::isTweening(label) == false);
}

}  // namespace
}  // namespace gr
