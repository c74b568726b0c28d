// The interstitial side of the ad policy over the simulated networks: capping, placements and
// their switches, the notice, the third placement's arming, the store offer after
// interstitials, and the rating popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EventAnimation.h"
#include "game/services/Vondra3rdLib.h"
#include "game/services/ad_services_fixture.h"

namespace {

using platform::EventKind;
using Ultility::common;

// Tests are built from the same steps: ready() waits for a loaded ad and then starts the capping
// timer, armCapping() skips the wait, a Show call asks for the ad, and playOut() runs frames until
// the policy has nothing in flight.
class InterstitialTest : public gr::test::AdServicesTest {
 protected:
  // Services up, an interstitial loaded, the capping timer started (as start-up does).
  void ready(bool gym = false) {
    startSdk();
    if (gym) {
      ASSERT_TRUE(engine.scene().loadNow("Scenes/GymTest"));
      frames(1);
      ASSERT_NE(CanvasManager::Instants, nullptr);
    }
    // The wait comes before loadRemoteConfig, which starts the capping timer, so load time does
    // not eat into the interval. On return can_show_inter is still false, and a test that wants an
    // ad at once must call armCapping().
    ASSERT_TRUE(runUntil([&] { return manager->InterstitialIsLoaded(); }));
    policy->loadRemoteConfig();
  }
  void armCapping() { policy->can_show_inter = true; }
  // Counts requests, not ads on screen: the event also goes out for a placement that is then
  // dropped because ads are removed or the capping is not armed.
  int callShows() const {
    int n = 0;
    for (const auto& name : analytics->names(EventKind::Attribution)) n += name == "af_inters_ad_call_show";
    return n;
  }
  // Frames until the current interstitial (notice and ad) is over.
  void playOut() {
    // In flight covers the notice as well as the ad, so watching the overlay alone would return
    // too early. The second argument bounds the wait.
    ASSERT_TRUE(runUntil([&] { return !policy->interstitialInFlight(); }, 60.0));
  }
  // Dereferences CanvasManager::Instants, so it is meant for tests that called ready(true) and
  // have the gym scene loaded.
  gr::Node* panel(const std::string& name) const { return CanvasManager::Instants->panel(name); }
};

// ---------------------------------------------------------------- capping

TEST_F(InterstitialTest, TheCappingTimerCountsOnlyOnceStartedAndUsesTheFirstIntervalThenTheNormalOne) {
  // Two different intervals let the test tell which one is running. They are set before
  // loadRemoteConfig, which takes the first one as the countdown.
  common::inter_ad_capping_time_d0 = 20;
  common::inter_ad_capping_time = 40;
  startSdk();
  seconds(30.0);
  EXPECT_FALSE(policy->can_show_inter) << "the timer starts with loadRemoteConfig";
  EXPECT_FLOAT_EQ(policy->count_time_countdown_inter, 0.0f);

  policy->loadRemoteConfig();
  // 19.5 s stays below the 20 s interval and the 0.6 s added later makes 20.1, so both sides of
  // the limit are tested with room for frame steps.
  seconds(19.5);
  policy->ShowInterstitialAd(true);
  EXPECT_FALSE(policy->interstitialInFlight()) << "19.5 s after start-up: too early";
  seconds(0.6);
  ASSERT_TRUE(policy->can_show_inter);
  EXPECT_FLOAT_EQ(policy->count_time_countdown_inter, 0.0f);

  policy->ShowInterstitialAd(true);
  EXPECT_TRUE(policy->interstitialInFlight());
  playOut();
  EXPECT_EQ(common::count_number_show_inters, 1);
  EXPECT_FALSE(policy->can_show_inter);
  EXPECT_EQ(policy->config_time_countdown_show_inter, 40) << "later interstitials wait the normal interval";
  seconds(39.5);
  EXPECT_FALSE(policy->can_show_inter);
  seconds(0.6);
  EXPECT_TRUE(policy->can_show_inter);
}

// An interstitial asked for without a loaded ad still restarts the capping, as if shown.
TEST_F(InterstitialTest, NoFillSpendsThePlacementAndRestartsTheCapping) {
  sim().fill = 0.0;
  startSdk();
  policy->loadRemoteConfig();
  armCapping();
  policy->ShowInterstitialAd(true);
  // The request goes through the in-flight state even with nothing to display, so its end has to
  // be waited for. It then counts as one closed interstitial while the shown count stays 0.
  playOut();
  EXPECT_FALSE(overlay().fullScreenShowing());
  EXPECT_EQ(common::count_number_show_inters, 0);
  EXPECT_FALSE(policy->can_show_inter);
  EXPECT_TRUE(policy->start_countdown_show_inter);
  EXPECT_EQ(policy->interstitialsClosed(), 1);
}

// ---------------------------------------------------------------- switches

struct SwitchCase {
  const char* name;
  bool placementOn;  // the placement's switch (ad_inter_1_on_off)
  bool master;       // config_show_ads_interstitial
  bool removed;      // is_offInter (ads removed)
  bool armed;        // can_show_inter
  // Kept apart from shown because the event is sent after the two switch checks but before the
  // other two: AdsRemoved and NotArmed are asked and not shown, PlacementOff and MasterOff are not
  // even asked.
  bool asked;        // af_inters_ad_call_show sent
  bool shown;
};

class InterstitialSwitchTest : public InterstitialTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(InterstitialSwitchTest, OnlyAnArmedPlacementWithEverySwitchOnShows) {
  const SwitchCase& c = GetParam();
  ready();
  common::ad_inter_1_on_off = c.placementOn;
  common::config_show_ads_interstitial = c.master;
  policy->is_offInter = c.removed;
  // Written after ready() and with no frame before the call, so the timer cannot change it in
  // between.
  policy->can_show_inter = c.armed;
  policy->ShowInterstitialAd(common::ad_inter_1_on_off);
  frames(3);
  EXPECT_EQ(callShows(), c.asked ? 1 : 0);
  EXPECT_EQ(overlay().fullScreenShowing(), c.shown);
  EXPECT_EQ(common::count_number_show_inters, c.shown ? 1 : 0);
  // A shown ad restarts the capping, so the flag is compared only for the dropped cases; in
  // NotArmed it must stay false, in the other three true.
  if (!c.shown) {
    EXPECT_EQ(policy->can_show_inter, c.armed) << "a dropped placement does not spend the capping";
  }
}

// Each dropped case differs from AllOn in exactly one input, so a failure points to the check
// responsible.
INSTANTIATE_TEST_SUITE_P(Cases, InterstitialSwitchTest,
                         ::testing::Values(SwitchCase{"AllOn", true, true, false, true, true, true},
                                           SwitchCase{"PlacementOff", false, true, false, true, false, false},
                                           SwitchCase{"MasterOff", true, false, false, true, false, false},
                                           SwitchCase{"AdsRemoved", true, true, true, true, true, false},
                                           SwitchCase{"NotArmed", true, true, false, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first placement's switch stays on throughout, so a policy looking at the wrong switch would
// show on the first call. One armCapping() is enough, because the dropped call leaves the capping
// armed.
TEST_F(InterstitialTest, TheSecondPlacementSwitchGovernsTheSecondPlacement) {
  ready();
  armCapping();
  common::ad_inter_1_on_off = true;
  common::ad_inter_2_on_off = false;
  policy->ShowInterstitialAd(common::ad_inter_2_on_off);
  frames(3);
  EXPECT_FALSE(overlay().fullScreenShowing());
  common::ad_inter_2_on_off = true;
  policy->ShowInterstitialAd(common::ad_inter_2_on_off);
  frames(3);
  EXPECT_TRUE(overlay().fullScreenShowing());
}

// The manager would never answer: no notice, nothing in flight, the capping stays armed.
TEST_F(InterstitialTest, AManagerWithInterstitialsOffStartsNothing) {
  ready(true);
  armCapping();
  manager->_isOffInter = true;
  policy->ShowInterstitialAd(true);
  frames(3);
  EXPECT_FALSE(policy->interstitialInFlight());
  EXPECT_FALSE(panel("NoticeShowAdsInterstitial")->activeSelf());
  EXPECT_TRUE(policy->can_show_inter);
}

// ---------------------------------------------------------------- guards

TEST_F(InterstitialTest, NoInterstitialDuringTheTutorialOrWhileAnotherAdIsOnItsWay) {
  ready();
  armCapping();
  // All three forms are tried with the capping armed, so a capping wait cannot be what holds them
  // back.
  common::isTutorial = true;
  policy->ShowInterstitialAd(true);
  policy->ShowInterstitialAdOption3();
  policy->ShowInterstitialAdNow();
  frames(3);
  EXPECT_FALSE(overlay().fullScreenShowing());
  EXPECT_TRUE(policy->can_show_inter) << "the tutorial does not spend the capping";

  common::isTutorial = false;
  policy->ShowInterstitialAd(true);
  // The first call has already taken the slot although its ad is not on screen yet; a guard that
  // looked only at the overlay would let this one through.
  policy->ShowInterstitialAd(true);  // a second placement in the same frame
  frames(3);
  ASSERT_TRUE(overlay().fullScreenShowing());
  policy->ShowInterstitialAdOption3();  // while the first is on screen
  policy->ShowInterstitialAdNow();
  playOut();
  frames(3);
  EXPECT_EQ(common::count_number_show_inters, 1);
  EXPECT_EQ(policy->interstitialsClosed(), 1);
  EXPECT_FALSE(policy->interstitialInFlight());
}

TEST_F(InterstitialTest, NoInterstitialOverARewardedVideo) {
  ready();
  ASSERT_TRUE(runUntil([&] { return manager->VideoRewardIsLoaded(); }));
  armCapping();
  policy->TYPE_REWARD = Advertisements::TYPE_REWARD_MORECOIN;
  // The manager's isShowingAd is set within this call, with no frame in between, so an
  // interstitial asked for straight afterwards can see it.
  policy->ShowRewardedAd();
  ASSERT_TRUE(manager->isShowingAd);
  policy->ShowInterstitialAdOption3();
  frames(3);
  EXPECT_FALSE(policy->interstitialInFlight());
  EXPECT_EQ(common::count_number_show_inters, 0);
}

// ---------------------------------------------------------------- notice

TEST_F(InterstitialTest, ThePlacementShowsTheNoticeAndTheAdFollowsWhenTheCountEnds) {
  ready(true);
  armCapping();
  policy->ShowInterstitialAd(true);
  gr::Node* notice = panel("NoticeShowAdsInterstitial");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->activeSelf());
  ASSERT_NE(notice->findDeep("txt_count"), nullptr);
  EXPECT_EQ(notice->findDeep("txt_count")->getComponent<gr::Text>()->text, "3");
  // The two flags are the handshake with the scene controller: the policy raises
  // start_count_time_show_inter to ask for the count, and show_notice_ads_inter becomes true when
  // the count is over.
  EXPECT_TRUE(common::start_count_time_show_inter);
  EXPECT_FALSE(common::show_notice_ads_inter);
  EXPECT_FALSE(policy->isTypeBanner) << "the MREC stands in while the notice shows";
  frames(30);
  EXPECT_FALSE(overlay().fullScreenShowing()) << "no ad before the count ends";
  // The scene controller's count ends.
  common::show_notice_ads_inter = true;
  frames(2);
  EXPECT_TRUE(overlay().fullScreenShowing());
}

// A controller that does not count the notice cannot hold the ad and the capping forever.
TEST_F(InterstitialTest, AnUncountedNoticeEndsAfterItsTimeAndAGrace) {
  ready(true);
  // With the component disabled nobody counts the notice down, so show_notice_ads_inter is not
  // raised and only the policy's own time limit can end the wait.
  CanvasManager::Instants->setEnabled(false);
  armCapping();
  policy->ShowInterstitialAd(true);
  // The limit is the notice time plus the grace. The first check stands 0.2 s before it and, after
  // 0.4 s more, the second stands 0.2 s behind it.
  seconds(common::max_time_count_down_inter + Advertisements::kNoticeGraceSeconds - 0.2);
  EXPECT_FALSE(overlay().fullScreenShowing());
  seconds(0.4);
  EXPECT_TRUE(overlay().fullScreenShowing());
  EXPECT_FALSE(panel("NoticeShowAdsInterstitial")->activeSelf());
  EXPECT_FALSE(common::start_count_time_show_inter);
  EXPECT_TRUE(policy->isTypeBanner) << "the banner is back";
  EXPECT_TRUE(log.has("Failed to count the interstitial notice"));
}

TEST_F(InterstitialTest, TheNowFormShowsWithoutANoticeAndKeepsTheInterval) {
  ready(true);
  policy->ShowInterstitialAdNow();
  frames(2);
  EXPECT_FALSE(overlay().fullScreenShowing()) << "capped";
  armCapping();
  // 77 is used nowhere else in this test, so it would be lost if the close put the normal interval
  // in, as it does after ShowInterstitialAd.
  policy->config_time_countdown_show_inter = 77;
  policy->ShowInterstitialAdNow();
  EXPECT_FALSE(panel("NoticeShowAdsInterstitial")->activeSelf());
  // No frame runs between the call and this check: the Now form brings the ad up directly.
  EXPECT_TRUE(overlay().fullScreenShowing());
  playOut();
  EXPECT_EQ(policy->config_time_countdown_show_inter, 77);
  EXPECT_TRUE(manager->isShowingInter) << "the Now form leaves the manager's flag alone";
  EXPECT_FALSE(policy->can_show_inter);
  // ... and the flag does not block the next placement.
  ASSERT_TRUE(runUntil([&] { return manager->InterstitialIsLoaded(); }));
  armCapping();
  policy->ShowInterstitialAdNow();
  EXPECT_TRUE(overlay().fullScreenShowing());
}

// ---------------------------------------------------------------- third placement

TEST_F(InterstitialTest, TheThirdPlacementIgnoresTheCappingButNotTheSwitches) {
  ready();
  EXPECT_FALSE(policy->can_show_inter);
  common::config_show_ads_interstitial = false;
  policy->ShowInterstitialAdOption3();
  frames(3);
  EXPECT_FALSE(overlay().fullScreenShowing());
  common::config_show_ads_interstitial = true;
  policy->ShowInterstitialAdOption3();
  frames(3);
  EXPECT_TRUE(overlay().fullScreenShowing());
}

struct ArmingCase {
  const char* name;
  STATUS status;
  bool idleCounterStarts;
};

class ThirdPlacementArmingTest : public InterstitialTest, public ::testing::WithParamInterface<ArmingCase> {};

TEST_P(ThirdPlacementArmingTest, ArmsAfterThePlayTimeAndStartsTheIdleCounterWhenTraining) {
  ready(true);
  common::ad_inter_3_on_off = true;
  common::time_play_to_check_show_inter_opt_3 = 10;
  policy->start_count_time_3minute = true;
  CharacterScript::Instance()->_status = GetParam().status;
  seconds(9.8);
  EXPECT_FALSE(common::show_inter_after_3minute);
  seconds(0.3);
  EXPECT_TRUE(common::show_inter_after_3minute);
  EXPECT_FALSE(policy->start_count_time_3minute) << "the timer stops";
  EXPECT_EQ(EventAnimation::Instants->is_start_count_no_touch, GetParam().idleCounterStarts);
}

// The statuses do not pair up: BOXING_THREE starts the idle counter but LIFT_THREE does not,
// although LIFT does. The play-time arming itself happens for all five.
INSTANTIATE_TEST_SUITE_P(Statuses, ThirdPlacementArmingTest,
                         ::testing::Values(ArmingCase{"Lifting", STATUS::LIFT, true},
                                           ArmingCase{"BoxingSpeed", STATUS::BOXING_SPEED, true},
                                           ArmingCase{"BoxingCrowd", STATUS::BOXING_THREE, true},
                                           ArmingCase{"Walking", STATUS::WAIT, false},
                                           ArmingCase{"LiftCrowd", STATUS::LIFT_THREE, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterstitialTest, TheArmingTimerRunsOnlyWhileTheThirdPlacementIsOn) {
  ready();
  common::time_play_to_check_show_inter_opt_3 = 5;
  common::ad_inter_3_on_off = false;
  policy->start_count_time_3minute = true;
  seconds(6.0);
  // The start flag is set, yet the count must stay at exactly 0: time spent with the switch off is
  // not credited later.
  EXPECT_FLOAT_EQ(policy->count_time_play_3minute, 0.0f);
  EXPECT_FALSE(common::show_inter_after_3minute);
  // The completion step starts it once "ad_inter_3_on_off" arrived on.
  common::ad_inter_3_on_off = true;
  policy->start_count_time_3minute = false;
  // One below the total, so the single call that follows reaches the completion step without
  // feeding in a whole document.
  policy->cur_param_done = policy->total_param_remote - 1;
  policy->checkAllRemoteGetDone();
  EXPECT_TRUE(policy->start_count_time_3minute);
  seconds(5.1);
  EXPECT_TRUE(common::show_inter_after_3minute);
}

// ---------------------------------------------------------------- store offer

struct OfferCase {
  const char* name;
  bool firstLaunch;
  std::vector<int> counts;   // count_number_show_inters at each close (0: nothing was shown)
  std::vector<int> opensAt;  // 1-based closes after which the offer opened
};

class StoreOfferTest : public InterstitialTest, public ::testing::WithParamInterface<OfferCase> {};

// The shown count builds up until it meets the threshold, then returns to 0, and the next
// threshold is 2. In LaterLaunchWithGaps the counts 1, 0, 1, 1, 1, 1 sum to 5 at the sixth close,
// so the offer opens there and not at the fifth.
TEST_P(StoreOfferTest, OpensWhenTheShownCountMeetsTheThreshold) {
  const OfferCase& c = GetParam();
  ready(true);
  common::IAP_show_session_on_off = true;
  common::is_first_open_now = c.firstLaunch;
  gr::Node* offer = panel("NoAdsUI");
  ASSERT_NE(offer, nullptr);
  std::vector<int> opened;
  for (size_t i = 0; i < c.counts.size(); ++i) {
    // Stands in for the ads shown since the last close; adding rather than assigning keeps what
    // earlier closes left unspent.
    common::count_number_show_inters += c.counts[i];
    policy->checkShowIapPopUpAfterInter();
    if (offer->activeSelf()) {
      opened.push_back(static_cast<int>(i) + 1);
      EXPECT_EQ(common::count_number_show_inters, 0) << "the count starts again";
      // Closed by hand, otherwise the next round would take the still open panel for a new offer.
      offer->setActive(false);
    }
  }
  EXPECT_EQ(opened, c.opensAt);
}

// Defaults: first launch 1, later launches 5, then every 2.
INSTANTIATE_TEST_SUITE_P(Launches, StoreOfferTest,
                         ::testing::Values(OfferCase{"FirstLaunch", true, {1, 1, 1, 1, 1}, {1, 3, 5}},
                                           OfferCase{"LaterLaunch", false, {1, 1, 1, 1, 1, 1, 1}, {5, 7}},
                                           OfferCase{"FirstCloseWithoutAnAd", true, {0, 1, 1, 1}, {2, 4}},
                                           OfferCase{"LaterLaunchWithGaps", false, {1, 0, 1, 1, 1, 1}, {6}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterstitialTest, TheOfferStaysClosedWhenSwitchedOffAndOpensAfterARealInterstitial) {
  ready(true);
  common::is_first_open_now = true;
  armCapping();
  policy->ShowInterstitialAdNow();
  playOut();
  EXPECT_FALSE(panel("NoAdsUI")->activeSelf()) << "IAP_show_session_on_off is off by default";
  EXPECT_EQ(common::count_number_show_inters, 1);

  common::IAP_show_session_on_off = true;
  // The first ad left the count at 1; once cleared, the next ad brings it to exactly the
  // first-launch threshold.
  common::count_number_show_inters = 0;
  ASSERT_TRUE(runUntil([&] { return manager->InterstitialIsLoaded(); }));
  armCapping();
  policy->ShowInterstitialAd(true);
  playOut();
  EXPECT_TRUE(panel("NoAdsUI")->activeSelf());
  EXPECT_FALSE(CanvasManager::Instants->TopMain->activeSelf()) << "the offer covers the top bars";
  EXPECT_TRUE(CharacterScript::Instance()->is_stop_move);
  EXPECT_EQ(common::count_number_show_inters, 0);
}

TEST_F(InterstitialTest, TheOffersButtonsCloseItAndAskTheShopToBuy) {
  ready(true);
  CanvasManager::Instants->onTouchNoads();
  gr::Node* offer = panel("NoAdsUI");
  ASSERT_TRUE(offer->activeSelf());
  EXPECT_FALSE(policy->isTypeBanner) << "the MREC stands in while the offer shows";
  offer->find("Panel/btn_BuyRemoveAds")->getComponent<gr::Button>()->click();
  EXPECT_TRUE(common::inProcessBuyingPopupNoAds);
  EXPECT_TRUE(log.has("MakeBuyProduct = 8") || log.has("no store object")) << "the shop was asked for index 8";
  EXPECT_EQ(analytics->count("IAP_popup_remove_ads_click"), 1);
  // Closing has to undo what opening changed: the hidden top bars, the stopped player and the MREC
  // in place of the banner.
  offer->find("Panel/btn_CloseNoAds")->getComponent<gr::Button>()->click();
  EXPECT_FALSE(offer->activeSelf());
  EXPECT_TRUE(CanvasManager::Instants->TopMain->activeSelf());
  EXPECT_FALSE(CharacterScript::Instance()->is_stop_move);
  EXPECT_TRUE(policy->isTypeBanner) << "the banner is back";
}

// ---------------------------------------------------------------- rating popup

TEST_F(InterstitialTest, TheRatingPopupIsOfferedOncePerRun) {
  createServices();
  ASSERT_NE(Vondra::Vondra3rdLib::Instance, nullptr);
  policy->showPopupRate();
  EXPECT_TRUE(Vondra::Vondra3rdLib::Instance->isRatePopupShown());
  EXPECT_TRUE(common::showRateInTurn);
  // The popup is closed first, so finding it shown afterwards could only mean a second offer. The
  // log count confirms that a single one was opened.
  Vondra::Vondra3rdLib::Instance->ShowPopUpRate(false);  // the player closed it
  policy->showPopupRate();
  EXPECT_FALSE(Vondra::Vondra3rdLib::Instance->isRatePopupShown());
  EXPECT_EQ(log.count("ShowPopUpRate show"), 1);
}

// ---------------------------------------------------------------- automation

TEST_F(InterstitialTest, ScriptsReachThePlacementsAndTheirState) {
  gr::automation::Context automation(engine);
  startSdk();
  ASSERT_TRUE(runUntil([&] { return manager->InterstitialIsLoaded(); }));
  auto& reg = automation.registry();
  ASSERT_TRUE(reg.set("Advertisements.can_show_inter", gr::Value(true)).ok());
  ASSERT_TRUE(reg.call("Advertisements", "ShowInterstitialAd", {gr::Value(true)}).ok());
  EXPECT_EQ(reg.get("Advertisements.interstitialInFlight").value, gr::Value(true));
  // These calls run while the first interstitial is in flight, so the two Show forms succeed as
  // calls but must start nothing; the closed count of 1 at the end confirms it.
  for (const char* m :
       {"ShowInterstitialAdOption3", "ShowInterstitialAdNow", "checkShowIapPopUpAfterInter", "showPopupRate"})
    EXPECT_TRUE(reg.call("Advertisements", m, {}).ok()) << m;
  playOut();
  EXPECT_EQ(reg.get("Advertisements.interstitialsClosed").value, gr::Value(1));
}

}  // namespace
