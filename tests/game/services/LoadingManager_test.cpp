/*
 * Runs a loading bar on a hand-built popup with a slider and a label, set to ten seconds and two
 * conditions. The bar ends when its time is up, or early once both conditions are done, and then
 * hands its callbacks the state of each condition. SetUp runs one frame so that loading has
 * started before the fixture's callback is added.
 */
#include "game/services/LoadingManager.h"

#include <gtest/gtest.h>

#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/platform/log_capture.h"

namespace Vondra {
namespace {

using gr::test::LogCapture;

class LoadingManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gr::Node& root = engine.scene().createNode("Loading");
    // Kept inactive while it is assembled, so the component wakes with its children, time and
    // condition count in place.
    root.setActive(false);
    gr::Node& popup = root.createChild("Popup");
    gr::Slider& s = popup.createChild("Slider").addComponent<gr::Slider>();
    // With a range of 100 the slider value is the percentage: 5 of 10 seconds reads as 50.
    s.maxValue = 100.0f;
    popup.createChild("Label").addComponent<gr::Text>();
    bar = &root.addComponent<LoadingManager>();
    bar->_maxTimeLoading = 10.0f;
    bar->_numberCondition = 2;
    root.setActive(true);
    engine.frame(1.0f / 60.0f);  // start() runs Init, which takes no callback
    bar->AddOnDoneLoading([this](const std::vector<bool>& conditions) {
      ++done;
      doneWith = conditions;
    });
  }
  void seconds(float s) {
    for (int i = 0, n = static_cast<int>(s * 60.0f + 0.5f); i < n; ++i) engine.frame(1.0f / 60.0f);
  }

  LogCapture log;
  gr::Engine engine;
  LoadingManager* bar = nullptr;
  int done = 0;
  std::vector<bool> doneWith;
};

TEST_F(LoadingManagerTest, FillsOverItsTimeAndShowsThePercentage) {
  EXPECT_TRUE(bar->isLoading());
  EXPECT_TRUE(bar->popup->activeSelf());
  seconds(5.0f);
  // The tolerance of 1.5 equals 0.15 s, or nine frames, which absorbs the extra frame from SetUp.
  EXPECT_NEAR(bar->value(), 50.0f, 1.5f);
  EXPECT_EQ(bar->slider->value(), bar->value());
  EXPECT_EQ(bar->label->text.back(), '%');
  EXPECT_NE(bar->label->text.find('.'), std::string::npos);
  seconds(5.5f);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(log.has("[3rdLib]==>Loading Done!<=="));
  EXPECT_FALSE(bar->popup->activeSelf());
  EXPECT_EQ(bar->label->text, "100.0%");
  EXPECT_EQ(doneWith, (std::vector<bool>{false, false}));
}

TEST_F(LoadingManagerTest, AllConditionsDoneFinishesInAFifthOfASecond) {
  seconds(1.0f);
  bar->DoneCondition(1);
  EXPECT_FALSE(log.has("All condition is done"));
  bar->DoneCondition(0);
  EXPECT_TRUE(log.has("[3rdLib]==> All condition is done! stop loading! <=="));
  EXPECT_TRUE(log.has("[3rdLib]==> Force stop loading! <=="));
  // The finish takes 0.2 s: 6 frames stop short of it and 9 more reach 0.25 s.
  seconds(0.1f);
  EXPECT_EQ(done, 0);
  seconds(0.15f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(doneWith, (std::vector<bool>{true, true}));
  bar->StopLoading();
  EXPECT_EQ(log.count("Force stop loading"), 1) << "a bar already finishing is not stopped twice";
}

TEST_F(LoadingManagerTest, BadConditionsAndLateCallsAreReported) {
  seconds(0.1f);
  // With two conditions the valid ids are 0 and 1, so these are the nearest wrong ones on either
  // side.
  bar->DoneCondition(2);
  bar->DoneCondition(-1);
  EXPECT_EQ(log.count("[3rdLib]==> ID condition not exist, check number of conditon on inspector! <=="), 2);
  seconds(10.5f);
  ASSERT_EQ(done, 1);
  bar->DoneCondition(0);
  EXPECT_TRUE(log.has("[3rdLib]==> Loading already stop, maybe check your game flow! <=="));
  int late = 0;
  bar->AddOnDoneLoading([&](const std::vector<bool>&) { ++late; });
  EXPECT_EQ(late, 1) << "a callback added after the end runs at once";
}

TEST_F(LoadingManagerTest, AThrowingCallbackIsLoggedAndTheOthersRun) {
  bool second = false;
  // The fixture's callback was added earlier, so the throwing one sits in the middle and the last
  // shows that the loop goes on.
  bar->AddOnDoneLoading([](const std::vector<bool>&) { throw std::runtime_error("bad scene"); });
  bar->AddOnDoneLoading([&](const std::vector<bool>&) { second = true; });
  seconds(10.5f);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(second);
  EXPECT_TRUE(log.has("[3rdLib]==> callback ondone loading error: bad scene <=="));
}

}  // namespace
}  // namespace Vondra
