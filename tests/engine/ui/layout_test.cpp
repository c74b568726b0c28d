/*
 * Checks UI layout from the bare rect formula up to laid-out groups. Literal inputs go to
 * layoutRect and Canvas::scaleFor first, then nodes built on the fixture's canvas are read back
 * through referenceRectOf and screenRectOf, and last a LayoutGroup places its children. No test
 * here runs a frame: fields are written and the next rect query has to show the result, so the
 * order of writes and reads matters. The y axis points up, which makes max().y a rect's top edge.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/layout_group.h"
#include "ui_fixture.h"

namespace gr::test {
namespace {

// The tolerance absorbs float rounding from scales such as 2/3. Failures are reported from inside
// this helper, so a loop over cases needs a SCOPED_TRACE to tell which one broke.
void expectRect(const UiRect& r, glm::vec2 min, glm::vec2 size) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.size.x, size.x, 1e-3f);
  EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

struct RectCase {
  const char* name;
  RectTransform rt;
  // Expected result, in the same space as the parent rect.
  glm::vec2 min, size;
};

// All five arguments are glm::vec2, so swapping two of them still compiles; the order is anchors,
// pivot, position, size.
RectTransform rt(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
  RectTransform r;
  r.anchorMin = aMin;
  r.anchorMax = aMax;
  r.pivot = pivot;
  r.anchoredPosition = pos;
  r.sizeDelta = size;
  return r;
}

// Size is the anchor span plus sizeDelta, and the pivot lands on the anchor point plus
// anchoredPosition. For the top bar the span is 1000 x 0, giving 900 x 80; its pivot (.5, 1) sits
// at (600, 550), so min is (150, 470).
TEST(UiLayoutRect, AnchorsPivotAndSizeDeltaPlaceTheRect) {
  // Off the origin on purpose of the check: a result that ignored parent.min would be wrong in
  // every row. The far corner is (1100, 550) and the centre (600, 300).
  const UiRect parent{{100, 50}, {1000, 500}};
  const RectCase cases[] = {
      {"centre anchor, centre pivot",
       rt({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}),
       {550, 250},
       {100, 100}},
      {"centre anchor, offset", rt({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {30, -20}, {100, 100}), {580, 230}, {100, 100}},
      {"full stretch with margins", rt({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}), {110, 70}, {980, 460}},
      {"bottom-left corner", rt({0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}), {110, 70}, {100, 50}},
      {"top-right corner", rt({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}), {990, 490}, {100, 50}},
      {"top-left pivot on centre", rt({.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 50}), {600, 250}, {100, 50}},
      {"top bar stretched across", rt({0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {-100, 80}), {150, 470}, {900, 80}},
      {"right column stretched down", rt({1, 0}, {1, 1}, {1, .5f}, {-5, 0}, {200, 0}), {895, 50}, {200, 500}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectRect(layoutRect(c.rt, parent), c.min, c.size);
  }
}

// At 2400x1080 the width ratio is 1.25 and the height ratio 1. Match 0 takes the width, 1 the
// height, and 0.5 their geometric mean, sqrt(1.25) = 1.118, not the average 1.125. Expand takes
// the smaller ratio and Shrink the larger.
TEST(UiLayoutRect, CanvasScaleFollowsTheScaleMode) {
  struct Case {
    CanvasScaleMode mode;
    float match;
    glm::vec2 screen;
    float scale;
  } cases[] = {
      {CanvasScaleMode::MatchWidthOrHeight, 0.5f, {1920, 1080}, 1.0f},
      {CanvasScaleMode::MatchWidthOrHeight, 0.5f, {3840, 2160}, 2.0f},
      {CanvasScaleMode::MatchWidthOrHeight, 1.0f, {2400, 1080}, 1.0f},
      {CanvasScaleMode::MatchWidthOrHeight, 0.0f, {2400, 1080}, 1.25f},
      {CanvasScaleMode::MatchWidthOrHeight, 0.5f, {2400, 1080}, 1.1180340f},
      {CanvasScaleMode::Expand, 0.5f, {2400, 1080}, 1.0f},
      {CanvasScaleMode::Shrink, 0.5f, {2400, 1080}, 1.25f},
      {CanvasScaleMode::ConstantPixelSize, 0.5f, {2400, 1080}, 1.5f},
  };
  for (const Case& c : cases) {
    Canvas canvas;
    canvas.scaleMode = c.mode;
    canvas.match = c.match;
    // Set for every row, so the rows of the other modes also show that they ignore it.
    canvas.scaleFactor = 1.5f;
    EXPECT_NEAR(canvas.scaleFor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

using UiLayoutTest = UiFixture;

TEST_F(UiLayoutTest, NestedRectsInReferenceAndScreenPixels) {
  // Only the height sets the scale, which matters once the screen stops being 16:9 below.
  canvas->match = 1.0f;
  ui().setScreenSize(1280, 720);  // scale 2/3, canvas stays 1920x1080
  Node& panel = box(canvasNode, "Panel", {0, 0}, {-200, -100}, true, {0, 0}, {1, 1});
  Node& corner = box(panel, "Corner", {-10, -10}, {100, 60}, true, {1, 1}, {1, 1});
  // The panel's top-right corner is (1820, 1030). With this pivot the offset of -10 puts the
  // corner box's own top right at (1810, 1020), and its min at (1710, 960).
  corner.rectTransform().pivot = {1, 1};
  expectRect(referenceRectOf(panel), {100, 50}, {1720, 980});
  expectRect(referenceRectOf(corner), {1710, 960}, {100, 60});
  expectRect(screenRectOf(corner), glm::vec2(1710, 960) * (2.0f / 3), glm::vec2(100, 60) * (2.0f / 3));

  // A wider screen, matched on height: the canvas grows wide and right anchors follow the edge.
  ui().setScreenSize(2400, 1080);
  // Scale is 1 and the canvas 2400 wide, so the panel ends at 2300 and the box starts at 2300 - 10
  // - 100 = 2190.
  expectRect(referenceRectOf(corner), {2190, 960}, {100, 60});
}

TEST_F(UiLayoutTest, TransformScaleRotationAndOffsetApplyAboutThePivot) {
  Node& parent = box(canvasNode, "Parent", {500, 500}, {200, 100});
  // Stretched over the parent with no margins, so its rect shows how the parent's transform
  // reaches a descendant.
  Node& child = box(parent, "Child", {0, 0}, {0, 0}, true, {0, 0}, {1, 1});
  parent.setLocalScale({0.5f, 0.5f, 1.0f});
  expectRect(referenceRectOf(child), {450, 475}, {100, 50});
  // Each transform is undone before the next, so every expectation starts from the plain rect
  // (400, 450) to (600, 550).
  parent.setLocalScale(glm::vec3(1.0f));
  parent.setLocalPosition({10, -5, 0});
  expectRect(referenceRectOf(child), {410, 445}, {200, 100});
  parent.setLocalPosition(glm::vec3(0.0f));
  parent.setLocalEulerAngles({0, 0, 90});
  // Turned a quarter about the pivot (500, 500), the 200x100 rect has bounds of 100x200.
  expectRect(referenceRectOf(child), {450, 400}, {100, 200});
}

TEST_F(UiLayoutTest, NodeWithoutRectFillsItsParentAndNonUiNodesHaveNoRect) {
  Node& panel = box(canvasNode, "Panel", {300, 300}, {200, 100});
  Node& group = panel.createChild("Group");  // no rect
  Node& inner = box(group, "Inner", {0, 0}, {0, 0}, true, {0, 0}, {0.5f, 1});
  expectRect(referenceRectOf(group), {200, 250}, {200, 100});
  expectRect(referenceRectOf(inner), {200, 250}, {100, 100});
  // It has no canvas above it, so the query answers with an empty rect.
  Node& loose = engine.scene().createNode("World");
  EXPECT_EQ(referenceRectOf(loose).size, glm::vec2(0.0f));
}

TEST_F(UiLayoutTest, PlacePivotAtPutsTheNodeUnderAScreenPoint) {
  ui().setScreenSize(960, 540);
  Node& parent = box(canvasNode, "Parent", {0, 0}, {0, 0}, false, {0, 0}, {1, 1});
  Node& knob = box(parent, "Knob", {0, 0}, {80, 80}, true, {1, 1}, {1, 1});
  // The scale is 0.5, so screen (300, 200) is reference (600, 400), far from the knob's top-right
  // anchor at (1920, 1080).
  placePivotAt(knob, {300, 200});
  const UiRect r = screenRectOf(knob);
  EXPECT_NEAR(r.center().x, 300, 1e-3f);
  EXPECT_NEAR(r.center().y, 200, 1e-3f);
}

// -- layout groups

class LayoutGroupTest : public UiFixture {
 protected:
  // Must run before item() or own(), which dereference group. All children start at the same spot,
  // so any spread between them is the group's work.
  LayoutGroup& makeGroup(LayoutKind kind, glm::vec2 size, int children, glm::vec2 childSize) {
    Node& g = box(canvasNode, "List", {960, 540}, size, false, {0, 0}, {0, 0});
    group = &g;
    auto& lg = g.addComponent<LayoutGroup>();
    lg.kind = kind;
    for (int i = 0; i < children; ++i) box(g, "Item" + std::to_string(i), {0, 0}, childSize);
    return lg;
  }
  // The index counts inactive children too, so item(2) stays the same node when child 1 is hidden.
  UiRect item(int i) { return referenceRectOf(*group->children()[static_cast<size_t>(i)]); }
  UiRect own() { return referenceRectOf(*group); }
  Node* group = nullptr;
};

TEST_F(LayoutGroupTest, VerticalStacksFromTheTopWithPaddingAndSpacingSkippingInactive) {
  LayoutGroup& lg = makeGroup(LayoutKind::Vertical, {400, 600}, 4, {300, 100});
  lg.spacing = {0, 10};
  lg.padding = {20, 0, 30, 0};
  // A hidden child takes neither its height nor a spacing: child 2 starts 100 + 10 below child 0.
  group->children()[1]->setActive(false);
  const float top = own().max().y;
  EXPECT_NEAR(item(0).max().y, top - 30, 1e-3f);
  EXPECT_NEAR(item(0).min.x, own().min.x + 20, 1e-3f);
  EXPECT_NEAR(item(2).max().y, top - 30 - 110, 1e-3f);
  EXPECT_NEAR(item(3).max().y, top - 30 - 220, 1e-3f);
  // Width is 20 + 300; height is the top padding 30 plus three children of 100 and two gaps of 10.
  EXPECT_EQ(lg.contentSize(), glm::vec2(320, 30 + 320));
}

TEST_F(LayoutGroupTest, FitContentGrowsAlongTheFlowAndChildControlStretchesAcross) {
  LayoutGroup& lg = makeGroup(LayoutKind::Vertical, {400, 50}, 3, {300, 100});
  group->rectTransform().pivot = {0.5f, 1.0f};  // grows downwards, as scroll content does
  lg.fitContent = true;
  lg.childControlWidth = true;
  lg.spacing = {0, 10};
  const float top = own().max().y;
  // Three children of 100 and two gaps of 10 replace the 50 the group was made with.
  EXPECT_NEAR(own().size.y, 320, 1e-3f);
  EXPECT_NEAR(own().max().y, top, 1e-3f);
  EXPECT_NEAR(item(2).size.x, 400, 1e-3f);
  EXPECT_NEAR(item(2).min.y, own().min.y, 1e-3f);
}

TEST_F(LayoutGroupTest, HorizontalAlignsTheRowAndEachChildAcross) {
  LayoutGroup& lg = makeGroup(LayoutKind::Horizontal, {1000, 200}, 2, {100, 50});
  lg.spacing = {20, 0};
  lg.childAlignment = UiAlign::MiddleCenter;
  const UiRect g = own();
  // The row is 100 + 20 + 100 = 220 wide, leaving 390 free on each side of it.
  EXPECT_NEAR(item(0).min.x, g.min.x + (1000 - 220) / 2.0f, 1e-3f);
  EXPECT_NEAR(item(1).min.x, item(0).max().x + 20, 1e-3f);
  EXPECT_NEAR(item(1).center().y, g.center().y, 1e-3f);
}

// Three columns need 3 * 100 + 2 * 10 = 320 of the 350 available and a fourth would need 430, so
// child 3 opens the second row, 80 + 5 lower. The cell size replaces the children's own 10x10.
TEST_F(LayoutGroupTest, GridFillsRowsByHowManyColumnsFit) {
  LayoutGroup& lg = makeGroup(LayoutKind::Grid, {350, 400}, 5, {10, 10});
  lg.cellSize = {100, 80};
  lg.spacing = {10, 5};
  const UiRect g = own();
  EXPECT_EQ(item(0).size, glm::vec2(100, 80));
  EXPECT_NEAR(item(2).min.x, g.min.x + 220, 1e-3f);  // three columns fit in 350
  EXPECT_NEAR(item(3).min.x, g.min.x, 1e-3f);
  EXPECT_NEAR(item(3).max().y, g.max().y - 85, 1e-3f);
  // A set count overrides what the width would allow: two per row puts child 4 in the third row, 2
  // * 85 down.
  lg.constraintCount = 2;
  EXPECT_NEAR(item(2).min.x, g.min.x, 1e-3f);
  EXPECT_NEAR(item(4).max().y, g.max().y - 170, 1e-3f);
}

}  // namespace
}  // namespace gr::test
