// Each node keeps its canvas space between queries: after every kind of change a query must give
// what a walk from the canvas over the rects as they stand gives.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/layout_group.h"
#include "ui_fixture.h"

namespace gr::test {
namespace {

// The reference: the outermost canvas above, then childSpace down to the node, nothing cached.
UiRect freshScreenRect(const Node& node, glm::vec2 screen) {
  std::vector<const Node*> chain;
  const Node* canvasNode = nullptr;
  for (const Node* n = &node; n; n = n->parent())
    if (n->getComponent<Canvas>()) canvasNode = n;
  if (!canvasNode) return {};
  for (const Node* n = &node; n != canvasNode; n = n->parent()) chain.push_back(n);
  const Canvas& canvas = *canvasNode->getComponent<Canvas>();
  UiSpace space = canvasRootSpace(canvas.sizeFor(screen));
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) space = childSpace(**it, space);
  const UiRect r = transformBounds(space.toCanvas, space.rect);
  const float s = canvas.scaleFor(screen);
  return {r.min * s, r.size * s};
}

// Panel > Row > Leaf, and a second panel to move things under; every node queried once, so each
// change below meets a filled cache.
class UiLayoutCacheTest : public UiFixture {
 public:
  using UiFixture::canvas;
  using UiFixture::canvasNode;
  using UiFixture::engine;
  using UiFixture::frame;
  using UiFixture::ui;

  UiLayoutCacheTest() {
    panel = &box(canvasNode, "Panel", {600, 500}, {800, 600});
    row = &box(*panel, "Row", {0, 0}, {-40, 120}, true, {0, 0.5f}, {1, 0.5f});
    leaf = &box(*row, "Leaf", {-50, 10}, {80, 60}, true, {1, 1}, {1, 1});
    other = &box(canvasNode, "Other", {1500, 300}, {300, 300});
    other->setLocalEulerAngles({0, 0, 30});
    frame();
    queryAll();
  }
  void queryAll() {
    for (Node* n : {panel, row, leaf, other}) (void)screenRectOf(*n);
  }
  void expectFresh(const char* when) {
    SCOPED_TRACE(when);
    for (Node* n : {panel, row, leaf, other}) {
      const UiRect got = screenRectOf(*n), want = freshScreenRect(*n, ui().screenSize());
      EXPECT_NEAR(got.min.x, want.min.x, 1e-3f) << n->name();
      EXPECT_NEAR(got.min.y, want.min.y, 1e-3f) << n->name();
      EXPECT_NEAR(got.size.x, want.size.x, 1e-3f) << n->name();
      EXPECT_NEAR(got.size.y, want.size.y, 1e-3f) << n->name();
    }
  }
  Node* panel = nullptr;
  Node* row = nullptr;
  Node* leaf = nullptr;
  Node* other = nullptr;
};

struct CacheChange {
  const char* name;
  std::function<void(UiLayoutCacheTest&)> change;
  bool moves;  // does the leaf's rect change at all (so the case cannot pass by doing nothing)
};
void PrintTo(const CacheChange& c, std::ostream* os) { *os << c.name; }

class UiLayoutCacheChangeTest : public UiLayoutCacheTest, public ::testing::WithParamInterface<CacheChange> {};

TEST_P(UiLayoutCacheChangeTest, AQueryAfterTheChangeMatchesAFreshWalk) {
  const CacheChange& c = GetParam();
  const UiRect before = screenRectOf(*leaf);
  c.change(*this);
  expectFresh("at once");
  const UiRect after = screenRectOf(*leaf);
  EXPECT_EQ(c.moves, after.min != before.min || after.size != before.size);
  frame();
  expectFresh("a frame later");
}

const CacheChange kChanges[] = {
    {"AncestorRectMoved", [](UiLayoutCacheTest& t) { t.panel->rectTransform().anchoredPosition.x += 70; }, true},
    {"AncestorRectResized",
     [](UiLayoutCacheTest& t) {
       t.panel->rectTransform().sizeDelta = {500, 300};
     },
     true},
    {"OwnPivotChanged",
     [](UiLayoutCacheTest& t) {
       t.leaf->rectTransform().pivot = {0, 0};
     },
     true},
    {"AncestorScaled",
     [](UiLayoutCacheTest& t) {
       t.row->setLocalScale({0.5f, 2.0f, 1.0f});
     },
     true},
    {"AncestorRotated",
     [](UiLayoutCacheTest& t) {
       t.panel->setLocalEulerAngles({0, 0, 45});
     },
     true},
    {"AncestorOffsetByATween",
     [](UiLayoutCacheTest& t) {
       t.row->setLocalPosition({0, 25, 0});
     },
     true},
    {"MovedUnderAnotherParent", [](UiLayoutCacheTest& t) { t.row->setParent(t.other); }, true},
    {"TakenOffTheCanvas", [](UiLayoutCacheTest& t) { t.row->setParent(nullptr); }, true},
    {"ScreenResized", [](UiLayoutCacheTest& t) { t.ui().setScreenSize(1280, 720); }, true},
    {"CanvasScaleModeChanged",
     [](UiLayoutCacheTest& t) {
       t.canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
       t.canvas->scaleFactor = 0.5f;
       t.frame();  // a canvas's plain fields are read again at the next frame
     },
     true},
    {"ACanvasAddedAbove",
     [](UiLayoutCacheTest& t) {
       Node& outer = t.engine.scene().createNode("Outer");
       outer.addComponent<Canvas>().scaleFactor = 2.0f;
       outer.getComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
       t.canvasNode.setParent(&outer);
     },
     true},
    {"ASiblingChangedOnly",
     [](UiLayoutCacheTest& t) {
       t.other->rectTransform().sizeDelta = {10, 10};
     },
     false},
    {"HiddenAndShown",
     [](UiLayoutCacheTest& t) {
       t.panel->setActive(false);
       t.panel->setActive(true);
     },
     false},
};
INSTANTIATE_TEST_SUITE_P(Changes, UiLayoutCacheChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// A layout group re-lays out its children when one of them changes size, and a rect a driver
// writes again unchanged leaves the cache of what lies below alone.
TEST_F(UiLayoutCacheTest, AGroupFollowsAChildsSizeAndLeavesUnchangedChildrenAlone) {
  Node& list = box(canvasNode, "List", {300, 700}, {200, 400}, false);
  list.addComponent<LayoutGroup>().kind = LayoutKind::Vertical;
  Node& a = box(list, "A", {0, 0}, {200, 50});
  Node& b = box(list, "B", {0, 0}, {200, 50});
  Node& inB = box(b, "InB", {0, 0}, {20, 20});
  EXPECT_NEAR(screenRectOf(b).max().y, 850.0f, 1e-3f);  // 50 below the top edge at 900
  frame();
  const uint64_t layoutBefore = engine.scene().layoutVersion();
  (void)screenRectOf(inB);
  EXPECT_EQ(engine.scene().layoutVersion(), layoutBefore) << "a pass with nothing changed wrote rects";
  a.rectTransform().sizeDelta.y = 120;
  EXPECT_NEAR(screenRectOf(b).max().y, 780.0f, 1e-3f);
  EXPECT_NEAR(screenRectOf(inB).center().y, freshScreenRect(inB, ui().screenSize()).center().y, 1e-3f);
}

}  // namespace
}  // namespace gr::test
