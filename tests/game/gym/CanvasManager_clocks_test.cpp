// The gym's frame step: boosts, crowd, skate, interstitial notice, needs and fight turns.
#include "gym_fixture.h"

namespace gym::test {
namespace {

// The tests set a clock by hand, let seconds() or frames() run the gym's step, and read back the
// fields, fills and flags it changed. Durations usually overshoot an end by a tenth of a second or
// more, so that frame rounding cannot leave a clock just short of it.
class CanvasClocks : public GymScene {
 protected:
  // Reads the item's own switch, not its parents', so a hidden bar above it makes no difference. A
  // null item counts as hidden.
  bool shown(gr::Node* item) const { return item && item->activeSelf(); }
};

// The kinds are given by number: 0 pays coins at once, while 1, 2 and 3 start the coin, energy and
// damage clocks.
constexpr TYPE_ITEM_FLY kGold = static_cast<TYPE_ITEM_FLY>(0);
constexpr TYPE_ITEM_FLY kGoldX2 = static_cast<TYPE_ITEM_FLY>(1);
constexpr TYPE_ITEM_FLY kEnergy = static_cast<TYPE_ITEM_FLY>(2);
constexpr TYPE_ITEM_FLY kDame = static_cast<TYPE_ITEM_FLY>(3);

TEST_F(CanvasClocks, EachBoostFillsItsItemWhileItRunsAndHidesWhenDone) {
  load();
  // Pointers to members let one body test all three boosts: the clock, the item and the fill each
  // come from the row. Mixing up two boosts' fields in the canvas would fail here.
  struct Case {
    TYPE_ITEM_FLY kind;
    float CanvasManager::*left;
    gr::Node* CanvasManager::*item;
    gr::Image* CanvasManager::*fill;
  };
  for (const Case& c :
       {Case{kGoldX2, &CanvasManager::time_x2_coin, &CanvasManager::item_x2_coin, &CanvasManager::fill_x2_coin},
        Case{kEnergy, &CanvasManager::time_x2_energy, &CanvasManager::item_x2_energy, &CanvasManager::fill_x2_energy},
        Case{kDame, &CanvasManager::time_x2_dame, &CanvasManager::item_x2_dame, &CanvasManager::fill_x2_dame}}) {
    CanvasManager& m = canvas();
    ASSERT_NE(m.*c.item, nullptr);
    EXPECT_FALSE(shown(m.*c.item));
    m.onShowItemSupport(c.kind);
    EXPECT_FLOAT_EQ(m.*c.left, 30.0f);
    seconds(6.0f);
    EXPECT_TRUE(shown(m.*c.item));
    // 30 s less 6 s leaves 24 s, a fill of 0.8. The tolerance of 0.01 equals 0.3 s of the boost.
    EXPECT_NEAR((m.*c.fill)->fillAmount, 24.0f / 30.0f, 0.01f);
    m.onShowItemSupport(c.kind);  // a second grant restarts, it does not add up
    // About 24 s were left before this grant; adding up would give 54 instead of 30.
    EXPECT_FLOAT_EQ(m.*c.left, 30.0f);
    seconds(30.1f);
    EXPECT_FALSE(shown(m.*c.item));
    EXPECT_EQ((m.*c.fill)->fillAmount, 0.0f);
  }
}

TEST_F(CanvasClocks, ACoinBagPaysFiveIncomesAtOnce) {
  load();
  common::Unit_InCome = 4;
  const int before = common::TotalCoin;
  // With an income of 4 the bag pays 5 × 4 = 20 within the call, before any frame runs. The coin
  // boost's clock stays at 0, which sets this kind apart from kGoldX2.
  canvas().onShowItemSupport(kGold);
  EXPECT_EQ(common::TotalCoin, before + 20);
  EXPECT_EQ(canvas().time_x2_coin, 0.0f);
}

TEST_F(CanvasClocks, TheCrowdCountsDownAndDissolvesWhenItsTimeIsUp) {
  load();
  CanvasManager& m = canvas();
  // Status and clock are set by hand and no crowd is built, so the dissolving is read from the
  // log.
  character()->_status = STATUS::LIFT_THREE;
  m.time_three_person = 1.0f;
  seconds(0.5f);
  EXPECT_TRUE(shown(m.item_three_person));
  // The fill is measured against a full 600 s, not against the 1 s set above: 0.5 s left gives
  // about 0.0008.
  EXPECT_NEAR(m.fill_three_person->fillAmount, 0.5f / 600.0f, 0.001f);
  // A body change holds the crowd's clock.
  character()->isChangeBody = true;
  // Without the hold, this second would use up the 0.5 s left and dissolve the crowd.
  seconds(1.0f);
  EXPECT_NEAR(m.time_three_person, 0.5f, 0.02f);
  character()->isChangeBody = false;
  seconds(0.6f);
  EXPECT_FALSE(shown(m.item_three_person));
  EXPECT_EQ(m.time_three_person, -1.0f);
  EXPECT_TRUE(logs.has("removeThreePersion"));
}

TEST_F(CanvasClocks, TheCrowdWaitsForAMergeBeforeItDissolves) {
  load();
  character()->_status = STATUS::BOXING_THREE;
  character()->isMergePerson = true;
  frames(3);
  // At 0 the time is up but the crowd is not yet dissolved; -1 is set only with the dissolving.
  // The merge flag keeps the clock at 0 over several frames, and one frame after it drops is
  // enough.
  EXPECT_EQ(canvas().time_three_person, 0.0f);
  EXPECT_FALSE(logs.has("removeThreePersion"));
  character()->isMergePerson = false;
  frames(1);
  EXPECT_EQ(canvas().time_three_person, -1.0f);
}

TEST_F(CanvasClocks, AFightTurnComesBackWhenItsCountdownEnds) {
  load();
  // The countdown runs only while no turn is in hand, so the turn is taken away first. After 0.9 s
  // of 1 s nothing has come back; the next 0.2 s cross the end.
  common::number_turn_fight = 0.0f;
  common::count_down_time_more_turn_fight = 1.0f;
  seconds(0.9f);
  EXPECT_EQ(common::number_turn_fight, 0.0f);
  seconds(0.2f);
  EXPECT_EQ(common::number_turn_fight, 1.0f);
  // With a turn in hand the countdown stands still.
  const float held = common::count_down_time_more_turn_fight;
  seconds(1.0f);
  EXPECT_EQ(common::count_down_time_more_turn_fight, held);
}

TEST_F(CanvasClocks, TheInterstitialNoticeCountsDownThenHides) {
  load();
  ASSERT_NE(canvas().NoticeShowAdsInterstitial, nullptr);
  canvas().NoticeShowAdsInterstitial->setActive(true);
  common::max_time_count_down_inter = 3.0f;
  common::count_time_show_inter = 0.0f;
  common::start_count_time_show_inter = true;
  // With 1.2 s of the 3 s gone, 1.8 s are left and the text reads "2". Two more seconds make 3.2
  // s, past the limit, and the end also sets the count back to 0.
  seconds(1.2f);
  ASSERT_NE(canvas().txt_count, nullptr);
  EXPECT_EQ(canvas().txt_count->text, "2");
  EXPECT_FALSE(common::show_notice_ads_inter);
  seconds(2.0f);
  EXPECT_TRUE(common::show_notice_ads_inter);
  EXPECT_FALSE(common::start_count_time_show_inter);
  EXPECT_EQ(common::count_time_show_inter, 0.0f);
  EXPECT_FALSE(canvas().NoticeShowAdsInterstitial->activeSelf());
}

// During the map flight nothing after the skate step runs: boosts and needs stand still.
TEST_F(CanvasClocks, TheMapFlightHoldsTheLaterClocks) {
  load();
  canvas().time_x2_coin = 10.0f;
  common::save_hungry = 500.0f;
  character()->_status = STATUS::CHANGE_MAP;
  const float played = canvas().count_time_play;
  seconds(1.0f);
  EXPECT_EQ(canvas().time_x2_coin, 10.0f);
  EXPECT_EQ(common::save_hungry, 500.0f);
  // The play clock still runs during the flight. It proves that frames passed, so the unchanged
  // boost was held and not simply never stepped.
  EXPECT_NEAR(canvas().count_time_play, played + 1.0f, 0.02f);
}

TEST_F(CanvasClocks, TheSkateRideShowsItsTimeAndEndsWhenItRunsOut) {
  load();
  CanvasManager& m = canvas();
  EXPECT_TRUE(m.startCountSkate);  // no ride at start: the pickup's appearance timer runs
  m.onReceivSkate();
  EXPECT_TRUE(common::is_use_skate);
  EXPECT_FALSE(m.startCountSkate);
  // The ride lasts 180 s: after 90 s the fill is 0.5, and another 90.1 s pass the end. The pace is
  // 1.0 on the skate and drops to 0.5 afterwards.
  seconds(90.0f);
  EXPECT_TRUE(shown(m.item_skate));
  EXPECT_NEAR(m.fill_skate->fillAmount, 0.5f, 0.01f);
  EXPECT_NEAR(common::time_use_skate, 90.0f, 0.1f);
  EXPECT_EQ(character()->speed, 1.0f);
  seconds(90.1f);
  EXPECT_FALSE(common::is_use_skate);
  EXPECT_FALSE(shown(m.item_skate));
  EXPECT_TRUE(m.startCountSkate);
  EXPECT_EQ(character()->speed, 0.5f);
}

TEST_F(CanvasClocks, TheSkatePickupAppearsThenGoesAwayAndTheTimerStartsAgain) {
  load();
  CanvasManager& m = canvas();
  // The wait takes 60 s and the pickup then stays for 30 s; the two flags take turns, one up at a
  // time.
  seconds(60.1f);
  EXPECT_FALSE(m.startCountSkate);
  EXPECT_TRUE(m.startCountHideSkate);
  seconds(30.0f);
  EXPECT_FALSE(m.startCountHideSkate);
  EXPECT_TRUE(m.startCountSkate);
  // The wait counts up from 0 again once the pickup leaves, so only a fraction of a second has
  // passed by now.
  EXPECT_LT(m.countTimeSkate, 1.0f);
  m.onTouchNotUseSkate();  // declining restarts the 60-second wait at once
  EXPECT_EQ(m.countTimeSkate, 0.0f);
  EXPECT_TRUE(m.startCountSkate);
}

TEST_F(CanvasClocks, HungerRunsOutAfterItsSecondsAndSlowsTheWalk) {
  load();
  canvas().hungerFalls = true;  // as once eating is built
  common::config_time_hungry = 20.0f;
  common::save_hungry = 10.5f;
  // A well-filled toilet need keeps the other clock from affecting the pace measured here.
  common::save_toilet = 400.0f;
  canvas().isOpenTab = true;  // an open settings panel pauses the character, not the needs
  seconds(9.0f);
  EXPECT_EQ(character()->speed, 0.5f);
  EXPECT_NEAR(common::save_hungry, 1.5f, 0.05f);
  EXPECT_EQ(prefs().getInt(common::Save_Hungry), 1);  // stored as whole seconds
  ASSERT_NE(canvas().mask_hungry, nullptr);
  // The mask's height follows the share left, 89 when full: 1.5 / 20 × 89 is about 6.7.
  EXPECT_NEAR(canvas().mask_hungry->rect->sizeDelta.y, 1.5f / 20.0f * 89.0f, 1.5f);
  // This outlasts the 1.5 s left; hunger stops at exactly 0 and does not go negative.
  seconds(1.6f);
  EXPECT_EQ(common::save_hungry, 0.0f);
  EXPECT_TRUE(common::status_hungry);
  EXPECT_EQ(character()->speed, 0.2f);
  EXPECT_NEAR(canvas().scroll_hungry->color.r, 1.0f, 1e-4f);  // an empty bar is red
}

TEST_F(CanvasClocks, TheNeedsStandStillInTheTutorialAndWhileAGuideIsPending) {
  load();
  // Each flag is raised alone and lowered again, so every one of them has to hold the needs by
  // itself.
  for (bool* pause : {&common::isTutorial, &common::isShowFirstTutorialEat, &common::isShowFirstTutorialToilet}) {
    common::save_hungry = 100.0f;
    *pause = true;
    seconds(1.0f);
    EXPECT_EQ(common::save_hungry, 100.0f);
    *pause = false;
  }
  canvas().showTutorialUpdateFree();
  seconds(1.0f);
  EXPECT_EQ(common::save_hungry, 100.0f);
}

TEST_F(CanvasClocks, AnEmptyToiletSlowsLessThanHunger) {
  load();
  common::save_toilet = 0.0f;
  common::save_hungry = 500.0f;
  // Marking the guide as seen keeps it from opening on this frame, where the toilet need is
  // already empty.
  common::isTutorialFirstToilet = 1;  // the guide was seen
  frames(1);
  EXPECT_FALSE(common::status_hungry);
  EXPECT_EQ(character()->speed, 0.5f);
  // In a fight the needs leave the pace alone.
  common::save_hungry = 0.0f;
  character()->_status = STATUS::SLAPING;
  // Neither need sets a pace of 3, so any write by the needs would show. Outside a fight, empty
  // hunger would set 0.2.
  character()->speed = 3.0f;
  frames(1);
  EXPECT_EQ(character()->speed, 3.0f);
}

TEST_F(CanvasClocks, TheFirstHungerGuideWaitsForTheCharacterToBeFree) {
  load();
  canvas().hungerFalls = true;  // as once eating is built
  common::save_hungry = 0.0f;
  character()->_status = STATUS::LIFT;
  // The need is empty, yet the guide stays owed while the character lifts; the first frame back in
  // WAIT shows it.
  frames(2);
  EXPECT_FALSE(common::isShowFirstTutorialEat);
  EXPECT_FALSE(panelShown("TutorialUI"));
  character()->_status = STATUS::WAIT;
  frames(1);
  EXPECT_TRUE(common::isShowFirstTutorialEat);
  EXPECT_TRUE(panelShown("TutorialUI"));
  EXPECT_EQ(canvas().txt_content->text, "哎呀,我们给你弄点吃的吧.");
  EXPECT_EQ(canvas().txt_btn->text, "点击继续");
}

TEST_F(CanvasClocks, TheFirstToiletGuideShowsInAnyStatusOnce) {
  load();
  common::save_toilet = 0.0f;
  character()->_status = STATUS::RUNNING;
  frames(1);
  EXPECT_TRUE(common::isShowFirstTutorialToilet);
  EXPECT_EQ(canvas().txt_content->text, "如果不舒服就不能运动.厕所在这边.");
  // The toilet need is still empty, so the seen mark is what keeps the next frame from raising the
  // guide again after it is hidden.
  common::isTutorialFirstToilet = 1;
  common::isShowFirstTutorialToilet = false;
  canvas().HideTutorial();
  frames(1);
  EXPECT_FALSE(panelShown("TutorialUI"));
}

}  // namespace
}  // namespace gym::test
