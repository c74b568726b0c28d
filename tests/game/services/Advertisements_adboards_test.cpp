// The in-game ad boards: creatives in turn, the remote switch, the scene controller's hide, bad
// scene data, and what automation reads.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/engine.h"
#include "engine/render/floating_label.h"
#include "engine/render/mesh_visual.h"
#include "engine/scene/scene.h"
#include "game/platform/log_capture.h"
#include "game/register_game_components.h"
#include "game/services/InGameAdBoard.h"
#include "game/state/common.h"

namespace {

using Ultility::common;
constexpr float kDt = 1.0f / 60.0f;

// The game state in common is static and outlives each engine, so the fixture resets it on both
// sides of a test and keeps its prefs pointer in step with the engine's life.
class AdBoardTest : public ::testing::Test {
 protected:
  AdBoardTest() : automation(engine) {
    registerGameComponents();
    common::resetToDefaults();
    common::attachPrefs(&engine.prefs());
  }
  ~AdBoardTest() override {
    // The last frame and the shutdown run while the prefs are still attached. The pointer is
    // cleared afterwards, before the engine member that owns the prefs is destroyed.
    engine.frame(kDt);
    engine.shutdown();
    common::attachPrefs(nullptr);
    common::resetToDefaults();
  }
  void load() {
    ASSERT_TRUE(engine.scene().loadNow("Scenes/AdBoardTest"));
    // ADD_FAILURE does not stop the loop, so one run lists every binding that failed.
    for (const std::string& e : engine.scene().bindErrors()) ADD_FAILURE() << "bind: " << e;
    frames(1);
    ASSERT_EQ(InGameAdBoard::all().size(), 2u);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kDt);
  }
  // The added half rounds to the nearest frame. 0.4 s is 24 frames, and without it a quotient of
  // 23.999 would be cut to 23.
  void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }
  InGameAdBoard& board(size_t i) { return *InGameAdBoard::all().at(i); }
  gr::Node& display(size_t i) { return *board(i).node().find("Display"); }
  std::string slogan(size_t i) { return display(i).find("Slogan")->getComponent<gr::FloatingLabel>()->text; }

  gr::test::LogCapture logs;
  gr::Engine engine;
  gr::automation::Context automation;
};

TEST_F(AdBoardTest, BoardsShowDifferentCreativesAndTurnToTheNextAfterTheInterval) {
  load();
  EXPECT_NE(slogan(0), slogan(1)) << "neighbours start on different creatives";
  const std::string first = slogan(0);
  EXPECT_EQ(first, board(0).current().slogan);
  const glm::vec4 screen = display(0).find("Screen")->getComponent<gr::MeshVisual>()->material.baseColor;
  EXPECT_EQ(screen, board(0).current().primary);
  // The board is checked 0.2 s before its turn and, after 0.4 s more, 0.2 s after it.
  seconds(board(0).interval - 0.2f);
  EXPECT_EQ(slogan(0), first);
  seconds(0.4f);
  EXPECT_NE(slogan(0), first);
  // Every creative comes round, then the first again.
  std::set<std::string> seen{first};
  const size_t count = InGameAdBoard::defaultCreatives().size();
  // The board has already turned once, so each pass notes a slogan and moves on. With three
  // creatives the passes note the second and the third, and the last move returns to the first.
  // The count holds as long as the slogans differ.
  for (size_t i = 1; i < count; ++i) {
    seen.insert(slogan(0));
    seconds(board(0).interval);
  }
  EXPECT_EQ(seen.size(), count);
  EXPECT_EQ(slogan(0), first);
}

TEST_F(AdBoardTest, TheRemoteSwitchAndTheSceneControllerHideTheBoards) {
  load();
  EXPECT_TRUE(display(0).activeSelf());
  common::InGame_ad_on_off = false;
  frames(1);
  EXPECT_FALSE(display(0).activeSelf());
  EXPECT_FALSE(display(1).activeSelf());
  const std::string frozen = slogan(0);
  // The wait is longer than a full interval, so a timer that kept running behind the hidden board
  // would show up as a new slogan.
  seconds(board(0).interval + 1.0f);
  EXPECT_EQ(slogan(0), frozen) << "a hidden board does not turn";
  common::InGame_ad_on_off = true;
  frames(1);
  EXPECT_TRUE(display(0).activeSelf()) << "the switch brings the boards back";

  // The switch is on at this point, so hideAll() must keep its own state; otherwise the next frame
  // would bring the boards back.
  InGameAdBoard::hideAll();
  frames(1);
  EXPECT_FALSE(display(0).activeSelf()) << "hidden by the scene controller, whatever the switch says";
  InGameAdBoard::showAll();
  frames(1);
  EXPECT_TRUE(display(1).activeSelf());
}

// A board that awakes while the switch is already off never shows.
TEST_F(AdBoardTest, ABoardLoadedWithTheSwitchOffStartsHidden) {
  // The switch goes off before the load and no frame runs afterwards, so the board has to hide
  // itself while the scene is being loaded.
  common::InGame_ad_on_off = false;
  ASSERT_TRUE(engine.scene().loadNow("Scenes/AdBoardTest"));
  EXPECT_FALSE(display(0).activeSelf());
}

// Each case is one piece of scene data with what must come of it. A missing or unusable interval
// is expected to end as 8 s.
struct BadDataCase {
  const char* name;
  const char* fields;
  size_t usable;  // creatives kept (0: the built-in ones are used)
  float interval;
  bool logged;
};

class AdBoardDataTest : public AdBoardTest, public ::testing::WithParamInterface<BadDataCase> {};

TEST_P(AdBoardDataTest, BadEntriesAreLoggedAndSkipped) {
  const BadDataCase& c = GetParam();
  nlohmann::json component = nlohmann::json::parse(c.fields);
  // The type is added here, so the cases hold nothing but the data under test. The node also gets
  // a Display child, as the scene's boards have.
  component["type"] = "InGameAdBoard";
  const nlohmann::json desc = {{"name", "Board"}, {"components", {component}}, {"children", {{{"name", "Display"}}}}};
  gr::Node* n = engine.scene().instantiate(desc, nullptr, "test");
  ASSERT_NE(n, nullptr);
  auto* b = n->getComponent<InGameAdBoard>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->creatives.size(), c.usable);
  EXPECT_FLOAT_EQ(b->interval, c.interval);
  // With no usable entry the board's own list stays empty, as checked above, and current() still
  // has to return a creative with a slogan.
  EXPECT_FALSE(b->current().slogan.empty()) << "a board always has something to show";
  EXPECT_EQ(!logs.matching("Failed to read").empty(), c.logged);
}

// In SomeBad a number as slogan, an unreadable colour and a bare 7 are dropped, which leaves one
// of four entries. One bad entry does not cost the good ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdBoardDataTest,
    ::testing::Values(
        BadDataCase{
            "AllGood",
            R"({"interval": 5, "creatives": [{"title": "A", "slogan": "好", "colors": ["#FF0000", "#00FF00"]}]})", 1,
            5.0f, false},
        BadDataCase{"SomeBad", R"({"creatives": [{"slogan": 5}, {"slogan": "好", "colors": ["#zz", "#fff"]},
                                 {"slogan": "好", "colors": ["#FF0000", "#00FF00"]}, 7]})",
                    1, 8.0f, true},
        BadDataCase{"NoneUsable", R"({"creatives": [{"title": "no slogan"}]})", 0, 8.0f, true},
        BadDataCase{"NotAList", R"({"creatives": "x"})", 0, 8.0f, true},
        BadDataCase{"IntervalTooShort", R"({"interval": 0})", 0, 8.0f, true},
        BadDataCase{"IntervalNotANumber", R"({"interval": "fast"})", 0, 8.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdBoardTest, AutomationReadsAndHidesTheBoards) {
  load();
  auto& reg = automation.registry();
  EXPECT_EQ(reg.get("InGameAdBoard.count").value, gr::Value(2));
  EXPECT_EQ(reg.get("InGameAdBoard.displayedCount").value, gr::Value(2));
  ASSERT_TRUE(reg.call("InGameAdBoard", "hideAll", {}).ok());
  // No frame runs after the call, so the displayed count has to drop to zero at once.
  EXPECT_EQ(reg.get("InGameAdBoard.displayedCount").value, gr::Value(0));
  EXPECT_TRUE(reg.get("InGameAdBoard.slogans").ok());
}

}  // namespace
