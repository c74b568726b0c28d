/*
 * Drives sliders, scroll views, scrollbars and toggles with injected touches and direct setters,
 * then reads back their values, the rects of the nodes they control and what their listeners
 * heard. A touch is followed by a frame before its effect is checked, and a press and release
 * injected before the same frame both count. The screen keeps the fixture's size, so touch
 * positions and reference pixels are the same numbers.
 */
#include <gtest/gtest.h>

#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_draw_list.h"
#include "ui_fixture.h"

namespace gr::test {
namespace {

// A 400 px wide slider from x = 300 to 700 with a fill child, values 0..10.
class SliderTest : public UiFixture {
 protected:
  // Relies on node being declared before slider, because members are initialised in declaration
  // order and the slider is added to that node.
  SliderTest() : node(box(canvasNode, "Slider", {500, 500}, {400, 40})), slider(node.addComponent<Slider>()) {
    fill = &box(node, "Fill", {0, 0}, {0, 0}, true, {0, 0}, {1, 1});
    slider.fillRect.set(fill);
    slider.maxValue = 10.0f;
    slider.onValueChanged.addListener([this](float v) { seen.push_back(v); });
  }
  Node& node;
  Slider& slider;
  Node* fill = nullptr;
  std::vector<float> seen;
};

TEST_F(SliderTest, PressAndDragSetTheValueFromThePointer) {
  touch(1, TouchPhase::Began, {400, 500});
  frame();
  // (400 - 300) / 400 of the range 0..10.
  EXPECT_NEAR(slider.value(), 2.5f, 1e-4f);
  touch(1, TouchPhase::Moved, {402, 500});  // below the drag threshold: sliders follow anyway
  frame();
  EXPECT_NEAR(slider.value(), 2.55f, 1e-4f);
  touch(1, TouchPhase::Moved, {900, 510});  // past the end: clamped
  frame();
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);
  touch(1, TouchPhase::Ended, {900, 510});
  frame();
  // One call for each changed value; the release at the same clamped position adds none.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_FLOAT_EQ(fill->rect->anchorMax.x, 1.0f);
}

TEST_F(SliderTest, WholeNumbersRoundAndTheFillFollowsTheValue) {
  slider.wholeNumbers = true;
  touch(1, TouchPhase::Began, {461, 500});  // 4.025
  frame();
  // 161 / 400 * 10 = 4.025 rounds to 4, and the fill then covers 4/10 of 400 px.
  EXPECT_FLOAT_EQ(slider.value(), 4.0f);
  EXPECT_NEAR(referenceRectOf(*fill).size.x, 160.0f, 1e-3f);
  slider.setValueWithoutNotify(7.6f);
  EXPECT_FLOAT_EQ(slider.value(), 8.0f);
  // The silent setter rounded 7.6 to 8 but never reached the listener, so only the touch is
  // logged.
  EXPECT_EQ(seen, std::vector<float>{4.0f});
}

TEST_F(SliderTest, ReversedDirectionAndNonInteractable) {
  slider.direction = UiDirection::RightToLeft;
  touch(1, TouchPhase::Began, {400, 500});
  touch(1, TouchPhase::Ended, {400, 500});
  frame();
  // The press lies a quarter along from the left, so counted from the right it is 0.75 of the
  // range.
  EXPECT_NEAR(slider.value(), 7.5f, 1e-4f);
  slider.interactable = false;
  touch(1, TouchPhase::Began, {650, 500});
  frame();
  // An interactive slider would have gone to 1.25 here.
  EXPECT_NEAR(slider.value(), 7.5f, 1e-4f);
}

// A 400x300 viewport (x 300..700, y 350..650) with a 1000 px tall list pinned to its top.
class ScrollTest : public UiFixture {
 protected:
  ScrollTest()
      : view(box(canvasNode, "View", {500, 500}, {400, 300})),
        content(box(view, "Content", {0, 0}, {0, 1000}, false, {0, 1}, {1, 1})),
        scroll(view.addComponent<ScrollRect>()) {
    view.addComponent<RectMask>();
    // With the pivot on the top edge, an anchored y of 0 lines the list's top up with the view's.
    // Scrolling down raises y, up to 1000 - 300 = 700.
    content.rectTransform().pivot = {0.5f, 1.0f};
    scroll.content.set(&content);
    scroll.horizontal = false;
  }
  // A frame after each phase lets the press, the move and the release be handled one at a time.
  void drag(glm::vec2 from, glm::vec2 to) {
    touch(1, TouchPhase::Began, from);
    frame();
    touch(1, TouchPhase::Moved, to);
    frame();
    touch(1, TouchPhase::Ended, to);
    frame();
  }
  float offset() const { return content.rect->anchoredPosition.y; }
  Node& view;
  Node& content;
  ScrollRect& scroll;
};

TEST_F(ScrollTest, DragScrollsAndClampsAtBothEnds) {
  EXPECT_NEAR(scroll.normalizedPosition().y, 1.0f, 1e-4f);
  drag({500, 400}, {500, 600});
  EXPECT_NEAR(offset(), 200.0f, 1e-3f);
  drag({500, 400}, {500, 1060});  // would pass the bottom of the list
  // 200 + 660 would be 860, past the limit of 700.
  EXPECT_NEAR(offset(), 700.0f, 1e-3f);
  EXPECT_NEAR(scroll.normalizedPosition().y, 0.0f, 1e-4f);
  drag({500, 600}, {500, -400});  // would pass the top
  EXPECT_NEAR(offset(), 0.0f, 1e-3f);
  drag({500, 500}, {900, 500});  // horizontal is off
  EXPECT_EQ(content.rect->anchoredPosition.x, 0.0f);
}

TEST_F(ScrollTest, NormalizedPositionAndLinkedScrollbar) {
  Node& barNode = box(canvasNode, "Bar", {720, 500}, {20, 300});
  auto& bar = barNode.addComponent<Scrollbar>();
  // Matches the scroll position's own direction, where 1 is the top and 0 the bottom.
  bar.direction = UiDirection::BottomToTop;
  Node& handle = box(barNode, "Handle", {0, 0}, {0, 0}, true, {0, 0}, {1, 1});
  bar.handleRect.set(&handle);
  scroll.verticalScrollbar.set(&barNode);
  scroll.setNormalizedPosition({0.0f, 0.5f});
  // Half of the 700 px range. The handle size is the visible share, 300 / 1000, which makes it 90
  // px of the 300 px bar.
  EXPECT_NEAR(offset(), 350.0f, 1e-3f);
  EXPECT_NEAR(bar.value(), 0.5f, 1e-4f);
  EXPECT_NEAR(bar.size(), 0.3f, 1e-4f);
  EXPECT_NEAR(referenceRectOf(handle).size.y, 90.0f, 1e-3f);
}

TEST_F(ScrollTest, ContentShorterThanTheViewDoesNotMove) {
  content.rectTransform().sizeDelta.y = 200;
  drag({500, 400}, {500, 600});
  EXPECT_NEAR(offset(), 0.0f, 1e-3f);
  // With nothing to scroll there is no range to divide by, and the position reads as the top.
  EXPECT_NEAR(scroll.normalizedPosition().y, 1.0f, 1e-4f);
  content.rectTransform().anchoredPosition.y = 50;  // moved by code: clampContent pulls it back
  scroll.clampContent();
  EXPECT_NEAR(offset(), 0.0f, 1e-3f);
}

TEST_F(ScrollTest, ChildrenOutsideTheViewportAreNotHitAndAreClippedForThePainter) {
  Node& row = box(content, "Row", {200, 600}, {400, 100});  // on screen, below the viewport
  // The content spans y -350..650, so the row covers 200..300 and its centre (500, 250) is below
  // the viewport's edge at 350.
  EXPECT_EQ(ui().raycast(referenceRectOf(row).center()), nullptr);
  std::vector<UiDrawItem> items;
  collectUiDrawList(ui(), items);
  const auto it = std::find_if(items.begin(), items.end(), [&](const UiDrawItem& i) { return i.node == &row; });
  ASSERT_NE(it, items.end());
  // The row is still listed; it carries the viewport as its clip rect.
  EXPECT_TRUE(it->clipped);
  EXPECT_EQ(it->clip, (UiRect{{300, 350}, {400, 300}}));
}

// The handle starts at value * (1 - size): 0.5 * (1 - 0.5) = 0.25, ending at 0.75. RightToLeft
// mirrors the span, so value 0 sits at 0.75..1.
TEST(ScrollbarLayout, HandleSpansSizeAtValue) {
  struct Case {
    UiDirection dir;
    float value, size, min, max;
  } cases[] = {
      {UiDirection::LeftToRight, 0.0f, 0.25f, 0.0f, 0.25f},
      {UiDirection::LeftToRight, 1.0f, 0.25f, 0.75f, 1.0f},
      {UiDirection::LeftToRight, 0.5f, 0.5f, 0.25f, 0.75f},
      {UiDirection::RightToLeft, 0.0f, 0.25f, 0.75f, 1.0f},
  };
  Engine engine;
  Node& n = engine.scene().createNode("Bar");
  Node& handle = n.createChild("Handle");
  auto& bar = n.addComponent<Scrollbar>();
  bar.handleRect.set(&handle);
  for (const Case& c : cases) {
    bar.direction = c.dir;
    bar.setSize(c.size);
    bar.setValueWithoutNotify(c.value);
    // Called by hand because the bar has no canvas above it. The empty rect is enough, as only
    // anchors are checked.
    bar.applyLayout(n, {});
    EXPECT_NEAR(handle.rect->anchorMin.x, c.min, 1e-5f);
    EXPECT_NEAR(handle.rect->anchorMax.x, c.max, 1e-5f);
  }
}

class ToggleTest : public UiFixture {
 protected:
  Toggle& make(const std::string& name, glm::vec2 at) {
    Node& n = box(canvasNode, name, at, {100, 100});
    Node& check = box(n, "Check", {50, 50}, {40, 40});
    auto& t = n.addComponent<Toggle>();
    t.graphicNode.set(&check);
    t.group.set(&groupNode);
    // The name is captured by value, since the argument may be gone by the time the listener runs.
    t.onValueChanged.addListener([this, name](bool on) { log.push_back(name + (on ? "+" : "-")); });
    return t;
  }
  Node& groupNode = engine.scene().createNode("Group");
  std::vector<std::string> log;
};

TEST_F(ToggleTest, GroupKeepsOneOnAndTheCheckmarkFollows) {
  // Added to the node that make() hands to every toggle, before the first toggle is switched on.
  auto& group = groupNode.addComponent<ToggleGroup>();
  Toggle& a = make("a", {200, 200});
  Toggle& b = make("b", {400, 200});
  a.setIsOn(true);
  tap({400, 200});
  EXPECT_FALSE(a.isOn());
  EXPECT_TRUE(b.isOn());
  // The toggle losing its place reports before the one taking it.
  EXPECT_EQ(log, (std::vector<std::string>{"a+", "a-", "b+"}));
  EXPECT_FALSE(a.node().find("Check")->getComponent<Image>()->enabled);
  EXPECT_TRUE(b.node().find("Check")->getComponent<Image>()->enabled);
  tap({400, 200});  // the one that is on stays on
  EXPECT_TRUE(b.isOn());
  // Without this flag, tapping the toggle that is on left it on, as the tap before showed.
  group.allowSwitchOff = true;
  tap({400, 200});
  EXPECT_FALSE(b.isOn());
}

}  // namespace
}  // namespace gr::test
