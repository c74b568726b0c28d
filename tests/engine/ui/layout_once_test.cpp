#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/engine.h"
#include "engine/ui/layout_driver.h"
#include "engine/ui/layout_group.h"
#include "ui_fixture.h"

namespace gr::test {
namespace {

// Counts how often the layout pass reaches it.
class CountingDriver : public Component, public LayoutDriver {
 public:
  int runs = 0;
  void applyLayout(Node&, const UiRect&) override { ++runs; }
  void onAttach() override { registerDriver(engine().ui(), node()); }
};

// A vertical group holding two boxes, plus a counting driver on the canvas.
class LayoutOnceTest : public UiFixture {
 public:
  LayoutOnceTest() : counter(canvasNode.addComponent<CountingDriver>()) {
    Node& g = box(canvasNode, "Group", {400, 800}, {200, 400}, false);
    group = &g.addComponent<LayoutGroup>();
    first = &box(g, "First", {0, 0}, {200, 50});
    second = &box(g, "Second", {0, 0}, {200, 50});
    frame();
  }
  Node& addBox(Node& parent, const char* name, glm::vec2 size) { return box(parent, name, {0, 0}, size); }
  // Several queries of the kinds a frame makes: hit-tests and rect reads.
  void queryAFewTimes() {
    for (int i = 0; i < 5; ++i) {
      (void)ui().raycast({10.0f * i, 10.0f});
      (void)screenRectOf(*second);
    }
  }
  CountingDriver& counter;
  LayoutGroup* group = nullptr;
  Node* first = nullptr;
  Node* second = nullptr;
};

TEST_F(LayoutOnceTest, QueriesOfOneFrameShareOnePass) {
  const int before = counter.runs;
  queryAFewTimes();
  const int perPass = counter.runs - before;
  EXPECT_GT(perPass, 0);  // the frame's first query lays out
  queryAFewTimes();
  EXPECT_EQ(counter.runs - before, perPass);  // the rest of the frame reuses it
  frame();
  const int next = counter.runs;
  queryAFewTimes();
  queryAFewTimes();
  EXPECT_EQ(counter.runs - next, perPass);  // one pass in the next frame too
}

struct SameFrameChange {
  const char* name;
  std::function<void(LayoutOnceTest&)> change;
  float secondTop;  // y of Second's top edge, in reference pixels, after the change
};
void PrintTo(const SameFrameChange& c, std::ostream* os) { *os << c.name; }

class LayoutOnceChangeTest : public LayoutOnceTest, public ::testing::WithParamInterface<SameFrameChange> {};

// The group's top edge is at 1000; First is 50 tall, so Second starts 50 lower unless a change moves it.
TEST_P(LayoutOnceChangeTest, ARectQueryAfterAChangeInTheSameFrameSeesIt) {
  const SameFrameChange& tc = GetParam();
  EXPECT_NEAR(screenRectOf(*second).max().y, 950.0f, 1e-3f);
  tc.change(*this);
  EXPECT_NEAR(screenRectOf(*second).max().y, tc.secondTop, 1e-3f);
}

const SameFrameChange kSameFrame[] = {
    {"ASiblingResized", [](LayoutOnceTest& t) { t.first->rectTransform().sizeDelta.y = 120; }, 880.0f},
    {"ASiblingHidden", [](LayoutOnceTest& t) { t.first->setActive(false); }, 1000.0f},
    {"ASiblingMovedBehind", [](LayoutOnceTest& t) { t.first->setSiblingIndex(1); }, 1000.0f},
    {"AGroupFieldChanged", [](LayoutOnceTest& t) { t.group->spacing.y = 30; }, 920.0f},
    {"ASiblingAdded",
     [](LayoutOnceTest& t) {
       Node& extra = t.addBox(*t.first->parent(), "Extra", {200, 10});
       extra.setSiblingIndex(0);
     },
     940.0f},
};
INSTANTIATE_TEST_SUITE_P(Changes, LayoutOnceChangeTest, ::testing::ValuesIn(kSameFrame),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gr::test
