// The mediation manager over the simulated SDK: retries, shows and their callbacks, app-open
// ads, banner and MREC, and the events of loads, shows, clicks and paid impressions.
#include "game/services/AdManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/automation/context.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/platform/log_capture.h"
#include "game/services/Debug.h"
#include "game/services/VondraLog.h"
#include "game/services/ad_services_fixture.h"
#include "platform/ads/ad_settings.h"
#include "platform/services.h"

namespace {

using platform::AdFormat;
using platform::EventKind;
using Ultility::common;
using Vondra::AdManager;
using Vondra::InterVideoState;
using Vondra::RewardVideoState;
using Events = gr::test::RecordingAnalytics;

class AdManagerTest : public gr::test::AdServicesTest {
 protected:
  // Starting the SDK is enough to load the interstitial and the rewarded video, so this only waits
  // for both. App-open ads, banner and MREC need their own Initialize or InitAdOpen call. A failed
  // assertion here leaves only this helper, and the calling test runs on.
  void loadFullScreen() {
    startSdk();
    ASSERT_TRUE(runUntil([&] { return manager->InterstitialIsLoaded() && manager->VideoRewardIsLoaded(); }));
  }
  // Gaps between the lines containing `part`.
  std::vector<double> gaps(const std::string& part) const {
    // The times come from the captured log, so n matching lines give n - 1 gaps; none or one gives
    // an empty list, which is why callers check the size before they index it.
    const auto t = log.times(part);
    std::vector<double> out;
    for (size_t i = 1; i < t.size(); ++i) out.push_back(t[i] - t[i - 1]);
    return out;
  }
};

// ---------------------------------------------------------------- retries

TEST(AdManagerRetryTest, TheDelayDoublesFromTwoSecondsUpToSixtyFour) {
  // The delay is 2 to the power of the attempt, with the exponent held at 6: attempt 3 gives 8 s,
  // attempt 6 gives 64 s, and 7 or 40 still give 64 s.
  const std::vector<std::pair<int, float>> cases{{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 64}, {7, 64}, {40, 64}};
  for (auto [attempts, seconds] : cases) EXPECT_FLOAT_EQ(AdManager::retryDelay(attempts), seconds) << attempts;
}

// A run that loads every kind of ad: no key or token in any line, unit ids only at debug level.
TEST_F(AdManagerTest, KeysNeverAndUnitIdsOnlyAtDebugLevelAreLogged) {
  // Every format has to load here, because a format that never loads writes no lines and the
  // checks below would pass without testing it.
  loadFullScreen();
  manager->InitAdOpen();
  manager->InitializeBannerAds();
  manager->InitializeMrecAds();
  seconds(3.0);
  const std::vector<std::string> units = {manager->_InterstitialAdUnitID, manager->_RewardedAdUnitID,
                                          manager->_BannerAdUnitID, manager->_MrecAdUnitID,
                                          manager->_OpenAdUnitIDs.front()};
  // Proves that the capture sees debug lines and that an id really is written there. Without it,
  // the search for ids at info level could pass on a log that holds none at all.
  EXPECT_TRUE(log.has("[3rdLib]==> Load reward Ad " + manager->_RewardedAdUnitID)) << "still there, at debug";
  // An empty key would be found at position 0 of every line, so the loop below means something
  // only with a real key.
  ASSERT_FALSE(sdk().sdkKey().empty());
  for (const std::string& line : log.atLeast(gr::log::Level::Debug))
    EXPECT_EQ(line.find(sdk().sdkKey()), std::string::npos) << line;
  // The same ids are searched for again, this time from info level up, where the debug line found
  // above is left out.
  for (const std::string& line : log.atLeast(gr::log::Level::Info))
    for (const std::string& unit : units) EXPECT_EQ(line.find(unit), std::string::npos) << line;
}

// The library's lines reach the on-screen log panel with their level's colour.
TEST(VondraLog, LibraryLinesReachTheOnScreenLogWithTheirLevel) {
  gr::test::LogCapture capture;
  std::vector<std::string> panel;
  // The panel is a global hook, and this lambda refers to a local vector.
  Debug::panel = [&](const std::string& line) { panel.push_back(line); };
  Vondra::Log("[3rdLib]==> MAX SDK Initialized <==");
  Vondra::LogWarning("[3rdLib]==>Waiting Max SDK init done!<==");
  Vondra::LogError("[3rdLib]==> Interstitial failed to load with error code: 204 <==");
  Vondra::LogDebug("[3rdLib]==> Load reward Ad 0123456789abcdef ! <==");
  // The hook is cleared before the first ASSERT, which may leave the test early; a later log line
  // would otherwise write into a vector that no longer exists.
  Debug::panel = nullptr;
  ASSERT_EQ(panel.size(), 3u) << "debug lines stay off the panel";
  EXPECT_EQ(panel[0].find("<color"), std::string::npos);
  EXPECT_NE(panel[0].find("] [3rdLib]==> MAX SDK Initialized <=="), std::string::npos);
  // rfind with position 0 matches only at the start of the line, so the colour tag must come
  // first, ahead of the line's own prefix.
  EXPECT_EQ(panel[1].rfind("<color=yellow>", 0), 0u);
  EXPECT_EQ(panel[2].rfind("<color=red>", 0), 0u);
  EXPECT_NE(panel[2].find("error code: 204"), std::string::npos);
}

TEST_F(AdManagerTest, FailedInterstitialLoadsRetryAfterTwoFourUpToSixtyFourSeconds) {
  // No load ever succeeds, and each one fails without delay, so the gap between two load starts is
  // the retry delay alone.
  sim().fill = 0.0;
  sim().loadDelay = 0.0;
  startSdk();
  // The expected gaps add up to 190 s (2 + 4 + 8 + 16 + 32 + 64 + 64), so 200 s takes in eight
  // load starts and the seven gaps between them.
  seconds(200.0, 0.05f);
  const std::vector<double> expected{2, 4, 8, 16, 32, 64, 64};
  const auto got = gaps("Start load Interstitial");
  ASSERT_GE(got.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(got[i], expected[i], 0.15) << "gap " << i + 1;
  EXPECT_GE(manager->interstitialRetryAttempt, 7);
  const auto fail = analytics->named("ad_inter_fail");
  ASSERT_FALSE(fail.empty());
  EXPECT_EQ(Events::paramTexts(fail[0]), std::vector<std::string>{"errormsg=No Fill"});
  // Each failure raises the attempt count and writes one line, and the two stay equal only because
  // no load has succeeded yet to reset the count.
  EXPECT_EQ(log.count("[3rdLib]==> Interstitial failed to load with error code: 204 <=="),
            manager->interstitialRetryAttempt);

  sim().fill = 1.0;
  // The last load started near 190 s and the next is due 64 s later, so the wait must allow for
  // almost a whole delay; 70 s covers it.
  ASSERT_TRUE(runUntil([&] { return manager->InterstitialIsLoaded(); }, 70.0));
  // With the count back at 0, the next failure would wait 2 s again instead of 64.
  EXPECT_EQ(manager->interstitialRetryAttempt, 0) << "a load resets the count";
  EXPECT_EQ(analytics->count("ad_inter_load"), 1);
}

TEST_F(AdManagerTest, FailedRewardedLoadsRetryOnTheSameDelaysAndReportEvenBeforeTheFetch) {
  sim().fill = 0.0;
  sim().loadDelay = 0.0;
  startSdk();
  // The flag is cleared only after the SDK has started, so the first interstitial failure has
  // already been reported by then, while later ones meet a closed gate.
  fb->_isFetchDone = false;
  // Loads start at 0, 2, 6 and 14 s, so 16 s holds the three gaps checked below.
  seconds(16.0, 0.05f);
  const auto got = gaps("Load reward Ad");
  ASSERT_GE(got.size(), 3u);
  EXPECT_NEAR(got[0], 2.0, 0.15);
  EXPECT_NEAR(got[1], 4.0, 0.15);
  EXPECT_NEAR(got[2], 8.0, 0.15);
  EXPECT_GE(analytics->count("ad_reward_fail"), 3) << "sent without the fetch gate";
  EXPECT_EQ(analytics->count("ad_inter_fail"), 1) << "gated: only the one sent before the gate closed";
  // Attribution events are recorded under their own kind, apart from the analytics events counted
  // above.
  const auto attribution = analytics->names(EventKind::Attribution);
  EXPECT_GE(std::count(attribution.begin(), attribution.end(), "af_rewarded_ad_load_failed"), 3);
}

// ---------------------------------------------------------------- interstitials

TEST_F(AdManagerTest, AShownInterstitialIsCountedAndReportsNoneWhenDismissed) {
  loadFullScreen();
  std::vector<InterVideoState> states;
  // The false means no popup should there be no ad. The callback given here takes the place of the
  // ad policy's own, which is why isShowingInter is still set at the end.
  manager->ShowInterstitial([&](InterVideoState s) { states.push_back(s); }, false);
  // The count and both flags change inside the call, before a frame has run, so other code can
  // rely on them at once.
  EXPECT_EQ(common::count_number_show_inters, 1);
  EXPECT_TRUE(manager->isShowingAd);
  EXPECT_TRUE(manager->isShowingInter);
  seconds(2.0);
  EXPECT_TRUE(overlay().fullScreenShowing());
  EXPECT_TRUE(states.empty()) << "the caller hears when the ad is dismissed";
  ASSERT_TRUE(runUntil([&] { return !states.empty(); }));
  EXPECT_EQ(states, std::vector<InterVideoState>{InterVideoState::None});
  // The manager clears this flag itself when the ad closes, unlike isShowingInter just below.
  EXPECT_FALSE(manager->isShowingAd);
  EXPECT_TRUE(manager->isShowingInter) << "the ad policy's callback clears it";
  EXPECT_EQ(analytics->count("ad_inter_show"), 1);
  const auto attribution = analytics->names(EventKind::Attribution);
  // Only the presence of the three events is checked, not their order.
  for (const char* name : {"af_inters_ad_loaded", "af_inters_ad_available", "af_inters_ad_displayed"})
    EXPECT_NE(std::find(attribution.begin(), attribution.end(), name), attribution.end()) << name;
  ASSERT_TRUE(runUntil([&] { return manager->InterstitialIsLoaded(); })) << "reloaded after the close";
}

TEST_F(AdManagerTest, WithoutAReadyAdTheCallerHearsNoneAtOnceAndMaySeeThePopup) {
  // With no fill there is never an ad to show, so both calls take the path that answers without
  // one.
  sim().fill = 0.0;
  startSdk();
  std::vector<std::string> heard;
  manager->ShowInterstitial([&](InterVideoState s) { heard.push_back(std::string("inter ") + toString(s)); }, false);
  EXPECT_FALSE(manager->popUpNoAdShown());
  manager->ShowRewardVideo([&](RewardVideoState s) { heard.push_back(std::string("reward ") + toString(s)); }, true);
  // No frame has run since the calls, so the answers came from inside them, in call order. A
  // caller must be ready to be called back before its Show call returns.
  EXPECT_EQ(heard, (std::vector<std::string>{"inter None", "reward None"}));
  EXPECT_TRUE(manager->popUpNoAdShown());
  // Only an interstitial that really shows is counted; a request that found no ad leaves the count
  // alone.
  EXPECT_EQ(common::count_number_show_inters, 0);
  ASSERT_NE(manager->_popUpNoAd, nullptr);
  gr::Node* ok = manager->_popUpNoAd->find("Panel/BtnOk");
  ASSERT_NE(ok, nullptr);
  ok->getComponent<gr::Button>()->click();
  EXPECT_FALSE(manager->popUpNoAdShown());
}

TEST_F(AdManagerTest, SwitchedOffFormatsAnswerNothing) {
  // The ads are loaded first, so that the silence below comes from the switches and not from a
  // missing ad.
  loadFullScreen();
  int heard = 0;
  // The two switches differ in reach: this one stops interstitials alone, while useMaxSdk below is
  // enough to stop a rewarded video too. Either way the callback is dropped without a None, so a
  // caller must not hold up the game waiting for it.
  manager->_isOffInter = true;
  manager->ShowInterstitial([&](InterVideoState) { ++heard; }, true);
  manager->useMaxSdk = false;
  manager->ShowRewardVideo([&](RewardVideoState) { ++heard; }, true);
  seconds(1.0);
  EXPECT_EQ(heard, 0);
  EXPECT_FALSE(overlay().fullScreenShowing());
  EXPECT_FALSE(manager->popUpNoAdShown());
}

TEST_F(AdManagerTest, ACallbackThatThrowsIsLoggedAndTheGameGoesOn) {
  // Without an ad the callbacks run inside the Show calls, so an exception that was not caught
  // there would come straight out into this test and end it.
  sim().fill = 0.0;
  startSdk();
  manager->ShowInterstitial([](InterVideoState) { throw std::runtime_error("boom"); }, false);
  manager->ShowRewardVideo([](RewardVideoState) { throw std::runtime_error("bang"); }, false);
  EXPECT_TRUE(log.has("[3rdLib]==> Faild invoke callback inter, error: boom <=="));
  EXPECT_TRUE(log.has("[3rdLib]==> Faild invoke callback reward, error: bang <=="));
}

// ---------------------------------------------------------------- rewarded videos

struct RewardedCase {
  // How the simulated network is to play the video.
  platform::RewardedOutcome outcome;
  // The answers the caller must get, in order; an empty list means that the callback is never run.
  std::vector<RewardVideoState> heard;
  int completes;     // "ad_reward_complete" events
  int closes;        // "ad_reward_close" events
  int showFailures;  // "ad_reward_show_fail" events
};

class AdManagerRewardedTest : public AdManagerTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(AdManagerRewardedTest, TheCallerHearsWhatTheNetworkReported) {
  const RewardedCase& c = GetParam();
  loadFullScreen();
  // Set after loading and before the show, so one and the same loaded ad can end in any of the
  // four ways.
  sim().rewarded = c.outcome;
  std::vector<RewardVideoState> heard;
  bool onScreenAtReport = false;
  std::int64_t showOfReport = -1;
  // The callback takes down what is on screen and which show is current at the moment of the
  // report, because both may have changed by the time the checks run. A show id of -1 means that
  // no report came.
  manager->ShowRewardVideo(
      [&](RewardVideoState s) {
        heard.push_back(s);
        // Read inside the callback: by the end of the wait the video is gone, and the overlay
        // could no longer tell whether the reward came before the close.
        onScreenAtReport = overlay().fullScreenShowing();
        showOfReport = manager->rewardShowId;
      },
      true);
  // Long enough for the video to play and close, so a late second answer would be caught as well.
  seconds(12.0);
  EXPECT_EQ(heard, c.heard);
  EXPECT_EQ(analytics->count("ad_reward_complete"), c.completes);
  EXPECT_EQ(analytics->count("ad_reward_close"), c.closes);
  EXPECT_EQ(analytics->count("ad_reward_show_fail"), c.showFailures);
  EXPECT_FALSE(manager->isShowingAd);
  // This holds for an early close too, where the caller was never answered; a callback left behind
  // could be run by the next video's reward.
  EXPECT_FALSE(manager->_callbackReward) << "no caller is left waiting";
  // The popup was asked for, yet even the failed show does not raise it: an ad was loaded, and the
  // popup is for having none.
  EXPECT_FALSE(manager->popUpNoAdShown());
  // With an early close there is no report, and the id is still -1, so there is nothing to
  // compare.
  if (!heard.empty()) {
    EXPECT_EQ(showOfReport, sdk().lastShowId()) << "the report names its show";
  }
  if (c.outcome == platform::RewardedOutcome::Watch) {
    EXPECT_TRUE(onScreenAtReport) << "granted before it closes";
  }
  // The next video must load whatever the outcome, a failed show included.
  ASSERT_TRUE(runUntil([&] { return manager->VideoRewardIsLoaded(); })) << "reloaded";
}

// The numbers are completes, closes and show failures. A video that failed to show has no close
// event because it never opened, and one closed early has a close but no complete.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, AdManagerRewardedTest,
    ::testing::Values(RewardedCase{platform::RewardedOutcome::Watch, {RewardVideoState::Watched}, 1, 1, 0},
                      // The network says it twice; the caller is answered once, the events show both.
                      RewardedCase{platform::RewardedOutcome::WatchTwice, {RewardVideoState::Watched}, 2, 1, 0},
                      RewardedCase{platform::RewardedOutcome::CloseEarly, {}, 0, 1, 0},
                      RewardedCase{platform::RewardedOutcome::Fail, {RewardVideoState::None}, 0, 0, 1}),
    [](const auto& info) { return std::string(platform::toString(info.param.outcome)); });

TEST_F(AdManagerTest, RewardedEventsCarryThePlacement) {
  loadFullScreen();
  sim().rewarded = platform::RewardedOutcome::Fail;
  // The empty callback is allowed: the events go out whether or not a caller listens.
  manager->ShowRewardVideo({}, false);
  seconds(0.2);
  const auto fail = analytics->named("ad_reward_show_fail");
  ASSERT_EQ(fail.size(), 1u);
  // Texts are compared as an ordered list, so the placement has to stay ahead of the error
  // message.
  EXPECT_EQ(Events::paramTexts(fail[0]),
            (std::vector<std::string>{"placement=rewarded", "errormsg=Failed_to_display_ad"}));
  // The offer is reported even though the show that followed failed.
  const auto offer = analytics->named("ad_reward_offer");
  ASSERT_FALSE(offer.empty());
  EXPECT_EQ(Events::paramTexts(offer[0]), std::vector<std::string>{"placement=rewarded"});
}

// ---------------------------------------------------------------- paid impressions

struct PaidCase {
  AdFormat format;
  // The expected ad_format text. It is also the test's name suffix, so it must be unique among the
  // cases and made of letters, digits or underscores, as GoogleTest requires.
  const char* formatText;
  // The type that ad quality expects, which is coarser than the format: banner and MREC both go
  // out as "banner", and app-open as "none".
  const char* quality;
  // Expected as std::to_string prints it, with six decimals, so 0.0004 is looked for as
  // "value=0.000400".
  double revenue;
};

class AdManagerPaidTest : public AdManagerTest, public ::testing::WithParamInterface<PaidCase> {};

TEST_P(AdManagerPaidTest, APaidImpressionGoesToAnalyticsAttributionAndAdQuality) {
  const PaidCase& c = GetParam();
  startSdk();
  std::string unit;
  // Each format reaches the screen in its own way. Full-screen ads must be loaded before their
  // show call, or it would find no ad; banner and MREC are only set up and asked for, and appear
  // once loaded.
  switch (c.format) {
    case AdFormat::Interstitial:
      ASSERT_TRUE(runUntil([&] { return manager->InterstitialIsLoaded(); }));
      manager->ShowInterstitial({}, false);
      unit = manager->_InterstitialAdUnitID;
      break;
    case AdFormat::Rewarded:
      ASSERT_TRUE(runUntil([&] { return manager->VideoRewardIsLoaded(); }));
      manager->ShowRewardVideo({}, false);
      unit = manager->_RewardedAdUnitID;
      break;
    case AdFormat::AppOpen:
      manager->InitAdOpen();
      ASSERT_TRUE(runUntil([&] { return manager->AdsOpenIsLoaded(0); }));
      manager->ShowAdOpen(0, true, {});
      unit = manager->_OpenAdUnitIDs[0];
      break;
    case AdFormat::Banner:
      manager->InitializeBannerAds();
      manager->ShowBanner();
      unit = manager->_BannerAdUnitID;
      break;
    case AdFormat::MRec:
      // Set before the MREC is initialized, because with the game not yet open the MREC shows by
      // itself as part of the loading screen.
      common::is_open_game = true;
      manager->InitializeMrecAds();
      manager->ShowMrec();
      unit = manager->_MrecAdUnitID;
      break;
  }
  ASSERT_TRUE(runUntil([&] { return analytics->count("paid_ad_impression_value") > 0; }, 5.0));
  // A little more time lets the reports to the other services arrive, and would let a repeated one
  // show up in the size checks below.
  seconds(0.2);
  const auto paid = analytics->named("paid_ad_impression_value");
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].kind, EventKind::Analytics);
  ASSERT_EQ(paid[0].params.size(), 6u);
  EXPECT_EQ(Events::paramTexts(paid[0]),
            (std::vector<std::string>{"ad_platform=MaxMediation", "ad_source=NetA", "ad_unit_name=" + unit,
                                      std::string("ad_format=") + c.formatText, "value=" + std::to_string(c.revenue),
                                      "currency=USD"}));
  // As text, a number and a string holding the same digits look alike, so the stored type is
  // checked separately.
  EXPECT_TRUE(std::holds_alternative<double>(paid[0].params[4].value)) << "the value is a number";

  const auto revenue = analytics->named("ad_revenue");
  ASSERT_EQ(revenue.size(), 1u);
  EXPECT_EQ(revenue[0].kind, EventKind::AdRevenue);
  // These look at fixed positions, so moving the network, the currency or the unit name within the
  // event breaks the test.
  EXPECT_EQ(Events::paramTexts(revenue[0])[0], "network=NetA");
  EXPECT_EQ(Events::paramTexts(revenue[0])[2], "currency=USD");
  EXPECT_EQ(Events::paramTexts(revenue[0]).back(), "ad_unit_name=" + unit);

  const auto quality = analytics->named("custom_mediation_revenue");
  ASSERT_EQ(quality.size(), 1u);
  // One impression is thus reported three times, under three kinds: analytics, ad revenue and ad
  // quality.
  EXPECT_EQ(quality[0].kind, EventKind::AdQuality);
  EXPECT_EQ(Events::paramTexts(quality[0])[0], std::string("ad_type=") + c.quality);
}

INSTANTIATE_TEST_SUITE_P(Formats, AdManagerPaidTest,
                         ::testing::Values(PaidCase{AdFormat::Interstitial, "INTER", "interstitial", 0.012},
                                           PaidCase{AdFormat::Rewarded, "REWARDED", "rewarded", 0.021},
                                           PaidCase{AdFormat::AppOpen, "APPOPEN", "none", 0.008},
                                           PaidCase{AdFormat::Banner, "BANNER", "banner", 0.0004},
                                           PaidCase{AdFormat::MRec, "MREC", "banner", 0.0011}),
                         [](const auto& info) { return std::string(info.param.formatText); });

TEST_F(AdManagerTest, TheAttributionRevenueWaitsForItsService) {
  loadFullScreen();
  // The service is taken away before the show, so the impression is paid while nobody can receive
  // it. The fixture's pointer must not be used again until it is set to the new recorder below.
  services.setAnalytics(nullptr);
  manager->ShowInterstitial({}, false);
  seconds(1.0);
  analytics = &services.setAnalytics(std::make_unique<gr::test::RecordingAnalytics>());
  // The held revenue is sent soon after the new service appears, without another impression to
  // prompt it.
  seconds(0.3);
  EXPECT_EQ(analytics->count("ad_revenue"), 1);
  // The two reports differ on purpose in this check: ad revenue is kept until it can be sent,
  // while the analytics event is lost.
  EXPECT_EQ(analytics->count("paid_ad_impression_value"), 0) << "sent while there was no service";
}

// ---------------------------------------------------------------- app-open ads

TEST_F(AdManagerTest, AppOpenAdsSwitchedOffAtStartNeverCallBack) {
  startSdk();
  manager->InitAdOpen();
  ASSERT_TRUE(runUntil([&] { return manager->AdsOpenIsLoaded(0); }));
  // Switched off only after the ad has loaded, so the switch alone stops it. The caller gets no
  // answer at all, not the false that a missing ad would give.
  manager->_isOffAdsOpen = true;
  int heard = 0;
  manager->ShowAdOpen(0, true, [&](bool) { ++heard; });
  seconds(5.0);
  EXPECT_EQ(heard, 0);
  EXPECT_FALSE(overlay().fullScreenShowing());
}

TEST_F(AdManagerTest, AnAppOpenAdReportsTrueWhenItClosesAndReloads) {
  startSdk();
  manager->InitAdOpen();
  ASSERT_TRUE(runUntil([&] { return manager->AdsOpenIsLoaded(0); }));
  std::vector<bool> heard;
  manager->ShowAdOpen(0, true, [&](bool shown) { heard.push_back(shown); });
  // Already set when the call returns, before the ad is up, so code that reacts to the show can
  // tell a start-up ad from a resume ad.
  EXPECT_EQ(fb->adTypeShow, Vondra::AD_TYPE::open);
  seconds(0.2);
  EXPECT_TRUE(manager->isShowingAd);
  EXPECT_EQ(overlay().fullScreenFormat(), AdFormat::AppOpen);
  // The answer belongs to the close, not the show; the wait lets the ad run to its end.
  ASSERT_TRUE(runUntil([&] { return !heard.empty(); }));
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_FALSE(manager->isShowingAd);
  EXPECT_EQ(analytics->count("ad_open_show"), 1);
  ASSERT_TRUE(runUntil([&] { return manager->AdsOpenIsLoaded(0); })) << "the unit reloads at once";
}

TEST_F(AdManagerTest, AnAppOpenRequestWithoutAnAdOrWhileAnotherAdShowsAnswersAsItShould) {
  loadFullScreen();
  manager->InitAdOpen();
  std::vector<bool> heard;
  // No frame has run since InitAdOpen, so the unit cannot have loaded yet.
  manager->ShowAdOpen(0, true, [&](bool shown) { heard.push_back(shown); });
  EXPECT_EQ(heard, std::vector<bool>{false}) << "not loaded yet: false at once";
  // A request that found no ad leaves the type at resume, where a successful one sets it to open.
  EXPECT_EQ(fb->adTypeShow, Vondra::AD_TYPE::resume);
  // The app-open ad has to be ready before the second request, so that the only thing in its way
  // is the interstitial.
  ASSERT_TRUE(runUntil([&] { return manager->AdsOpenIsLoaded(0); }));
  manager->ShowInterstitial({}, false);
  manager->ShowAdOpen(0, true, [&](bool shown) { heard.push_back(shown); });
  seconds(6.0);
  // The one entry is the false from the first request; the second adds neither true nor false.
  EXPECT_EQ(heard.size(), 1u) << "another full-screen ad is up: no answer";
}

TEST_F(AdManagerTest, ReturningToTheForegroundShowsTheLastUnitAsAResumeAd) {
  startSdk();
  ASSERT_GE(manager->_OpenAdUnitIDs.size(), 2u) << "the settings give two app-open units";
  manager->InitAdOpen();
  // Unit 0 serves the start of the game and the last one serves the return to it, so with two
  // units the resume ad is index 1.
  const int last = static_cast<int>(manager->_OpenAdUnitIDs.size()) - 1;
  ASSERT_TRUE(runUntil([&] { return manager->AdsOpenIsLoaded(last); })) << "the resume unit loads with the first";
  ads.notifyForeground();
  seconds(0.2);
  EXPECT_TRUE(overlay().fullScreenShowing());
  EXPECT_EQ(fb->adTypeShow, Vondra::AD_TYPE::resume);
  // Showing an ad uses it up, so the unit is empty until its reload is done.
  EXPECT_FALSE(manager->AdsOpenIsLoaded(last));
}

// The resume ad is capped by open_ad_capping_time from the end of the last one, and never comes
// over a full-screen ad the player returns to.
TEST_F(AdManagerTest, TheResumeAdIsCappedAndNeverShowsOverARewardedVideo) {
  loadFullScreen();
  manager->InitAdOpen();
  const int last = static_cast<int>(manager->_OpenAdUnitIDs.size()) - 1;
  ASSERT_TRUE(runUntil([&] { return manager->AdsOpenIsLoaded(last); }));
  ads.notifyForeground();
  ASSERT_TRUE(runUntil([&] { return overlay().fullScreenShowing(); }));
  ASSERT_TRUE(runUntil([&] { return !overlay().fullScreenShowing(); }));
  EXPECT_FALSE(manager->canShowAOA) << "the capping restarts after the ad";
  // The unit is loaded again before the second return, so it is the capping that keeps the ad away
  // and not a missing ad.
  ASSERT_TRUE(runUntil([&] { return manager->AdsOpenIsLoaded(last); }));
  ads.notifyForeground();
  seconds(0.2);
  EXPECT_FALSE(overlay().fullScreenShowing()) << "within the capping";
  // The wait allows one second more than the capping time, which is counted from the end of the
  // ad.
  ASSERT_TRUE(runUntil([&] { return manager->canShowAOA; }, common::open_ad_capping_time + 1.0));

  manager->ShowRewardVideo([](Vondra::RewardVideoState) {}, false);
  ASSERT_TRUE(runUntil([&] { return overlay().fullScreenShowing(); }));
  ASSERT_EQ(overlay().fullScreenFormat(), AdFormat::Rewarded);
  ads.notifyForeground();  // back from the video's click-through
  seconds(0.2);
  EXPECT_EQ(overlay().fullScreenFormat(), AdFormat::Rewarded) << "the video stays, alone";
  // The refused request must not use up the ad: it is still there for the next return to the game.
  EXPECT_TRUE(manager->AdsOpenIsLoaded(last)) << "the resume ad was not spent";
}

// Bought "no ads": only the ads the player asks for remain.
TEST_F(AdManagerTest, AdRemovalLeavesNoAppOpenNoSkippableAudioAdButStillOffersRewarded) {
  // The purchase has to be stored before the services are created, because they take their
  // switches from it then.
  engine.prefs().setString(common::DataKey_RemoveAds, "1");
  startSdk();
  ASSERT_TRUE(manager->adsRemoved());
  // Waiting for the rewarded video gives an interstitial time to load as well, so its absence
  // afterwards says something.
  ASSERT_TRUE(runUntil([&] { return manager->VideoRewardIsLoaded(); }));
  EXPECT_FALSE(manager->InterstitialIsLoaded()) << "interstitials are not even loaded";
  manager->InitAdOpen();
  seconds(3.0);
  int heard = 0;
  manager->ShowAdOpen(0, true, [&](bool) { ++heard; });
  ads.notifyForeground();
  seconds(0.5);
  EXPECT_FALSE(overlay().fullScreenShowing()) << "no app-open nor resume ad";
  // These two flags turn app-open ads from the first network to the second, so the same request is
  // tried again on the other path.
  common::AOA_max_on_off = false;
  common::AOA_Admob_on_off = true;
  manager->ShowAdOpen(0, true, [&](bool) { ++heard; });
  policy->ShowAppOpenAd();
  seconds(0.5);
  EXPECT_FALSE(overlay().fullScreenShowing()) << "nor the second network's";
  // Neither request was answered, so with ads removed an app-open callback stays silent, just as
  // when the format is switched off.
  EXPECT_EQ(heard, 0);

  // The policy's own permission is given here, so that ad removal is the only thing left to hold
  // the audio ad back.
  policy->canshowAudioMobAds = true;
  policy->callShowAudioMobAds();
  EXPECT_FALSE(log.has("callShowAudioMobSkipAds")) << "no skippable audio ad";

  std::vector<Vondra::RewardVideoState> states;
  manager->ShowRewardVideo([&](Vondra::RewardVideoState s) { states.push_back(s); }, false);
  seconds(0.2);
  ASSERT_TRUE(overlay().fullScreenShowing());
  EXPECT_EQ(overlay().fullScreenFormat(), AdFormat::Rewarded) << "rewarded videos stay";
}

TEST_F(AdManagerTest, FailedAppOpenLoadsCountPerUnit) {
  sim().fill = 0.0;
  sim().loadDelay = 0.0;
  startSdk();
  manager->InitAdOpen();
  seconds(7.0, 0.05f);
  ASSERT_FALSE(manager->AdOpenRetryAttemp.empty());
  // Attempts run at 0, 2 and 6 s and the next is due at 14 s, so 7 s ends well between two of
  // them.
  EXPECT_EQ(manager->AdOpenRetryAttemp[0], 3) << "fails at 0, 2 and 6 s";
  ASSERT_EQ(manager->AdOpenRetryAttemp.size(), 2u);
  EXPECT_EQ(manager->AdOpenRetryAttemp.back(), 3) << "the resume unit loads, and fails, on its own count";
  const auto fail = analytics->named("ad_open_fail");
  // Three failures for each of the two units, six events in all.
  ASSERT_EQ(fail.size(), 6u);
  EXPECT_EQ(Events::paramTexts(fail[0]), std::vector<std::string>{"errormsg=No Fill"});
}

// ---------------------------------------------------------------- banner and MREC

TEST_F(AdManagerTest, TheBannerIsSetUpOnceTheSdkIsUpAndShowsWhenAsked) {
  createServices();
  // Called before Init on purpose: the set-up has to wait for the SDK and carry on by itself once
  // that is ready, logging the warning checked below while it waits.
  manager->InitializeBannerAds();
  manager->Init({});
  seconds(0.6);
  EXPECT_GE(log.count("[3rdLib]==>Waiting Max SDK init done!<=="), 1);
  frames(2);
  ASSERT_TRUE(manager->_isBannerInitDone);
  const std::string unit = manager->_BannerAdUnitID;
  EXPECT_EQ(sdk().viewExtra(AdFormat::Banner, unit, "adaptive_banner"), "false");
  // Time enough for the banner to load, so its absence shows that loading alone does not put it on
  // screen.
  seconds(1.1);
  EXPECT_FALSE(sdk().viewOnScreen(AdFormat::Banner, unit)) << "not shown until asked";
  manager->ShowBanner();
  EXPECT_TRUE(manager->isAdBanner());
  EXPECT_TRUE(sdk().viewOnScreen(AdFormat::Banner, unit));
  EXPECT_EQ(analytics->count("ad_banner_show"), 1);
  EXPECT_EQ(analytics->count("ad_banner_load"), 1);
  // Removing the banner clears both the manager's flag and the view in the SDK.
  manager->DestroyBanner();
  EXPECT_FALSE(manager->isAdBanner());
  EXPECT_FALSE(sdk().viewOnScreen(AdFormat::Banner, unit));
}

TEST_F(AdManagerTest, ABannerClickCallbackRunsOnce) {
  startSdk();
  manager->InitializeBannerAds();
  manager->ShowBanner();
  seconds(1.2);
  int clicks = 0;
  // Returns the manager itself, so calls can be chained.
  EXPECT_EQ(&manager->AssignClickCallBackBanner([&] { ++clicks; }), manager);
  ASSERT_TRUE(sdk().clickView(AdFormat::Banner, manager->_BannerAdUnitID));
  seconds(0.1);
  ASSERT_TRUE(sdk().clickView(AdFormat::Banner, manager->_BannerAdUnitID));
  seconds(0.1);
  // The callback is dropped after its first run and must be assigned again for another click,
  // while the click event is still sent for both.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(analytics->count("ad_banner_click"), 2);
}

TEST_F(AdManagerTest, AFailedBannerLoadRetriesAfterTheDelay) {
  sim().fill = 0.0;
  sim().loadDelay = 0.0;
  startSdk();
  manager->InitializeBannerAds();
  seconds(7.0, 0.05f);
  EXPECT_EQ(manager->bannerRetryAttempt, 3) << "fails at 0, 2 and 6 s";
  EXPECT_EQ(analytics->count("ad_banner_fail"), 3);
  // Were the SDK to go on refreshing by itself, its loads would run alongside the manager's own
  // retries and upset their delays.
  EXPECT_FALSE(sdk().viewAutoRefresh(AdFormat::Banner, manager->_BannerAdUnitID)) << "stopped for the retry";
}

TEST_F(AdManagerTest, TheMrecReplacesThePlainBannerAndRefreshesOnItsInterval) {
  common::is_open_game = true;
  // Set before the MREC is shown, so that its first interval already lasts 10 s.
  common::MREC_ad_interval = 10.0f;
  startSdk();
  manager->InitializeBannerAds();
  manager->InitializeMrecAds();
  manager->ShowBanner();
  seconds(1.2);
  ASSERT_TRUE(sdk().viewOnScreen(AdFormat::Banner, manager->_BannerAdUnitID));
  manager->ShowMrec();
  seconds(1.2);
  EXPECT_TRUE(sdk().viewOnScreen(AdFormat::MRec, manager->_MrecAdUnitID));
  EXPECT_FALSE(sdk().viewOnScreen(AdFormat::Banner, manager->_BannerAdUnitID)) << "the MREC takes its place";
  // The interval is being counted while this is set.
  EXPECT_TRUE(manager->istartCappingMrec);
  // With the 1.2 s above this makes 10.2 s since ShowMrec, just past the 10 s interval, so the
  // view has been replaced once and the new one has not finished loading.
  seconds(9.0);
  EXPECT_EQ(log.count("NewCreateMrec"), 1);
  EXPECT_FALSE(manager->istartCappingMrec);
  EXPECT_FALSE(sdk().viewOnScreen(AdFormat::MRec, manager->_MrecAdUnitID)) << "a new view, loading";
  seconds(1.2);
  EXPECT_TRUE(sdk().viewOnScreen(AdFormat::MRec, manager->_MrecAdUnitID));
  manager->DestroyMrec();
  EXPECT_FALSE(sdk().viewOnScreen(AdFormat::MRec, manager->_MrecAdUnitID));
}

TEST_F(AdManagerTest, TheLoadingScreenShowsTheMrecUntilTheGameOpens) {
  common::is_open_game = false;
  startSdk();
  manager->InitializeMrecAds();
  seconds(1.3);
  // Nobody called ShowMrec: with the game not yet open, setting the MREC up is enough to bring it
  // on screen.
  EXPECT_TRUE(sdk().viewOnScreen(AdFormat::MRec, manager->_MrecAdUnitID));
  // The loading screen's MREC does not count as permission to show one in the game.
  EXPECT_FALSE(manager->_isMrecCurrentlyAllow);
}

// ---------------------------------------------------------------- start-up and settings

TEST_F(AdManagerTest, UnitIdsComeFromTheSettingsFile) {
  createServices();
  platform::AdSettings settings;
  // The test reads the same file on its own, so the ids are compared with their source and need
  // not be repeated here.
  ASSERT_TRUE(platform::loadAdSettings(platform::adSettingsFile(engine), settings));
  EXPECT_EQ(manager->_MaxSdkKey, settings.mediation.sdkKey);
  EXPECT_EQ(manager->_InterstitialAdUnitID, settings.mediation.interstitialUnit);
  EXPECT_EQ(manager->_RewardedAdUnitID, settings.mediation.rewardedUnit);
  EXPECT_EQ(manager->_OpenAdUnitIDs, settings.mediation.appOpenUnits);
  manager->Init({});
  EXPECT_EQ(sdk().sdkKey(), settings.mediation.sdkKey);
  // One retry count for each app-open unit, all starting at 0, so that the units can fail
  // independently.
  EXPECT_EQ(manager->AdOpenRetryAttemp, std::vector<int>(settings.mediation.appOpenUnits.size(), 0));
}

TEST_F(AdManagerTest, ASceneFileFieldOverridesTheSettings) {
  // The scene object names a single field, which must win over the file, while the fields it
  // leaves out are still filled in from there.
  engine.scene().instantiate(
      nlohmann::json::parse(
          R"({"name": "Ads", "components": [{"type": "AdManager", "_RewardedAdUnitID": "00000000000000ff"}]})"),
      nullptr, "test");
  // This manager comes from the scene and not from createServices, so the fixture's pointer has to
  // be set by hand.
  manager = AdManager::registered();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->_RewardedAdUnitID, "00000000000000ff");
  EXPECT_FALSE(manager->_InterstitialAdUnitID.empty()) << "the others still come from the file";
}

TEST_F(AdManagerTest, StoredAdRemovalSwitchesBannerMrecAndInterstitialsOff) {
  engine.prefs().setString(common::DataKey_RemoveAds, "1");
  createServices();
  // No frame has run since the services were created, so the switches are already in place before
  // an ad could be asked for.
  EXPECT_TRUE(manager->_isOffBanner);
  EXPECT_TRUE(manager->_isOffMrec);
  EXPECT_TRUE(manager->_isOffInter);
  EXPECT_FALSE(manager->_isOffReward) << "rewarded videos stay";
  // The policy keeps switches of its own, which must agree with the manager's.
  EXPECT_TRUE(policy->is_offBanner);
  EXPECT_TRUE(policy->is_offInter);
  EXPECT_TRUE(policy->is_offMrec);
}

TEST_F(AdManagerTest, TheRemoteSdkSwitchReachesUseMaxSdk) {
  createServices();
  // The hook is empty until a manager has set it, so it is checked before the call.
  ASSERT_TRUE(Vondra::FireBaseManager::onUseMaxSdk);
  Vondra::FireBaseManager::onUseMaxSdk(false);
  EXPECT_FALSE(manager->useMaxSdk);
}

TEST_F(AdManagerTest, EveryFieldAndOperationIsReachableFromAutomation) {
  gr::automation::Context automation(engine);
  createServices();
  auto& reg = automation.registry();
  // The list mixes settings, run-time state and even the stored callback, all of which a script
  // must be able to read by name.
  for (const char* field : {"_MaxSdkKey", "useMaxSdk", "_isOffAdsOpen", "AdOpenRetryAttemp", "isShowingAd",
                            "_isSDKMaxInitDone", "canShowAOA", "countTimeMrec", "_paid_ad_revenue", "_callbackReward"})
    EXPECT_TRUE(reg.get(std::string("AdManager.") + field).ok()) << field;
  ASSERT_TRUE(reg.set("AdManager.useMaxSdk", gr::Value(false)).ok());
  EXPECT_FALSE(manager->useMaxSdk);
  // Switched on again, because a manager with the SDK off would drop the request below without an
  // answer.
  manager->useMaxSdk = true;
  // A script passes only the popup choice, as it has no callback to give; the answer is read from
  // lastReport instead. The SDK was never started, so there is no ad and None comes at once.
  ASSERT_TRUE(reg.call("AdManager", "ShowRewardVideo", {gr::Value(false)}).ok());
  EXPECT_EQ(reg.get("AdManager.lastReport").value, gr::Value("reward:None"));
  const auto delay = reg.call("AdManager", "retryDelay", {gr::Value(3)});
  ASSERT_TRUE(delay.ok()) << delay.error;
  // Attempt 3 waits 2 to the power of 3, or 8 s, the same as from a direct call.
  EXPECT_EQ(delay.value, gr::Value(8.0));
}

}  // namespace
