// The free upgrade, the hats, the dates and the tutorial's speech panel.
#include <nlohmann/json.hpp>

#include "engine/ui/image.h"
#include "game/gym/Control_Lifting.h"
#include "game/widgets/ControlSkyBox.h"
#include "gym_fixture.h"

namespace gym::test {
namespace {

// The hat helpers read and write the global common::list_my_hat, while addDatePlaces() puts in
// nodes the date tests need, so it has to run after load().
class CanvasOffers : public GymScene {
 protected:
  // An entry reads "index_count", and the count is what follows the first underscore: "3_4" gives
  // 4. A bad index throws from at().
  int hatCount(size_t i) const {
    const std::string& e = common::list_my_hat.at(i);
    return std::stoi(e.substr(e.find('_') + 1));
  }
  // Replaces the list in memory only. Counts {2, 5} become "0_2" and "1_5"; the store keeps its
  // old text until the canvas writes it.
  void setHats(const std::vector<int>& counts) {
    common::list_my_hat.clear();
    for (size_t i = 0; i < counts.size(); ++i)
      common::list_my_hat.push_back(std::to_string(i) + "_" + std::to_string(counts[i]));
  }
  // Adds an inactive date place and the sky controller, as a map with dates has them.
  void addDatePlaces() {
    // The places start inactive so that a test can tell from activeSelf() alone whether a date was
    // entered.
    for (const char* name : {"Cinema", "BarClub", "CoffeMeet"}) {
      gr::Node& place = engine.scene().createNode(name);
      place.setActive(false);
    }
    // The nested braces make "components" an array holding one object, the shape in which a node
    // description lists its components.
    engine.scene().instantiate(nlohmann::json{{"name", "Sky"}, {"components", {{{"type", "ControlSkyBox"}}}}}, nullptr,
                               "test");
    // ASSERT_NE returns from the function it stands in, which is why this helper has to return
    // void.
    ASSERT_NE(ControlSkyBox::Instance, nullptr);
  }
};

// ---------------------------------------------------------------- hats

TEST_F(CanvasOffers, TheLuckySpinHatGoesOnlyToAHatStillLocked) {
  load();
  struct Case {
    std::vector<int> counts;
    std::vector<int> open;  // hats that may get the prize
  };
  // A count below 2 means the hat is still locked. In {1, 2, 2, 0, 7} hats 0 and 3 are locked, so
  // either may win, and the winner's count becomes exactly 2 whether it was 1 or 0.
  const Case cases[] = {
      {{2, 5, 0, 3, 2}, {2}},
      {{1, 2, 2, 0, 7}, {0, 3}},
      {{2, 2, 3, 10, 2}, {}},  // a full collection: nothing changes
  };
  for (const Case& c : cases) {
    // One call could pass by luck where several hats are open, so each case is played twenty
    // times, from a freshly set list.
    for (int run = 0; run < 20; ++run) {
      setHats(c.counts);
      canvas().randowmSkin();
      int changed = 0;
      for (size_t i = 0; i < c.counts.size(); ++i) {
        if (hatCount(i) == c.counts[i]) continue;
        ++changed;
        EXPECT_NE(std::find(c.open.begin(), c.open.end(), static_cast<int>(i)), c.open.end()) << "hat " << i;
        EXPECT_EQ(hatCount(i), 2);
      }
      EXPECT_EQ(changed, c.open.empty() ? 0 : 1);
      // The store must match even when no hat was opened: setHats() changed only memory, so the
      // call has to save the list in the full-collection case too.
      EXPECT_EQ(prefs().getString(common::Save_Lis_My_Hat), common::joinList(common::list_my_hat));
    }
  }
}

TEST_F(CanvasOffers, OpeningAHatReplacesItsCountAndRefusesABadIndex) {
  load();
  // The second call proves that the count is replaced and not added up: 7 and then 4 leaves "3_4",
  // not "3_11".
  canvas().OpenHatInList(3, 7);
  canvas().OpenHatInList(3, 4);
  EXPECT_EQ(common::list_my_hat[3], "3_4");
  EXPECT_EQ(prefs().getString(common::Save_Lis_My_Hat), common::joinList(common::list_my_hat));
  const auto before = common::list_my_hat;
  // One index past the end and one negative: each must log one failure and leave the list as it
  // was.
  canvas().OpenHatInList(17, 1);
  canvas().OpenHatInList(-1, 1);
  EXPECT_EQ(common::list_my_hat, before);
  EXPECT_EQ(logs.count("Failed to open hat"), 2);
}

// ---------------------------------------------------------------- free upgrade

TEST_F(CanvasOffers, TheFreeUpgradeRaisesTheStationBeingTrained) {
  load();
  struct Case {
    STATUS status;
    int* level;
    const std::string* key;
  };
  // The speed states, and BOXING_THREE, raise the same level as their plain station. Levels are
  // not reset between rows, so boxing climbs 1, 2, 3, 4 over its three rows and `before` is read
  // again each time.
  const Case cases[] = {
      {STATUS::BOXING, &common::save_level_Boxing, &common::Save_Lvl_Boxing},
      {STATUS::BOXING_SPEED, &common::save_level_Boxing, &common::Save_Lvl_Boxing},
      {STATUS::BOXING_THREE, &common::save_level_Boxing, &common::Save_Lvl_Boxing},
      {STATUS::RUNNING, &common::save_level_Run, &common::Save_Lvl_Run},
      {STATUS::RUNNING_SPEED, &common::save_level_Run, &common::Save_Lvl_Run},
      {STATUS::LIFT, &common::save_level_Lift, &common::Save_Lvl_Lift},
      {STATUS::LIFTING_SPEED, &common::save_level_Lift, &common::Save_Lvl_Lift},
      {STATUS::SWAT, &common::save_level_Swat, &common::Save_Lvl_Swat},
      {STATUS::SWAT_SPEED, &common::save_level_Swat, &common::Save_Lvl_Swat},
  };
  // With an empty balance a paid upgrade could not go through, and any charge would show in the
  // final check.
  common::TotalCoin = 0;
  for (const Case& c : cases) {
    const int before = *c.level;
    character()->_status = c.status;
    canvas().showTutorialUpdateFree();
    // Both flags are raised by hand after the offer opens, so the checks below can only pass if
    // accepting the upgrade clears them.
    common::isShowFirstTutorialEat = common::isShowFirstTutorialToilet = true;
    canvas().onUpdateFreeItemSuccess();
    EXPECT_EQ(*c.level, before + 1) << static_cast<int>(c.status);
    EXPECT_EQ(prefs().getInt(*c.key), before + 1);
    EXPECT_FALSE(panelShown("TutorialUpdateUI"));
    EXPECT_FALSE(common::isShowFirstTutorialEat);
    EXPECT_FALSE(common::isShowFirstTutorialToilet);
  }
  EXPECT_EQ(common::TotalCoin, 0);  // free: no price charged
}

TEST_F(CanvasOffers, TheFreeUpgradeOutsideAStationGainsNothing) {
  load();
  // RUNNING_THREE and LIFT_THREE belong here although BOXING_THREE counts as a station in the test
  // above. The offer still has to close, even with nothing to raise.
  for (STATUS s : {STATUS::WAIT, STATUS::OPENTAP, STATUS::RUNNING_THREE, STATUS::LIFT_THREE, STATUS::FIGHTING}) {
    character()->_status = s;
    canvas().showTutorialUpdateFree();
    canvas().onUpdateFreeItemSuccess();
    EXPECT_FALSE(panelShown("TutorialUpdateUI"));
  }
  // Checked once after all five states: a level gained in any of them would still show here.
  for (int level :
       {common::save_level_Boxing, common::save_level_Run, common::save_level_Lift, common::save_level_Swat})
    EXPECT_EQ(level, 1);
}

TEST_F(CanvasOffers, TheFreeUpgradeIgnoresTheLevelLimitAndShowsOnThePanel) {
  load();
  // Starts at kStationLevels, where a free upgrade must still add one level.
  common::save_level_Lift = EventAnimation::kStationLevels;
  character()->_status = STATUS::LIFT;
  // The panel is opened before the upgrade and no frame runs in between, so the upgrade itself has
  // to redraw the level label.
  canvas().onShowUI("TapLifting", true);
  canvas().onUpdateFreeItemSuccess();
  EXPECT_EQ(common::save_level_Lift, EventAnimation::kStationLevels + 1);
  ASSERT_NE(Control_Lifting::Instant, nullptr);
  EXPECT_NE(Control_Lifting::Instant->levelLabel->text.find(std::to_string(EventAnimation::kStationLevels + 1)),
            std::string::npos);
}

// ---------------------------------------------------------------- dates

TEST_F(CanvasOffers, TheCinemaDateSwitchesToNightAndBackWithTheHud) {
  load();
  addDatePlaces();
  // Starting by day makes the night check below show a real change.
  ControlSkyBox::Instance->changeSkyNight(false);
  // Entering goes through the reward call and leaving through the touch call with false. Camera,
  // HUD, movement and sky must all be undone by the second.
  canvas().onRewardSuceesGotoCinema(true);
  EXPECT_TRUE(node("Cinema").activeSelf());
  EXPECT_FALSE(node("Main_Camera").activeSelf());
  EXPECT_FALSE(node("TopMain").activeSelf());
  EXPECT_TRUE(character()->is_stop_move);
  EXPECT_TRUE(ControlSkyBox::Instance->isNight);
  canvas().onTouchGotoCinema(false);
  EXPECT_FALSE(node("Cinema").activeSelf());
  EXPECT_TRUE(node("Main_Camera").activeSelf());
  EXPECT_TRUE(node("TopMain").activeSelf());
  EXPECT_FALSE(node("BottomMain").activeSelf());  // the HUD comes back as it was
  EXPECT_FALSE(character()->is_stop_move);
  EXPECT_FALSE(ControlSkyBox::Instance->isNight);
}

TEST_F(CanvasOffers, TheCoffeeDateNeverTouchesTheSky) {
  load();
  addDatePlaces();
  // Starting at night catches a switch on the way out as well: a date that put the sky back to day
  // on leaving would go unnoticed if it were day already.
  ControlSkyBox::Instance->changeSkyNight(true);
  canvas().onRewardSuceesGotoCoffee(true);
  EXPECT_TRUE(node("CoffeMeet").activeSelf());
  EXPECT_TRUE(ControlSkyBox::Instance->isNight);
  canvas().onTouchGotoCoffee(false);
  EXPECT_FALSE(node("CoffeMeet").activeSelf());
  EXPECT_TRUE(ControlSkyBox::Instance->isNight);
}

TEST_F(CanvasOffers, ADateWithoutItsPlaceKeepsTheGym) {
  load();
  // addDatePlaces() was not called, so there is no bar to show. The entry must give up before it
  // turns off the camera or the HUD or stops the character, or the player would be left without a
  // view.
  canvas().onRewardSuceesGotoBar(true);
  EXPECT_TRUE(node("Main_Camera").activeSelf());
  EXPECT_TRUE(node("TopMain").activeSelf());
  EXPECT_FALSE(character()->is_stop_move);
  EXPECT_TRUE(logs.has("Failed to enter date 'barclub'"));
}

// ---------------------------------------------------------------- tutorial speech panel

TEST_F(CanvasOffers, TheSpeechPanelShowsItsTextAndTheHandAfterTheDelay) {
  load();
  CanvasManager& m = canvas();
  // The last argument is the delay in seconds before the hand appears; the panel and its texts are
  // there at once.
  m.showTutorial("你好", "继续", 2.0f);
  EXPECT_TRUE(panelShown("TutorialUI"));
  EXPECT_EQ(m.txt_content->text, "你好");
  EXPECT_EQ(m.txt_btn->text, "继续");
  ASSERT_NE(m.hand, nullptr);
  ASSERT_NE(m.touch, nullptr);
  seconds(1.9f);
  EXPECT_FALSE(m.hand->activeSelf());
  // Steps single frames from just before the 2 s delay ends, so the timings below count from the
  // frame in which the hand appears. The cap of 30 lets a missing hand fail the next check instead
  // of looping forever.
  int waited = 0;
  while (!m.hand->activeSelf() && waited++ < 30) frames(1);
  EXPECT_TRUE(m.hand->activeSelf());
  EXPECT_TRUE(m.handHintRunning());
  EXPECT_FALSE(m.touch->activeSelf());
  // End of the first turn: the hand leans left.
  frames(17);
  // The angle is sampled on a whole frame near the end of the turn, hence the wide tolerance.
  EXPECT_NEAR(m.hand->localEulerAngles().z, -10.0f, 2.5f);
  // Back at rest the touch ring pops and fades.
  seconds(0.3f + 0.25f);
  EXPECT_TRUE(m.touch->activeSelf());
  EXPECT_LT(m.touch->getComponent<gr::Image>()->color.a, 1.0f);
  // After the fade the hint starts over with the ring hidden and opaque.
  seconds(0.35f);
  EXPECT_FALSE(m.touch->activeSelf());
  EXPECT_EQ(m.touch->getComponent<gr::Image>()->color.a, 1.0f);
  EXPECT_NEAR(m.touch->localScale().x, 0.8f, 1e-4f);
  EXPECT_TRUE(m.hand->activeSelf());
  m.HideTutorial();
  EXPECT_FALSE(panelShown("TutorialUI"));
  EXPECT_FALSE(m.hand->activeSelf());
  // Waits as long as the first delay to show that neither the delay nor the repeating hint brings
  // the hand back.
  seconds(2.0f);
  EXPECT_FALSE(m.hand->activeSelf());
}

TEST_F(CanvasOffers, HidingTheHandCancelsAPendingHint) {
  load();
  canvas().showTutorial("a", "b", 1.0f);
  // Hides the hand halfway through the 1 s delay, then runs to 1.5 s, past the moment it would
  // have appeared.
  seconds(0.5f);
  canvas().HideHandTutorial();
  seconds(1.0f);
  EXPECT_FALSE(canvas().hand->activeSelf());
  EXPECT_FALSE(canvas().handHintRunning());
  EXPECT_TRUE(panelShown("TutorialUI"));  // only the hand went away
}

}  // namespace
}  // namespace gym::test
