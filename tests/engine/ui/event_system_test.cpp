/*
 * Checks which UI node lies under a point and what happens to touches that start on or off the UI.
 * The hit tests build overlapping boxes and ask for the topmost node directly, with no frame
 * needed. The button tests queue touches and then run a frame, which routes them to a button, a
 * scroll view or the game. A touch is followed by its id from where it began, so the place of its
 * first contact decides who receives the rest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace gr::test {
namespace {

// Two overlapping 200x200 boxes, B drawn over A; their overlap is around (550, 500).
class HitTest : public UiFixture {
 protected:
  // A spans x 400 to 600 and B 500 to 700. B is created second, which makes it the later sibling
  // and puts it on top.
  HitTest() : a(box(canvasNode, "A", {500, 500}, {200, 200})), b(box(canvasNode, "B", {600, 500}, {200, 200})) {}
  Node* hit(glm::vec2 p) { return ui().raycast(p); }
  Node& a;
  Node& b;
};

TEST_F(HitTest, LaterSiblingIsOnTopAndSiblingOrderChangesIt) {
  EXPECT_EQ(hit({550, 500}), &b);
  EXPECT_EQ(hit({420, 500}), &a);
  EXPECT_EQ(hit({50, 50}), nullptr);
  b.setAsFirstSibling();
  EXPECT_EQ(hit({550, 500}), &a);
}

TEST_F(HitTest, ChildrenAreHitBeforeTheirParent) {
  // Positions of child boxes count from the parent's corner: {100, 100} inside A, whose corner is
  // at {400, 400}, lands on {500, 500}.
  Node& inside = box(a, "Inside", {100, 100}, {50, 50});
  b.setAsFirstSibling();
  EXPECT_EQ(hit({500, 500}), &inside);
  EXPECT_EQ(hit({430, 430}), &a);
}

TEST_F(HitTest, WhatDoesNotTakeHitsLetsThemThroughToTheNodeBelow) {
  struct Case {
    const char* name;
    std::function<void(Node&)> hide;
  } cases[] = {
      {"raycastTarget off", [](Node& n) { n.getComponent<Image>()->raycastTarget = false; }},
      {"graphic disabled", [](Node& n) { n.getComponent<Image>()->enabled = false; }},
      {"node inactive", [](Node& n) { n.setActive(false); }},
      {"group blocks no raycasts", [](Node& n) { n.addComponent<CanvasGroup>().blocksRaycasts = false; }},
      {"scaled to nothing", [](Node& n) { n.setLocalScale(glm::vec3(0.0f)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node& top = box(canvasNode, "Top", {550, 500}, {100, 100});
    // Proves that the new box takes the hit before it is changed, so the change alone explains the
    // miss that follows.
    ASSERT_EQ(hit({550, 500}), &top);
    c.hide(top);
    EXPECT_EQ(hit({550, 500}), &b);
    top.destroy();
    // No frame runs in this loop, so the pending destroy is carried out by hand and the next case
    // starts from the same tree.
    engine.scene().flushDestroys();
  }
}

TEST_F(HitTest, TextDoesNotTakeHitsByDefault) {
  Node& label = box(canvasNode, "Label", {550, 500}, {100, 100}, false);
  label.addComponent<Text>().text = "Hello";
  EXPECT_EQ(hit({550, 500}), &b);
}

TEST_F(HitTest, GroupThatBlocksNoRaycastsHidesItsWholeSubtree) {
  Node& panel = box(canvasNode, "Panel", {550, 500}, {300, 300}, false);
  // The child has no group of its own, and its centre is at {550, 500}. The hit passes through it
  // to B, so the setting on the panel reaches its children.
  box(panel, "Child", {150, 150}, {100, 100});
  panel.addComponent<CanvasGroup>().blocksRaycasts = false;
  EXPECT_EQ(hit({550, 500}), &b);
}

TEST_F(HitTest, MaskClipsChildrenToItsRect) {
  Node& viewport = box(canvasNode, "Viewport", {1200, 500}, {100, 100}, false);
  viewport.addComponent<Mask>();
  Node& big = box(viewport, "Big", {50, 50}, {400, 400});
  EXPECT_EQ(hit({1200, 500}), &big);
  // Big spans x 1000 to 1400 and would contain this point, but the viewport ends at 1250.
  EXPECT_EQ(hit({1350, 500}), nullptr);
}

TEST_F(HitTest, HigherSortOrderCanvasWinsWhateverTheCreationOrder) {
  canvas->sortOrder = 5;
  Node& under = engine.scene().createNode("Under");
  // This canvas is created later and covers the whole screen, yet 5 beats 1. Once the first canvas
  // drops to 0, the cover wins.
  under.addComponent<Canvas>().sortOrder = 1;
  box(under, "Cover", {960, 540}, {1920, 1080});
  EXPECT_EQ(hit({550, 500}), &b);
  canvas->sortOrder = 0;
  EXPECT_EQ(hit({550, 500})->name(), "Cover");
}

// Hides another node from its onEnable, where the change is queued until the dispatch ends,
// and asks for the canvases meanwhile.
class HidesOnEnable : public Behaviour {
 public:
  Node* target = nullptr;
  size_t seen = 0;
  // Reads the target without a check, so it must be set before the node becomes active.
  void onEnable() override {
    target->setActive(false);
    seen = engine().ui().canvases().size();
  }
};

// The root canvases are kept between frames: every change that makes or unmakes one is seen.
TEST_F(HitTest, RootCanvasesFollowActivityNestingAndDestroy) {
  Node& other = engine.scene().createNode("Other");
  other.addComponent<Canvas>().sortOrder = 1;
  auto names = [this] {
    std::vector<std::string> out;
    for (Canvas* c : ui().canvases()) out.push_back(c->node().name());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Canvas", "Other"}));
  Node& switcher = engine.scene().createNode("Switcher");
  // Made inactive first, so that adding the component does not run onEnable before its target is
  // set.
  switcher.setActive(false);
  auto& hider = switcher.addComponent<HidesOnEnable>();
  hider.target = &other;
  switcher.setActive(true);
  EXPECT_EQ(hider.seen, 2u) << "Other leaves once the callback is over";
  EXPECT_EQ(names(), (std::vector<std::string>{"Canvas"}));
  other.setActive(true);
  other.setParent(&canvasNode);  // nested: part of the outer canvas
  EXPECT_EQ(names(), (std::vector<std::string>{"Canvas"}));
  other.setParent(nullptr);
  EXPECT_EQ(names(), (std::vector<std::string>{"Canvas", "Other"}));
  EXPECT_FLOAT_EQ(ui().referenceScale(), 1.0f);
  canvasNode.destroy();
  // No frame runs after the destroy: the list leaves the canvas out as soon as it is marked.
  EXPECT_EQ(names(), (std::vector<std::string>{"Other"}));
}

TEST_F(HitTest, HitTestReferenceConvertsFromReferencePixels) {
  // Half the reference size on both axes, so the screen point {275, 250} is {550, 500} in
  // reference pixels.
  ui().setScreenSize(960, 540);
  EXPECT_EQ(ui().hitTestReference({550, 500}), &b);
  EXPECT_EQ(ui().raycast({275, 250}), &b);
  EXPECT_EQ(ui().screenToReference({275, 250}), glm::vec2(550, 500));
}

// -- buttons and routing

class ButtonTest : public UiFixture {
 protected:
  // The button spans x 400 to 600 and y 450 to 550. The node reference must be declared before the
  // button, whose initialiser uses it.
  ButtonTest() : node(box(canvasNode, "Button", {500, 500}, {200, 100})), button(node.addComponent<Button>()) {
    button.onClick.addListener([this] { ++clicks; });
  }
  Node& node;
  Button& button;
  int clicks = 0;
};

TEST_F(ButtonTest, ClickNeedsDownAndUpInsideTheSameButton) {
  struct Case {
    const char* name;
    glm::vec2 down, up;
    bool sameFrame;
    int clicks;
  } cases[] = {
      {"inside, one frame", {500, 500}, {510, 490}, true, 1},
      {"inside, two frames", {500, 500}, {550, 520}, false, 1},
      {"up outside", {500, 500}, {800, 500}, false, 0},
      {"down outside", {800, 500}, {500, 500}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    // With sameFrame set, both the press and the release wait in the queue for one frame, and the
    // click must still count.
    touch(1, TouchPhase::Began, c.down);
    if (!c.sameFrame) {
      frame();
      touch(1, TouchPhase::Moved, c.up);
      frame();
    }
    touch(1, TouchPhase::Ended, c.up);
    frame();
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(ButtonTest, PressedWhileHeldInsideForThePainter) {
  touch(1, TouchPhase::Began, {500, 500});
  frame();
  EXPECT_TRUE(button.pressed());
  EXPECT_EQ(button.tint(), button.pressedColor);
  touch(1, TouchPhase::Moved, {900, 500});
  frame();
  EXPECT_FALSE(button.pressed());
  touch(1, TouchPhase::Moved, {520, 500});
  frame();
  EXPECT_TRUE(button.pressed());
  touch(1, TouchPhase::Ended, {520, 500});
  frame();
  EXPECT_FALSE(button.pressed());
  // Leaving the button and coming back does not spoil the click; what counts is that the release
  // is inside.
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NonInteractableButtonSwallowsTheTouchButDoesNotClick) {
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "interactable off" : "group not interactable");
    if (way == 0) {
      button.interactable = false;
    } else {
      // Switched on again so that the group alone blocks the button in the second pass.
      button.interactable = true;
      node.addComponent<CanvasGroup>().interactable = false;
    }
    touch(1, TouchPhase::Began, {500, 500});
    frame();
    // The touch counts as over the UI and is withheld from the game, even though the button
    // ignores it.
    EXPECT_TRUE(ui().pointerOverUI(1));
    EXPECT_TRUE(input().frameTouches().empty());
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(button.tint(), button.disabledColor);
    touch(1, TouchPhase::Ended, {500, 500});
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.click());
  }
}

TEST_F(ButtonTest, TouchThatMissesTheUiReachesTheGame) {
  touch(2, TouchPhase::Began, {1500, 300});
  frame();
  ASSERT_EQ(input().frameTouches().size(), 1u);
  // The touch began off the UI, so it stays with the game under its own id.
  EXPECT_EQ(input().frameTouches()[0].id, 2);
  EXPECT_FALSE(ui().pointerOverUI(2));
  // Dragging over the button later does not hand the touch to the UI.
  touch(2, TouchPhase::Moved, {500, 500});
  touch(2, TouchPhase::Ended, {500, 500});
  frame();
  frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, ListenerThatHidesTheButtonOrAddsListenersIsSafe) {
  button.onClick.addListener([this] {
    node.setActive(false);
    button.onClick.addListener([this] { clicks += 100; });
  });
  tap({500, 500});
  EXPECT_EQ(clicks, 1);
  // The three are the fixture's counter, this listener and the one it added. The added one did not
  // run during the same click, or clicks would be 101.
  EXPECT_EQ(button.onClick.listenerCount(), 3u);
  button.onClick.removeAllListeners();
  // Shown again so that the second tap can reach the button; clicks stays at 1 because no listener
  // is left.
  node.setActive(true);
  tap({500, 500});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ButtonDestroyedWhilePressedIsForgotten) {
  touch(1, TouchPhase::Began, {500, 500});
  frame();
  node.destroy();
  frame();
  touch(1, TouchPhase::Ended, {500, 500});
  frame();  // must not touch the freed button
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, DragOfTheScrollViewAroundItCancelsTheClick) {
  Node& view = box(canvasNode, "View", {500, 500}, {600, 600});
  Node& content = box(view, "Content", {300, 300}, {600, 1200}, false);
  node.setParent(&content);
  // The middle of the 600x1200 content, which puts the button back at the centre of the view.
  node.rectTransform().anchoredPosition = {300, 600};
  auto& scroll = view.addComponent<ScrollRect>();
  scroll.content.set(&content);
  scroll.horizontal = false;
  const float before = content.rect->anchoredPosition.y;
  touch(1, TouchPhase::Began, referenceRectOf(node).center());
  frame();
  EXPECT_TRUE(button.pressed());
  touch(1, TouchPhase::Moved, referenceRectOf(node).center() + glm::vec2(0, 40));
  frame();
  EXPECT_FALSE(button.pressed());
  // The rect is read again because the button moves with the content. The release is therefore
  // inside the button, and it is the drag that cancels the click.
  touch(1, TouchPhase::Ended, referenceRectOf(node).center());
  frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(content.rect->anchoredPosition.y, before);
}

}  // namespace
}  // namespace gr::test
