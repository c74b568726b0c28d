// The tap effect: where it lands, its three sparks and its end.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/automation/ui_probe.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "game/widgets/effectMouseClick.h"
#include "widgets_fixture.h"

namespace widgets::test {
namespace {

using TapEffect = WidgetScene;

// The local point is pointer / scale - canvas / 2. For (1280, 720) at scale 2/3 that is (1920,
// 1080) - (960, 540) = (960, 540), the corner opposite the origin of the screen. A scale of 0
// would divide by zero, so it is replaced by 1: (100 - 960, 50 - 540) = (-860, -490).
TEST(TapEffectPoint, TheScreenCentreIsTheLayersOrigin) {
  const struct {
    glm::vec2 pointer;
    float scale;
    glm::vec2 canvas;
    glm::vec2 local;
  } cases[] = {
      {{960, 540}, 1.0f, {1920, 1080}, {0, 0}},      {{640, 360}, 2.0f / 3.0f, {1920, 1080}, {0, 0}},
      {{0, 0}, 1.0f, {1920, 1080}, {-960, -540}},    {{1280, 720}, 2.0f / 3.0f, {1920, 1080}, {960, 540}},
      {{100, 50}, 0.0f, {1920, 1080}, {-860, -490}},  // a broken scale reads as 1
  };
  for (const auto& c : cases) {
    const glm::vec2 at = effectMouseClick::localPoint(c.pointer, c.scale, c.canvas);
    EXPECT_NEAR(at.x, c.local.x, 1e-3f) << c.pointer.x << "," << c.pointer.y;
    EXPECT_NEAR(at.y, c.local.y, 1e-3f) << c.pointer.x << "," << c.pointer.y;
  }
}

// The 2400-wide row shows that the canvas's actual width must be used: at scale 1, half of a fixed
// 1920 would put the centre tap at 1200 - 960 = 240 instead of 0.
TEST_F(TapEffect, SpawnsUnderTheFingerOnAnyScreen) {
  load();
  gr::Node& layer = node("/Canvas/EffectLayer");
  const struct {
    int w, h;
    glm::vec2 pointer;
    glm::vec2 local;
  } cases[] = {{1920, 1080, {960, 540}, {0, 0}},
               {1280, 720, {640, 360}, {0, 0}},
               {2400, 1080, {1200, 540}, {0, 0}},
               {1920, 1080, {0, 1080}, {-960, 540}}};
  for (const auto& c : cases) {
    // The size has to be set before spawning, because the pointer is converted with the canvas
    // scale of that moment.
    engine.ui().setScreenSize(c.w, c.h);
    effectMouseClick* effect = effectMouseClick::spawn(layer, c.pointer);
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->node().rect->anchoredPosition.x, c.local.x, 0.01f) << c.w << "x" << c.h;
    EXPECT_NEAR(effect->node().rect->anchoredPosition.y, c.local.y, 0.01f) << c.w << "x" << c.h;
    EXPECT_EQ(effect->node().parent(), &layer);
    // ...and drawn there: its centre on screen is the pointer.
    const auto shown = gr::automation::probeNode(engine, effect->node()).screen;
    ASSERT_TRUE(shown.has_value());
    // This goes the opposite way, from the laid-out node back to screen pixels, so an error in the
    // conversion cannot hide behind a matching expected position.
    const glm::vec2 pixels = engine.ui().referenceToScreen(*shown);
    EXPECT_NEAR(pixels.x, c.pointer.x, 0.5f) << c.w << "x" << c.h;
    EXPECT_NEAR(pixels.y, c.pointer.y, 0.5f) << c.w << "x" << c.h;
  }
}

// Positions and opacities are checked as ranges, repeated over twenty taps. Spark i lies at
// whole-number offsets from -reach up to but not including reach, with reach 30, 20 and 10, and
// its scale is 1 - 0.3 * i: 0.7, 0.4 and 0.1.
TEST_F(TapEffect, ScattersThreeSmallerSparksThenIsGone) {
  load();
  gr::Node& layer = node("/Canvas/EffectLayer");
  for (int tap = 0; tap < 20; ++tap) {
    gr::Node& effect = effectMouseClick::spawn(layer, {960, 540})->node();
    for (int i = 1; i <= 3; ++i) {
      const gr::Node* spark = effect.find("picture_" + std::to_string(i));
      ASSERT_NE(spark, nullptr) << i;
      const glm::vec2 at = spark->rect->anchoredPosition;
      const float reach = 30.0f - 10.0f * static_cast<float>(i - 1);
      for (float v : {at.x, at.y}) {
        EXPECT_EQ(v, std::floor(v));
        EXPECT_GE(v, -reach);
        EXPECT_LT(v, reach);
      }
      EXPECT_NEAR(spark->localScale().x, 1.0f - 0.3f * static_cast<float>(i), 1e-5f);
      const float alpha = spark->getComponent<gr::Image>()->color.a;
      EXPECT_GE(alpha, 0.2f);
      EXPECT_LE(alpha, 0.8f);
      EXPECT_FALSE(spark->getComponent<gr::Image>()->raycastTarget);
    }
  }
  // No frame has run since the first tap, so all twenty effects are still alive and will end
  // together.
  EXPECT_EQ(layer.children().size(), 20u);
  seconds(0.5f);
  // This pointer is good only until the next wait, during which the effect removes its own node.
  // The two checks place the end between 0.5 and 1.1 s after the tap.
  const auto* spark = layer.children().front()->find("picture_1")->getComponent<gr::Image>();
  EXPECT_GT(spark->color.a, 0.0f);
  seconds(0.6f);
  EXPECT_TRUE(layer.children().empty());
}

TEST_F(TapEffect, ATapOnTheEffectStillReachesTheGame) {
  load();
  effectMouseClick::spawn(node("/Canvas/EffectLayer"), {300, 300});
  frames(1);
  // Null needs every image of the effect to refuse raycasts, and also that nothing else in the
  // scene takes them at this spot.
  EXPECT_EQ(engine.ui().raycast({300, 300}), nullptr);
}

// This test builds its own engine instead of using the fixture, because the content folder has to
// lack the prefab. Callers of spawn must be ready for null, and the frame run afterwards shows
// that no half-built child stays on the layer.
TEST(TapEffectPrefab, AMissingPrefabIsLoggedAndSpawnsNothing) {
  gr::test::LogCapture logs;
  registerGameComponents();
  gr::EngineConfig config;
  config.contentDir = ::testing::TempDir() + "/no-content";
  gr::Engine engine(config);
  gr::Node& layer = engine.scene().createNode("EffectLayer");
  EXPECT_EQ(effectMouseClick::spawn(layer, {960, 540}), nullptr);
  EXPECT_TRUE(logs.has("Failed to spawn 'effectMouseClick'"));
  engine.frame(kFrame);
  EXPECT_TRUE(layer.children().empty());
  engine.shutdown();
}

}  // namespace
}  // namespace widgets::test
