// The UI painter on a real GL ES context (SDL offscreen): pictures, not just calls.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/gles3/ui_painter.h"
#include "engine/render/rgba_image.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/sdl/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "render/gl_required.h"

namespace gr {
namespace {

constexpr int kWidth = 640, kHeight = 360;  // a third of the 1920x1080 reference

class UiPainterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WindowOptions options;
    options.offscreen = true;
    options.width = kWidth;
    options.height = kHeight;
    std::string error;
    window_ = Window::create(options, &error).release();
    if (!window_) {
      skipReason_ = "no GL context: " + error;
      return;
    }
    painter_ = new UiPainter();
    if (!painter_->init(&error)) skipReason_ = error;
  }
  static void TearDownTestSuite() {
    if (painter_) painter_->shutdown();
    delete painter_;
    delete window_;
    painter_ = nullptr;
    window_ = nullptr;
  }

  void SetUp() override {
    if (!skipReason_.empty()) GR_SKIP_WITHOUT_GL(skipReason_);
    canvasNode_ = &engine_.scene().createNode("Canvas");
    canvasNode_->addComponent<Canvas>();
  }

  // A centred child of the canvas, `size` reference pixels.
  Node& place(const char* name, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f), Node* parent = nullptr) {
    Node& n = (parent ? *parent : *canvasNode_).createChild(name);
    n.rectTransform().sizeDelta = size;
    n.rectTransform().anchoredPosition = offset;
    return n;
  }

  // Draws the scene over black and reads the frame back (bottom row first).
  std::vector<uint8_t> render() {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    painter_->draw(engine_.scene(), kWidth, kHeight);
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    if (const char* dir = std::getenv("GR_UI_TEST_DUMP"))
      dump(pixels, std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
    return pixels;
  }

  // Set GR_UI_TEST_DUMP=<folder> to look at what a test saw.
  static void dump(const std::vector<uint8_t>& pixels, const std::string& path) {
    RgbaImage image;
    image.resize(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      std::copy_n(&pixels[size_t(kHeight - 1 - y) * kWidth * 4], kWidth * 4, &image.pixels[size_t(y) * kWidth * 4]);
    image.writePng(path);
  }

  static const uint8_t* at(const std::vector<uint8_t>& p, int x, int y) { return &p[(size_t(y) * kWidth + x) * 4]; }

  // Pixels in [x0,x1)x[y0,y1) (GL coordinates) for which `test` holds.
  template <class F>
  static int count(const std::vector<uint8_t>& p, int x0, int y0, int x1, int y1, F test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(at(p, x, y)) ? 1 : 0;
    return n;
  }
  static bool bright(const uint8_t* c) { return c[0] > 128 && c[1] > 128 && c[2] > 128; }
  static bool red(const uint8_t* c) { return c[0] > 128 && c[1] < 60 && c[2] < 60; }

  static Window* window_;
  static UiPainter* painter_;
  static std::string skipReason_;
  Engine engine_;
  Node* canvasNode_ = nullptr;
};
Window* UiPainterTest::window_ = nullptr;
UiPainter* UiPainterTest::painter_ = nullptr;
std::string UiPainterTest::skipReason_;

TEST_F(UiPainterTest, ChineseLabelLightsPixelsInsideItsRectOnly) {
  auto& text = place("Label", {900, 300}).addComponent<Text>();
  text.setText("\u5065\u8EAB\u623F");  // 健身房
  text.fontSize = 150;
  const auto pixels = render();
  // The label's rect on screen: 300x100 pixels around the centre.
  const int inside = count(pixels, 170, 130, 470, 230, bright);
  // Three ideographs 50 pixels tall: about 150x50 pixels of box, a good part of it inked.
  EXPECT_GT(inside, 150 * 50 / 5);
  EXPECT_LT(inside, 150 * 50 * 2 / 3) << "glyph shapes, not a filled block";
  EXPECT_EQ(count(pixels, 0, 0, kWidth, 120, bright), 0);
  EXPECT_EQ(count(pixels, 0, 240, kWidth, kHeight, bright), 0);
  EXPECT_GT(painter_->stats().glyphsInAtlas, 2u);
}

TEST_F(UiPainterTest, RadialFillAtAQuarterCoversTheTopRightQuarterOfItsCircle) {
  auto& img = place("Dial", {600, 600}).addComponent<Image>();
  img.sprite = "circle";
  img.color = {1, 0, 0, 1};
  img.fillMethod = FillMethod::Radial360;
  img.fillAmount = 0.25f;  // from the top, clockwise: the top-right quadrant
  const auto pixels = render();
  const int cx = kWidth / 2, cy = kHeight / 2, r = 100;
  const double circle = 3.14159265 * r * r;
  const int all = count(pixels, 0, 0, kWidth, kHeight, red);
  EXPECT_NEAR(all / circle, 0.25, 0.02);
  const int topRight = count(pixels, cx, cy, cx + r + 1, cy + r + 1, red);
  EXPECT_GT(topRight, all * 0.97);
}

TEST_F(UiPainterTest, MaskClipsChildrenToItsRect) {
  Node& viewport = place("Viewport", {300, 300});
  viewport.addComponent<Mask>().showMaskGraphic = false;
  viewport.addComponent<Image>();
  auto& big = place("Content", {1500, 900}, {}, &viewport).addComponent<Image>();
  big.color = {1, 1, 1, 1};
  const auto pixels = render();
  // 300 reference pixels = 100 screen pixels around the centre.
  EXPECT_NEAR(count(pixels, 0, 0, kWidth, kHeight, bright), 100 * 100, 250);
  EXPECT_FALSE(bright(at(pixels, kWidth / 2 + 60, kHeight / 2)));
  EXPECT_TRUE(bright(at(pixels, kWidth / 2 + 40, kHeight / 2)));
}

TEST_F(UiPainterTest, WorldLabelDrawsAtItsScreenPointUnderTheCanvas) {
  auto& cover = place("Cover", {300, 1080}, {-810, 0}).addComponent<Image>();  // the left 100 pixels
  cover.color = {0, 0, 1, 1};
  LabelStyle style;
  style.size = 40;
  style.outlineColor = {0, 0, 0, 1};
  style.outlineWidth = 3;
  painter_->drawTextAt({50, 180}, "+5", style);                // under the blue cover
  painter_->drawTextAt({420, 180}, "+5 \u91D1\u5E01", style);  // in the open
  const auto pixels = render();
  EXPECT_GT(count(pixels, 340, 150, 500, 210, bright), 100);
  EXPECT_EQ(count(pixels, 0, 0, 100, kHeight, bright), 0) << "labels go under the UI";
  const auto again = render();
  EXPECT_EQ(count(again, 340, 150, 500, 210, bright), 0) << "the queue empties after each draw";
}

TEST_F(UiPainterTest, SameSceneGivesTheSameImageInFewDrawCalls) {
  auto& panel = place("Panel", {1200, 700}).addComponent<Image>();
  panel.sprite = "panel";
  panel.color = {0.2f, 0.5f, 0.9f, 1};
  panel.gradientTo = {0.1f, 0.3f, 0.7f, 1};
  place("Coin", {200, 200}, {-300, 0}).addComponent<Image>().sprite = "icon/coin";
  auto& label = place("Title", {800, 150}, {0, 200}).addComponent<Text>();
  label.setText("<color=#FFD700>\u529B\u91CF</color> 120");
  label.outlineColor = {0, 0, 0, 1};
  label.outlineWidth = 4;
  const auto first = render();
  const auto second = render();
  EXPECT_EQ(first, second);
  EXPECT_GT(painter_->stats().quads, 10u);
  // One call per run of a shader variant (panel boxes, the coin's shapes, glyphs), not per quad.
  EXPECT_LT(painter_->stats().drawCalls, painter_->stats().quads / 2);
}

// The cheap variants (glyphs only, boxes only) must draw exactly what the full shader does, for
// every shape and fill, glyphs with outlines, and quads of different variants interleaved.
TEST_F(UiPainterTest, ShaderVariantsDrawWhatTheFullShaderDraws) {
  const char* sprites[] = {"rect",   "rounded", "circle", "pill",     "ring", "shadow", "panel",
                           "button", "star",    "heart",  "triangle", "gear", "ticket", "icon/coin"};
  int i = 0;
  for (const char* sprite : sprites) {
    auto& image = place(sprite, {220, 220}, {-800.0f + 260.0f * static_cast<float>(i % 7), i < 7 ? 250.0f : -50.0f})
                      .addComponent<Image>();
    image.sprite = sprite;
    image.color = {0.9f, 0.6f, 0.2f, 1};
    image.outlineColor = {0, 0, 0, 1};
    image.outlineWidth = 6;
    if (i % 3 == 0) {  // radial fills on boxes and on other shapes
      image.fillMethod = FillMethod::Radial360;
      image.fillAmount = 0.6f;
    }
    ++i;
  }
  auto& label = place("Label", {1600, 150}, {0, -350}).addComponent<Text>();
  label.setText("<color=#FFD700>\u529B\u91CF</color> 120 +5");
  label.outlineColor = {0, 0, 0, 1};
  label.outlineWidth = 4;
  const auto variants = render();
  const size_t calls = painter_->stats().drawCalls;
  painter_->setSingleShader(true);
  const auto single = render();
  painter_->setSingleShader(false);
  EXPECT_GT(calls, painter_->stats().drawCalls) << "the scene mixes variants";
  EXPECT_EQ(variants, single);
}

}  // namespace
}  // namespace gr
