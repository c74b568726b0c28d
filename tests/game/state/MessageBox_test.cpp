/*
 * Checks how long a message stays on screen and that it reaches the automation log. The fixture
 * builds a small canvas from JSON, takes the box from its static Instance and reads the label
 * directly. Tests then step whole frames of game time and look just before and just after the
 * two-second limit, so a timer that is off by a few frames fails.
 */
#include "game/state/MessageBox.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/automation/context.h"
#include "engine/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"

namespace {

// The message box as the service objects carry it: a canvas, the behaviour's node, its box and
// label.
class MessageBoxTest : public ::testing::Test {
 protected:
  // The component type has to be registered before the JSON that names it is instantiated.
  // Instance is read afterwards because the box exists only from then on.
  MessageBoxTest() : automation(engine) {
    gr::ComponentRegistry::instance().add<MessageBox>("MessageBox");
    const nlohmann::json desc = nlohmann::json::parse(R"({
      "name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "MessageBox", "components": [{"type": "MessageBox"}],
        "children": [{"name": "Box", "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]}]
    })");
    engine.scene().instantiate(desc, nullptr, "test");
    box = MessageBox::Instance;
    label = engine.scene().find("Canvas/MessageBox/Box/Text")->getComponent<gr::Text>();
  }

  // Whole frames of game time from now.
  void seconds(double s) {
    // The small allowance keeps rounding in the summed frame times from adding an extra frame when
    // the target has in effect been reached.
    const double until = engine.time().time + s;
    while (engine.time().time + 1e-6 < until) engine.frame(kDt);
  }

  static constexpr float kDt = 1.0f / 60.0f;
  gr::Engine engine;
  gr::automation::Context automation;
  MessageBox* box = nullptr;
  gr::Text* label = nullptr;
};

TEST_F(MessageBoxTest, StartsHiddenAndShowsAMessageForTwoSeconds) {
  ASSERT_NE(box, nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(box->isShowing());
  box->showMessage("你得去上厕所!!!");
  EXPECT_TRUE(box->isShowing());
  EXPECT_EQ(label->text, "你得去上厕所!!!");
  // 1.95 s is 117 frames, just short of the limit; the next 0.1 s adds 6 more and ends near 2.05
  // s, just past it.
  seconds(1.95);
  EXPECT_TRUE(box->isShowing());
  seconds(0.1);
  EXPECT_FALSE(box->isShowing());
}

// The second message restarts the 2 s: the first one's timer must not hide it 1 s later.
TEST_F(MessageBoxTest, ASecondMessageOneSecondLaterStaysTwoSecondsFromItsOwnStart) {
  box->showMessage("first");
  seconds(1.0);
  box->showMessage("Max Level Update!!!!");
  seconds(1.5);  // 2.5 s after the first message
  EXPECT_TRUE(box->isShowing());
  EXPECT_EQ(label->text, "Max Level Update!!!!");
  EXPECT_EQ(box->currentText(), "Max Level Update!!!!");
  // Now 1.95 s after the second message, though 2.95 s after the first.
  seconds(0.45);
  EXPECT_TRUE(box->isShowing()) << "hidden before 2 s had passed since the second message";
  seconds(0.1);
  EXPECT_FALSE(box->isShowing());
}

TEST_F(MessageBoxTest, EveryMessageReachesTheAutomationLog) {
  box->showMessage("one");
  seconds(0.5);
  box->showMessage("two");
  // Both messages are collected in one take, so replacing the first on screen must not drop it
  // from the log.
  const auto shown = automation.messages().takeNew();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "one");
  EXPECT_EQ(shown[1].text, "two");
  // Showing happens between frames, so the gap may differ from 0.5 s by up to one frame.
  EXPECT_NEAR(shown[1].time - shown[0].time, 0.5, kDt);
}

}  // namespace
