// The floor guide line: when it draws, how its texture is tiled, and its pulse.
#include <gtest/gtest.h>

#include "engine/automation/registry.h"
#include "engine/render/line_renderer.h"
#include "game/widgets/DrawLineToPosition.h"
#include "widgets_fixture.h"

namespace widgets::test {
namespace {

// The fixture loads the scene and stops the test early if no guide line registered itself as
// Instance. The line() helper asks the guide for its renderer on every call, so the checks see the
// points and colours that DrawLine and the pulse wrote last.
class GuideLine : public WidgetScene {
 protected:
  void SetUp() override {
    load();
    ASSERT_NE(DrawLineToPosition::Instance, nullptr);
  }
  DrawLineToPosition& guide() const { return *DrawLineToPosition::Instance; }
  gr::LineRenderer& line() const { return *guide().line(); }
};

// The first two calls start from an empty line, so they only show that nothing is added. The last
// one starts from a drawn line and shows that a short path returns early without clearing; to
// remove a line, callers need HideLineRenderer.
TEST_F(GuideLine, FewerThanTwoPointsDrawNothing) {
  guide().DrawLine({{1, 0, 1}});
  EXPECT_TRUE(line().points.empty());
  guide().DrawLine({});
  EXPECT_TRUE(line().points.empty());
  guide().DrawLine({{0, 0, 0}, {1, 0, 0}});
  guide().DrawLine({{5, 0, 5}});  // a one-point path keeps the line already drawn
  EXPECT_EQ(line().points.size(), 2u);
}

TEST_F(GuideLine, WithoutALineRendererNothingHappens) {
  gr::Node& bare = make({{"name", "Bare"}, {"components", {{{"type", "DrawLineToPosition"}}}}});
  auto* other = bare.getComponent<DrawLineToPosition>();
  EXPECT_EQ(DrawLineToPosition::Instance, &guide());  // the first one stays the instance
  other->DrawLine({{0, 0, 0}, {3, 0, 4}});
  // The path is 5 m long and would tile 120 times, so a scale still at 1 shows that DrawLine left
  // before computing the tiling.
  EXPECT_EQ(other->mainTextureScale, glm::vec2(1.0f, 1.0f));
}

// The horizontal tiling is trunc(length + 1) * 20, with the length summed over the legs after the
// heights are dropped. The first row gives sqrt(9 + 16) = 5, so 120; counting its 4 m drop would
// give about 6.4 and 140. The added 1 keeps a path shorter than a metre at 20 instead of 0.
TEST_F(GuideLine, PointsLieOnTheFloorAndTheTextureTilesWithTheLength) {
  const struct {
    std::vector<glm::vec3> points;
    float tilesX;
  } cases[] = {
      {{{0, 5, 0}, {3, 1, 4}}, 120.0f},               // 5 m across the floor: trunc(6) * 20
      {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1.5f}}, 60.0f},  // 2.5 m in two legs: trunc(3.5) * 20
      {{{2, 0, 2}, {2, 0, 2}}, 20.0f},                // no length at all
      {{{0, 0, 0}, {0, 0, 0.99f}}, 20.0f},
  };
  for (const auto& c : cases) {
    guide().DrawLine(c.points);
    EXPECT_FLOAT_EQ(guide().mainTextureScale.x, c.tilesX);
    EXPECT_FLOAT_EQ(guide().mainTextureScale.y, 1.0f);
    ASSERT_EQ(line().points.size(), c.points.size());
    for (size_t i = 0; i < c.points.size(); ++i) {
      // Whatever height comes in, the points are laid just above the floor; x and z pass through
      // unchanged.
      EXPECT_FLOAT_EQ(line().points[i].y, 0.02f);
      EXPECT_FLOAT_EQ(line().points[i].x, c.points[i].x);
      EXPECT_FLOAT_EQ(line().points[i].z, c.points[i].z);
    }
  }
}

// Opacity climbs by 1 per second to 1 and falls back at the same rate, a cycle of 2 s. The rows
// build on each other: the checks fall at 0.5, 1, 1.5, 2 and 2.25 s after the draw, so their order
// matters.
TEST_F(GuideLine, OpacityPulsesRisingFirstAndStaysWhite) {
  guide().DrawLine({{0, 0, 0}, {2, 0, 0}});
  const struct {
    float after;  // seconds since the last check
    float alpha;
  } steps[] = {{0.5f, 0.5f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {0.25f, 0.25f}};
  for (const auto& s : steps) {
    seconds(s.after);
    EXPECT_NEAR(line().color.a, s.alpha, 0.03f);
    EXPECT_EQ(glm::vec3(line().color), glm::vec3(1.0f));
    EXPECT_EQ(line().endColor, line().color);
  }
  guide().HideLineRenderer();
  EXPECT_TRUE(line().points.empty());
  const float frozen = line().color.a;
  seconds(0.5f);
  EXPECT_EQ(line().color.a, frozen);  // a hidden line does not pulse
  guide().DrawLine({{0, 0, 0}, {2, 0, 0}});
  // No frame runs between the draw and this check, so DrawLine itself has to reset the pulse.
  EXPECT_EQ(line().color.a, 0.0f);  // a fresh draw fades in again
}

TEST_F(GuideLine, AutomationDrawsAndHides) {
  gr::automation::Registry& reg = automation.registry();
  using gr::Value;
  // A path crosses the automation boundary as an array of three-number arrays, one per point.
  const Value points = Value::Array{Value::Array{0.0, 1.0, 0.0}, Value::Array{0.0, 1.0, 3.0}};
  ASSERT_TRUE(reg.call("DrawLineToPosition", "DrawLine", {points}).ok());
  EXPECT_EQ(line().points.size(), 2u);
  EXPECT_EQ(reg.get("DrawLineToPosition.pointCount").value.asInt(), 2);
  ASSERT_TRUE(reg.call("DrawLineToPosition", "HideLineRenderer", {}).ok());
  EXPECT_TRUE(line().points.empty());
}

}  // namespace
}  // namespace widgets::test
