// The toilet meter runs out, the stations refuse, the first-toilet guide points the way, the
// visit refills the meter and training works again: played through the automation session.
#include <algorithm>
#include <vector>

#include "needs_fixture.h"

namespace needs::test {
namespace {

class ToiletVisit : public NeedsScene {
 protected:
  STATUS status() const { return character()->_status; }
  bool toiletZoneOn() const { return node("GotoToilet").getComponent<gr::Collider>()->enabled(); }

  // Walking into a station with the meter empty: the message, and the character walks on.
  void expectRefusedAt(const std::string& area) {
    MessageBox::Instance->showMessage("");
    const nlohmann::json walk = walkTo(area);
    EXPECT_EQ(status(), STATUS::WAIT) << area;
    EXPECT_FALSE(character()->is_stop_move) << area;
    EXPECT_TRUE(character()->joystickOn()) << area;
    EXPECT_EQ(message(), "你得去上厕所!!!") << area << ": " << walk.dump();
  }

  // The first-toilet guide is up with its text, and the meters wait for it.
  void expectGuideUp() {
    EXPECT_TRUE(common::isShowFirstTutorialToilet);
    ASSERT_TRUE(panelShown("TutorialUI"));
    EXPECT_EQ(canvas().txt_content->text, "如果不舒服就不能运动.厕所在这边.");
    EXPECT_EQ(canvas().txt_btn->text, "点击继续");
  }

  // Continue: the guide is done for good and the floor line leads to the toilet.
  void continueGuide() {
    click("ContinousTutorial", "TutorialUI");
    EXPECT_FALSE(panelShown("TutorialUI"));
    EXPECT_FALSE(common::isShowFirstTutorialToilet);
    EXPECT_EQ(common::isTutorialFirstToilet, 1);
    EXPECT_EQ(prefs().getInt(common::Show_tutorial_First_Toilet), 1);
    EXPECT_EQ(guideTarget(), "GotoToilet");
    EXPECT_GE(linePoints(), 2);
  }

  // Into the building, the visit, back out, and the lifting station takes the character again.
  void visitAndTrain() {
    walkTo("GotoToilet");
    ASSERT_EQ(status(), STATUS::GOTOTOILET);
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"TapGoToToilet"});
    EXPECT_FALSE(toiletZoneOn());
    const int visits = common::save_number_goto_toilet;
    click("gotoToilet", "TapGoToToilet");
    EXPECT_FALSE(panelShown("TapGoToToilet"));
    EXPECT_EQ(common::save_number_goto_toilet, visits + 1);  // counted at the press
    EXPECT_EQ(prefs().getInt(common::Number_Goto_Toilet), visits + 1);
    advance(4.8);  // inside: nothing refilled before the 5 s are up
    EXPECT_LE(common::save_toilet, 0.0f);
    EXPECT_EQ(status(), STATUS::GOTOTOILET);
    advance(0.3);
    EXPECT_NEAR(common::save_toilet, common::config_time_toilet, 1.0f);
    advance(1.2);  // the walk back out
    EXPECT_EQ(status(), STATUS::WAIT);
    EXPECT_NEAR(at().x, 0.39f, 1e-3f);
    EXPECT_NEAR(at().z, 4.5f, 1e-3f);
    EXPECT_TRUE(character()->joystickOn());
    EXPECT_TRUE(toiletZoneOn());
    EXPECT_FALSE(shown("Thinking_WC"));
    EXPECT_GE(prefs().getInt(common::Save_Toilet), static_cast<int>(common::config_time_toilet) - 2);
    walkTo("lifting_area");
    EXPECT_EQ(status(), STATUS::LIFT);
    EXPECT_TRUE(panelShown("TapLifting"));
  }
};

TEST_F(ToiletVisit, AnEmptyMeterRefusesTrainingUntilTheGuidedVisitRefillsIt) {
  load();
  common::save_toilet = 1.0f;
  advance(1.5);
  EXPECT_EQ(common::save_toilet, 0.0f);
  expectGuideUp();
  const float played = canvas().count_time_play;
  advance(3.0);  // the guide keeps the meters still while it waits; its hand points by now
  EXPECT_TRUE(canvas().handHintRunning());
  EXPECT_GT(canvas().count_time_play, played);
  continueGuide();
  EXPECT_TRUE(shown("ThinkingPlayer"));
  EXPECT_TRUE(shown("Thinking_WC"));
  EXPECT_FALSE(shown("Thinking_eat"));
  expectRefusedAt("lifting_area");
  expectRefusedAt("running_area");
  visitAndTrain();
}

// A launch with the meter stored empty: after the guide was completed, and when the game was
// closed while the guide was up (the guide comes back, as nothing of it was stored).
TEST_F(ToiletVisit, AfterARestartWithTheMeterStoredEmptyTheWayOutIsStillThere) {
  for (bool guideDoneBeforeClosing : {true, false}) {
    SCOPED_TRACE(guideDoneBeforeClosing ? "guide completed" : "closed with the guide up");
    prefs().deleteAll();
    restart();
    common::save_toilet = 0.5f;
    advance(1.0);
    expectGuideUp();
    if (guideDoneBeforeClosing) continueGuide();
    ASSERT_EQ(prefs().getInt(common::Save_Toilet, -1), 0);
    restart();
    EXPECT_EQ(common::save_toilet, 0.0f);
    advance(1.0);
    if (guideDoneBeforeClosing) {
      EXPECT_FALSE(panelShown("TutorialUI"));
      EXPECT_EQ(guideTarget(), "GotoToilet");  // the floor guide aims there by itself
    } else {
      expectGuideUp();
      continueGuide();
    }
    EXPECT_TRUE(shown("Thinking_WC"));
    expectRefusedAt("swat_area");
    visitAndTrain();
    // Out of the station again for the next case.
    click("BackHome", "TapLifting");
    advance(1.5);
  }
}

TEST_F(ToiletVisit, TheBackButtonRefillsNothingAndBringsTheCharacterOut) {
  load();
  common::isTutorialFirstToilet = 1;
  common::save_toilet = 0.0f;
  walkTo("GotoToilet");
  ASSERT_EQ(status(), STATUS::GOTOTOILET);
  click("BackHome", "TapGoToToilet");
  advance(1.2);
  EXPECT_EQ(status(), STATUS::WAIT);
  EXPECT_EQ(common::save_toilet, 0.0f);
  EXPECT_EQ(common::save_number_goto_toilet, 0);
  EXPECT_FALSE(panelShown("TapGoToToilet"));
  EXPECT_TRUE(toiletZoneOn());
  expectRefusedAt("lifting_area");
}

// The building offers only what is built: the toilet and the way back.
TEST_F(ToiletVisit, ThePanelHasOnlyTheToiletChoiceAndTheBackButton) {
  load();
  walkTo("GotoToilet");
  std::vector<gr::Button*> buttons;
  canvas().panel("TapGoToToilet")->getComponentsInChildren<gr::Button>(buttons, true);
  std::vector<std::string> names;
  for (gr::Button* b : buttons)
    if (b->node().activeInHierarchy()) names.push_back(b->node().name());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"BackHome", "gotoToilet"}));
  EXPECT_FALSE(character()->joystickOn());
  EXPECT_TRUE(canvas().fullPanelOpen());  // the gym is covered: the stick hides
}

// Each leaf: four turns, each after the one before, closed again 6.5 s after the start.
TEST_F(ToiletVisit, TheDoorsSwingInwardThenCloseAfterSixAndAHalfSeconds) {
  load();
  walkTo("GotoToilet");
  click("BackHome", "TapGoToToilet");
  advance(1.2);
  Control_GotoToilet& toilet = *Control_GotoToilet::Instant;
  ASSERT_NE(toilet.DoorLeft, nullptr);
  ASSERT_NE(toilet.DoorRight, nullptr);
  struct Mark {
    double at;  // seconds since the start
    float left, right;
  };
  // At each step's end (the flash ease flickers between them).
  const Mark marks[] = {{1.5, -90.0f, 90.0f},
                        {3.45, -90.0f, 90.0f},
                        {5.0, 15.0f, -15.0f},
                        {6.0, -15.0f, 15.0f},
                        {6.6, 0.0f, 0.0f}};
  ASSERT_TRUE(automation.registry().call("Control_GotoToilet", "openDoorGoToIn", {}).ok());
  double now = 0.0;
  for (const Mark& m : marks) {
    advance(m.at - now);
    now = m.at;
    EXPECT_NEAR(yawOf(*toilet.DoorLeft), m.left, 1.0f) << m.at;
    EXPECT_NEAR(yawOf(*toilet.DoorRight), m.right, 1.0f) << m.at;
  }
  EXPECT_EQ(toilet.doorsMoving, 0);
}

TEST_F(ToiletVisit, TheOutwardDoorsTurnTheOtherWay) {
  load();
  walkTo("GotoToilet");
  Control_GotoToilet& toilet = *Control_GotoToilet::Instant;
  toilet.openDoorGoToOut();
  advance(1.55);
  EXPECT_NEAR(yawOf(*toilet.DoorLeft), 90.0f, 1.0f);
  EXPECT_NEAR(yawOf(*toilet.DoorRight), -90.0f, 1.0f);
  toilet.openDoorGoToIn();  // a new swing stops the running one and starts from where it is
  advance(1.55);
  EXPECT_NEAR(yawOf(*toilet.DoorLeft), -90.0f, 1.0f);
  EXPECT_EQ(toilet.doorsMoving, 2);
}

}  // namespace
}  // namespace needs::test
