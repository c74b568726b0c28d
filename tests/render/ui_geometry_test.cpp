// What the UI painter builds, checked on the CPU (no GL needed): quads, colours, fills, icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/render/gles3/ui_canvas_builder.h"
#include "engine/render/gles3/ui_icons.h"
#include "engine/render/gles3/ui_text_mesher.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace gr {
namespace {

// Lays out small UI scenes and checks the quads built from them: position, colour, shape kind and
// fill. Tests hang nodes on a canvas with place(), set up their components and call build(), which
// runs the canvas builder over the scene into one geometry. A quad is four vertices in a row, so
// vertex 0 starts the first quad and vertex 4 the second. Since each build() refills the same
// geometry, a value to be compared across builds must be copied out first. The icon test skips the
// scene and calls drawUiIcon directly.
struct Bounds {
  // Starts inside out, so the first vertex sets all four sides; with no quads it stays that way.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

Bounds boundsOf(const UiGeometry& g, size_t firstQuad = 0, size_t quads = SIZE_MAX) {
  Bounds b;
  // SIZE_MAX stands for "to the end" and is handled apart because adding firstQuad to it would
  // wrap round: 1 + SIZE_MAX is 0. Other ranges are clamped to the quads present.
  const size_t end = std::min(g.quadCount(), quads == SIZE_MAX ? g.quadCount() : firstQuad + quads);
  for (size_t i = firstQuad * 4; i < end * 4; ++i) {
    const UiVertex& v = g.vertices()[i];
    b.x0 = std::min(b.x0, v.x), b.y0 = std::min(b.y0, v.y);
    b.x1 = std::max(b.x1, v.x), b.y1 = std::max(b.y1, v.y);
  }
  return b;
}

class UiGeometryTest : public ::testing::Test {
 protected:
  // A failed load leaves font_ null; the assertion in SetUp then fails each test before its body
  // runs.
  static void SetUpTestSuite() {
    std::string error;
    font_ = Font::loadDefault(&error).release();
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(font_, nullptr) << "the CJK font must be installed for these tests";
    atlas_ = std::make_unique<GlyphAtlas>(*font_, GlyphAtlasConfig{512, 512, 32.0f, 5});
    mesher_ = std::make_unique<UiTextMesher>(*font_, *atlas_);
    builder_ = std::make_unique<UiCanvasBuilder>(*mesher_);
    canvasNode_ = &engine_.scene().createNode("Canvas");
    canvasNode_->addComponent<Canvas>();
    // At this size a centred 200x100 rect covers x 860..1060 and y 490..590, the numbers the fill
    // cases rely on.
    engine_.ui().setScreenSize(1920, 1080);  // screen pixels = reference pixels
  }

  Node& place(const char* name, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f)) {
    Node& n = canvasNode_->createChild(name);
    n.rectTransform().sizeDelta = size;
    n.rectTransform().anchoredPosition = offset;
    return n;
  }
  const UiGeometry& build() {
    // Without the clear, quads of an earlier build could remain and spoil the counts in tests that
    // build more than once.
    geometry_.clear();
    builder_->build(engine_.scene(), geometry_);
    return geometry_;
  }

  static Font* font_;
  // Each of these three is constructed from the one before. Members are destroyed in reverse order
  // of declaration, so the builder goes first and the atlas last; keep them in this order.
  std::unique_ptr<GlyphAtlas> atlas_;
  std::unique_ptr<UiTextMesher> mesher_;
  std::unique_ptr<UiCanvasBuilder> builder_;
  Engine engine_;
  Node* canvasNode_ = nullptr;
  UiGeometry geometry_;
};
Font* UiGeometryTest::font_ = nullptr;

TEST_F(UiGeometryTest, EveryIconOfTheVocabularyDrawsAndUnknownNamesDoNot) {
  const std::vector<std::string_view> expected = {"coin",       "strength",    "ticket",   "heart",      "clock",
                                                  "lock",       "video",       "gift",     "gear",       "star",
                                                  "arrow_left", "arrow_right", "arrow_up", "arrow_down", "close"};
  for (std::string_view name : expected) {
    UiGeometry natural, flat;
    ASSERT_TRUE(drawUiIcon(natural, name, glm::mat3(1.0f), {{0, 0}, {100, 60}}, glm::vec4(1.0f), false)) << name;
    drawUiIcon(flat, name, glm::mat3(1.0f), {{0, 0}, {100, 60}}, glm::vec4(1.0f), true);
    EXPECT_GE(natural.quadCount(), 1u) << name;
    // The two calls differ only in the last argument, which must not change how many quads an icon
    // takes.
    EXPECT_EQ(flat.quadCount(), natural.quadCount()) << name;
    const Bounds b = boundsOf(natural);  // kept square, centred: x in 20..80 (plus the AA margin)
    EXPECT_GE(b.x0, 17.0f) << name;
    EXPECT_LE(b.x1, 83.0f) << name;
  }
  UiGeometry none;
  EXPECT_FALSE(drawUiIcon(none, "icon_that_does_not_exist", glm::mat3(1.0f), {{0, 0}, {10, 10}}, glm::vec4(1), false));
  EXPECT_EQ(none.quadCount(), 0u);
}

TEST_F(UiGeometryTest, UnknownSpriteDrawsAsARectWithItsColourAndGradient) {
  auto& img = place("Box", {200, 100}).addComponent<Image>();
  img.sprite = "no_such_sprite";
  img.color = {1, 0, 0, 1};
  img.gradientTo = {0, 0, 1, 1};
  const UiGeometry& g = build();
  ASSERT_EQ(g.quadCount(), 1u);
  // Vertices 0 and 2 lie on the bottom and top edges. The image's own colour belongs at the top
  // and gradientTo at the bottom; the limits 250 and 5 leave room for rounding to bytes.
  const UiVertex& bottom = g.vertices()[0];
  const UiVertex& top = g.vertices()[2];
  EXPECT_EQ(int(g.vertices()[0].kind), int(UiShape::Box));
  EXPECT_GT(top.color[0], 250);
  EXPECT_LT(top.color[2], 5);
  EXPECT_GT(bottom.color[2], 250);
  EXPECT_LT(bottom.color[0], 5);
}

// The bounds are those of the filled half without the anti-aliasing margin, which the test adds
// where a side lies on the rect's own edge.
struct FillCase {
  FillMethod method;
  float origin;
  float x0, x1, y0, y1;  // expected bounds of a 200x100 rect at (860, 490) half filled
};

class UiFillTest : public UiGeometryTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UiFillTest, HalfFillCutsTheShapeHardOnTheOriginsFarSide) {
  auto& img = place("Bar", {200, 100}).addComponent<Image>();
  img.sprite = "rounded";
  img.cornerRadius = 20;
  img.fillMethod = GetParam().method;
  img.fillOrigin = GetParam().origin;
  img.fillAmount = 0.5f;
  const Bounds b = boundsOf(build());
  const float margin = 1.5f;  // anti-aliasing room on the rect's own edges only
  const FillCase& c = GetParam();
  // For the horizontal fill from origin 0, x0 is 860 - 1.5 = 858.5, but x1 is exactly 960: the cut
  // gets no margin. The literals here are the edges of the placed rect, so they must change along
  // with its size.
  EXPECT_NEAR(b.x0, c.x0 - (c.x0 == 860 ? margin : 0), 0.01f);
  EXPECT_NEAR(b.x1, c.x1 + (c.x1 == 1060 ? margin : 0), 0.01f);
  EXPECT_NEAR(b.y0, c.y0 - (c.y0 == 490 ? margin : 0), 0.01f);
  EXPECT_NEAR(b.y1, c.y1 + (c.y1 == 590 ? margin : 0), 0.01f);
  // Half of the full 200 width, although the quad drawn may be only 100 wide.
  EXPECT_EQ(geometry_.vertices()[0].halfW, 100.0f) << "the shape keeps the whole rect's corners";
}

INSTANTIATE_TEST_SUITE_P(Cases, UiFillTest,
                         ::testing::Values(FillCase{FillMethod::Horizontal, 0.0f, 860, 960, 490, 590},
                                           FillCase{FillMethod::Horizontal, 1.0f, 960, 1060, 490, 590},
                                           FillCase{FillMethod::Vertical, 0.0f, 860, 1060, 490, 540},
                                           FillCase{FillMethod::Vertical, 1.0f, 860, 1060, 540, 590}),
                         [](const auto& info) {
                           // Test names must be unique and hold no spaces or dots, so the origin
                           // is cast to int: "HorizontalFromOrigin0".
                           return std::string(info.param.method == FillMethod::Horizontal ? "Horizontal" : "Vertical") +
                                  "FromOrigin" + std::to_string(static_cast<int>(info.param.origin));
                         });

TEST_F(UiGeometryTest, RadialFillTravelsToTheShaderWithItsDirection) {
  auto& img = place("Dial", {100, 100}).addComponent<Image>();
  img.sprite = "circle";
  img.fillMethod = FillMethod::Radial360;
  img.fillAmount = 0.25f;
  img.fillClockwise = false;
  img.fillOrigin = 0.5f;
  const UiGeometry& g = build();
  ASSERT_EQ(g.quadCount(), 1u);
  // The sign carries the direction: a quarter filled counter-clockwise arrives as -0.25.
  EXPECT_FLOAT_EQ(g.vertices()[0].fill, -0.25f);
  EXPECT_FLOAT_EQ(g.vertices()[0].fillOrigin, 0.5f);
  img.fillAmount = 0.0f;
  EXPECT_EQ(build().quadCount(), 0u) << "an empty fill draws nothing";
}

TEST_F(UiGeometryTest, PressedButtonDarkensItsGraphicAndScaleTransitionShrinksIt) {
  Node& node = place("Button", {300, 100});
  auto& img = node.addComponent<Image>();
  auto& button = node.addComponent<Button>();
  const Bounds released = boundsOf(build());
  // Copied by value, because the next build() overwrites this vertex.
  const uint8_t releasedRed = geometry_.vertices()[0].color[0];
  button.onPointerDown(PointerEvent{});
  ASSERT_TRUE(button.pressed());
  build();
  EXPECT_LT(geometry_.vertices()[0].color[0], releasedRed);
  // The button is still pressed here, so the next build shows the scale transition alone.
  button.transition = SelectableTransition::Scale;
  const Bounds pressed = boundsOf(build());
  // Each width includes 1.5 of margin on both sides, 3 in all, which does not shrink with the
  // button. Taking it off leaves 300 to compare, times pressedScale.
  EXPECT_NEAR(pressed.x1 - pressed.x0 - 3.0f, (released.x1 - released.x0 - 3.0f) * button.pressedScale, 0.1f);
  EXPECT_EQ(geometry_.vertices()[0].color[0], releasedRed) << "a scale transition does not tint";
  (void)img;
}

TEST_F(UiGeometryTest, TextMakesOneQuadPerInkedGlyphInItsRunColours) {
  auto& text = place("Label", {600, 100}).addComponent<Text>();
  text.setText("<color=#FF0000>\u91D1</color> \u5E01");  // 金 币: the space has no ink
  text.color = {0, 1, 0, 1};
  const UiGeometry& g = build();
  ASSERT_EQ(g.quadCount(), 2u);
  EXPECT_EQ(int(g.vertices()[0].kind), int(UiShape::Glyph));
  // The tagged first glyph keeps its red; the glyph after the closing tag falls back to the text's
  // own green.
  EXPECT_GT(g.vertices()[0].color[0], 250);
  EXPECT_GT(g.vertices()[4].color[1], 250);
  const Bounds b = boundsOf(g);
  EXPECT_GT(b.x0, 660.0f);  // centred in the rect 660..1260
  EXPECT_LT(b.x1, 1260.0f);
  // The atlas is new for each test, so this counts just the two inked characters.
  EXPECT_EQ(atlas_->glyphCount(), 2u);
}

// Covers three separate ways to be hidden: an inactive node, a disabled component and zero alpha.
// They share one scene, so a quad from any of them fails the count.
TEST_F(UiGeometryTest, HiddenOrTransparentGraphicsDrawNothing) {
  Node& hidden = place("Hidden", {100, 100});
  hidden.addComponent<Image>();
  hidden.setActive(false);
  place("Disabled", {100, 100}).addComponent<Image>().enabled = false;
  place("Clear", {100, 100}).addComponent<Image>().color = {1, 1, 1, 0};
  EXPECT_EQ(build().quadCount(), 0u);
}

}  // namespace
}  // namespace gr
