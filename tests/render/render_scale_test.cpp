// The 3D scene drawn at fewer pixels than the window and stretched over it: the picture keeps
// its place and its shadows, and the UI over it stays at the window's own resolution.
#include "engine/render/camera.h"
#include "engine/render/gles3/label_pass.h"
#include "engine/render/gles3/scene_target.h"
#include "engine/render/gles3/ui_overlay_pass.h"
#include "engine/render/humanoid_visual.h"
#include "engine/render/light.h"
#include "engine/render/mesh_visual.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "render/render_fixture.h"
#include "support/case_name.h"

namespace gr::testing {
namespace {

class RenderScaleTest : public LitStageFixture {
 protected:
  void TearDown() override {
    if (renderer_) renderer_->setRenderScale(0.0f);  // the suite's renderer goes back to its default
  }
  RgbaImage drawAt(float scale) {
    renderer().setRenderScale(scale);
    return draw();
  }
  static glm::ivec3 rgb(const RgbaImage& image, glm::ivec2 p) { return glm::ivec3(glm::u8vec3(image.at(p.x, p.y))); }
  Node& put(const char* mesh, glm::vec3 at, glm::vec3 scale, glm::vec4 color) {
    Node& n = scene().createNode(mesh);
    n.setLocalPosition(at);
    n.setLocalScale(scale);
    n.addComponent<MeshVisual>(mesh).material.baseColor = color;
    return n;
  }
};

TEST_F(RenderScaleTest, TheScaledSceneFillsTheWholeWindowInItsPlace) {
  light->shadows = false;
  put("prim/box", {0, 0, 0}, glm::vec3(1.5f), {0.9f, 0.2f, 0.2f, 1.0f});
  const RgbaImage full = drawAt(1.0f);
  for (float scale : {0.7f, 0.5f, 0.25f}) {
    SCOPED_TRACE(scale);
    const RgbaImage scaled = drawAt(scale);
    ASSERT_EQ(scaled.width, kWidth) << "the picture is the window's size, whatever the scale";
    ASSERT_EQ(scaled.height, kHeight);
    // Corners are the clear colour (nothing left undrawn), the box's middle is red, and the
    // box's edges are where they were (up to the blur of the stretch).
    for (glm::ivec2 corner :
         {glm::ivec2(1, 1), glm::ivec2(kWidth - 2, 1), glm::ivec2(1, kHeight - 2), glm::ivec2(kWidth - 2, kHeight - 2)})
      EXPECT_NEAR(rgb(scaled, corner).b, 153, 2) << corner.x << "," << corner.y;
    const glm::ivec2 front = pixelOf({0, 0, 0.75f});
    EXPECT_GT(rgb(scaled, front).r, rgb(scaled, front).b + 30) << "the box is there";
    EXPECT_NEAR(rgb(scaled, front).r, rgb(full, front).r, 4) << "in the same light";
    int fullRed = 0, scaledRed = 0;
    for (int x = 0; x < kWidth; ++x) {
      fullRed += rgb(full, {x, kHeight / 2}).r > 128;
      scaledRed += rgb(scaled, {x, kHeight / 2}).r > 128;
    }
    EXPECT_NEAR(scaledRed, fullRed, scale < 0.5f ? 6 : 3);
  }
}

TEST_F(RenderScaleTest, AWalkingCharacterKeepsItsShadowAtAReducedScale) {
  renderer().setRenderScale(0.5f);
  Node& walker = shadowWalkStage();
  auto shadowSpot = [&](float x) { return groundShadowOf({x, 1.1f, 0.0f}); };  // of the chest
  auto dark = [&](const RgbaImage& image, glm::ivec2 p) { return rgb(image, p).r < 215; };
  for (int i = 0; i < 3; ++i) {
    walker.setLocalPosition({-1.2f, 0, 0});
    draw();
  }
  for (float x : {-1.2f, -0.6f, 0.0f, 1.2f}) {
    walker.setLocalPosition({x, 0, 0});
    const RgbaImage image = draw();
    EXPECT_TRUE(dark(image, shadowSpot(x))) << "the shadow is under the walker at " << x;
    if (x > -1.2f) {
      EXPECT_FALSE(dark(image, shadowSpot(-1.2f))) << "and not where it was, at " << x;
    }
  }
}

// The UI goes over the stretched scene at the window's resolution: at any scale its pixels are
// those of a full-size frame, hard edges and glyphs included.
TEST_F(RenderScaleTest, TheUiStaysSharpAtFullSize) {
  std::string error;
  auto ui = UiOverlayPass::create(&error);
  if (!ui) GR_SKIP_WITHOUT_GL("no UI painter: " << error);
  auto withUi = createGlesRenderer(window(), &error);  // overlays stay with their renderer
  ASSERT_TRUE(withUi) << error;
  withUi->addOverlay(std::make_unique<LabelPass>(ui->painter()));
  withUi->addOverlay(std::move(ui));
  light->shadows = false;
  Node& canvas = scene().createNode("Canvas");
  canvas.addComponent<Canvas>();
  Node& bar = canvas.createChild("Bar");
  bar.rectTransform().sizeDelta = {1001, 333};  // edges between pixels: a blur would show
  auto& image = bar.addComponent<Image>();
  image.color = {1, 1, 1, 1};
  Node& title = canvas.createChild("Title");
  title.rectTransform().sizeDelta = {1600, 200};
  title.rectTransform().anchoredPosition = {0, 360};
  title.addComponent<Text>().setText("\u529B\u91CF 120");
  auto frameAt = [&](float scale) {
    withUi->setRenderScale(scale);
    withUi->render(scene());
    RgbaImage out;
    EXPECT_TRUE(withUi->readPixels(out));
    return out;
  };
  const RgbaImage full = frameAt(1.0f);
  const RgbaImage half = frameAt(0.5f);
  keep(half, "render_scale_ui_half.png");
  // The background is one flat colour, so only the UI could differ: not a pixel may.
  ASSERT_EQ(full.width, half.width);
  int differing = 0, white = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const glm::ivec3 a = rgb(full, {x, y}), b = rgb(half, {x, y});
      differing += glm::any(glm::greaterThan(glm::abs(a - b), glm::ivec3(1)));
      white += a.r > 250 && a.g > 250 && a.b > 250;
    }
  EXPECT_GT(white, 1000) << "the bar shows";
  EXPECT_EQ(differing, 0);
}

struct ScaledSizeCase {
  glm::ivec2 drawable;
  float scale;
  glm::ivec2 expected;
};

class SceneTargetSizeTest : public ::testing::TestWithParam<ScaledSizeCase> {};

TEST_P(SceneTargetSizeTest, EachSideIsScaledRoundedAndAtLeastAPixel) {
  const ScaledSizeCase& c = GetParam();
  EXPECT_EQ(SceneTarget::scaledSize(c.drawable, c.scale), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SceneTargetSizeTest,
    ::testing::Values(ScaledSizeCase{{1280, 720}, 0.7f, {896, 504}}, ScaledSizeCase{{1280, 720}, 1.0f, {1280, 720}},
                      ScaledSizeCase{{1280, 720}, 1.5f, {1280, 720}},  // never above the window
                      ScaledSizeCase{{3, 3}, 0.5f, {2, 2}},            // halves round up
                      ScaledSizeCase{{1, 1}, 0.25f, {1, 1}}, ScaledSizeCase{{400, 2}, 0.25f, {100, 1}}),
    [](const auto& info) {
      const ScaledSizeCase& c = info.param;
      return std::to_string(c.drawable.x) + "x" + std::to_string(c.drawable.y) + "At" + gr::test::caseName(c.scale);
    });

TEST(SoftwareRasterizerTest, MesasAndGooglesCpuRasterizersAreKnownByName) {
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},          {"softpipe", true},         {"Google SwiftShader", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false}, {"Adreno (TM) 640", false}, {"", false},
  };
  for (const auto& [name, software] : cases) EXPECT_EQ(isSoftwareRasterizer(name), software) << name;
}

TEST_F(RenderScaleTest, TheScaleIsKeptInItsRangeAndZeroPicksTheDefault) {
  renderer().setRenderScale(0.1f);
  EXPECT_FLOAT_EQ(renderer().renderScale(), 0.25f);
  renderer().setRenderScale(3.0f);
  EXPECT_FLOAT_EQ(renderer().renderScale(), 1.0f);
  renderer().setRenderScale(0.0f);
  EXPECT_FLOAT_EQ(renderer().renderScale(), isSoftwareRasterizer(window().glRenderer()) ? kSoftwareRenderScale : 1.0f);
}

}  // namespace
}  // namespace gr::testing
