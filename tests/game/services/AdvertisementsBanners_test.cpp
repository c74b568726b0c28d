// The policy's banners: the three modes, the first-banner wait, collapsible placements and
// cappings, the MREC swap and back, the second network's app-open ad and its revenue.
#include "game/services/AdvertisementsBanners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/prefs/prefs.h"
#include "game/services/ChangeBannerMrec.h"
#include "game/services/ad_services_fixture.h"
#include "platform/ads/ad_settings.h"
#include "platform/services.h"

namespace {

using platform::AdFormat;
using platform::EventKind;
using Ultility::common;
using Events = gr::test::RecordingAnalytics;

// The mode is not stored as such in the game: setMode spreads it over two switches, and Plain is
// simply the state with both of them off.
enum class Mode { Plain, Adaptive, Collapsible };
const char* modeName(Mode m) { return m == Mode::Plain ? "plain" : m == Mode::Adaptive ? "adaptive" : "collapsible"; }

// Tests here drive the policy directly and then read the result from outside: what the overlay
// shows, how many requests reached the second network, and what was logged. Loads take simulated
// time, so a check that a banner is on screen has to come after seconds() or runUntil().
class BannersTest : public gr::test::AdServicesTest {
 protected:
  void setMode(Mode m) {
    // Both switches are written on every call, so going from Adaptive to Collapsible also turns
    // the adaptive one off. A test can therefore change modes halfway without a reset.
    common::config_banner_adaptive = m == Mode::Adaptive;
    common::showCollapsibleBanner = m == Mode::Collapsible;
  }
  // The services up with the mediation banner and MREC set up and the second network started,
  // past the loading screen (which would show the MREC by itself).
  void startAll() {
    common::is_open_game = true;
    startSdk();
    manager->InitializeBannerAds();
    manager->InitializeMrecAds();
    ads.second().initialize({});
    // The three set-ups finish in later frames, so the helper runs frames until all of them are
    // done. A failed ASSERT_TRUE returns from this helper alone: the test is marked as failed, but
    // its body still goes on after startAll().
    ASSERT_TRUE(
        runUntil([&] { return manager->_isBannerInitDone && manager->_isMrecInitDone && ads.second().initialized(); }));
  }
  std::shared_ptr<platform::LocalSecondBannerView> secondBanner() { return ads.second().currentBanner(); }
  bool secondBannerOnScreen() {
    // The shared pointer is copied once, so the null check and the onScreen() call are about the
    // same view, which stays alive between them. With no view the answer is false.
    auto b = secondBanner();
    return b && b->onScreen();
  }
  bool mediationBannerOnScreen() { return sdk().viewOnScreen(AdFormat::Banner, manager->_BannerAdUnitID); }
  bool mrecOnScreen() { return sdk().viewOnScreen(AdFormat::MRec, manager->_MrecAdUnitID); }
  // This is a running total and nothing here resets it, so tests that have already caused a
  // request compare it with a count taken just before the step.
  int requests() { return ads.second().bannerRequests(); }
};

// ---------------------------------------------------------------- the first banner

class FirstBannerTest : public BannersTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(FirstBannerTest, TheFirstBannerWaitsSixtySecondsFromTheGymThenShowsInItsMode) {
  setMode(GetParam());
  common::is_open_game = true;
  startAll();
  policy->start_countdown_banner_first = true;
  // The wait is checked from both sides: at 59.0 s nothing has been shown or requested, and after
  // 1.2 s more, at 60.2 s, the flag must be set. The 0.05 s step keeps the overshoot well inside
  // that margin.
  seconds(59.0, 0.05f);
  EXPECT_FALSE(policy->canShowBannerFirst);
  EXPECT_FALSE(manager->isAdBanner());
  EXPECT_EQ(requests(), 0);
  seconds(1.2, 0.05f);
  EXPECT_TRUE(policy->canShowBannerFirst);
  EXPECT_FALSE(policy->start_countdown_banner_first);
  // The end of the wait is also written to the prefs, so it leaves a trace that outlasts the flags
  // checked above.
  EXPECT_EQ(engine.prefs().getString(common::IS_FIRST_WAIT_OPEN_BANNER, ""), "ok");
  EXPECT_TRUE(log.has("start_countdown_banner_first === "));
  // Passing the wait starts the request; the banner still has to load. This second pause gives it
  // that time before the screen is looked at.
  seconds(1.2);
  // Each branch also checks the network that must stay out of it: plain mode sends the second
  // network no request, and the other two keep the mediation banner off the screen.
  switch (GetParam()) {
    case Mode::Plain:
      EXPECT_TRUE(mediationBannerOnScreen());
      EXPECT_EQ(requests(), 0);
      break;
    case Mode::Adaptive:
      ASSERT_NE(secondBanner(), nullptr);
      EXPECT_EQ(secondBanner()->size(), platform::SecondBannerSize::AdaptiveFullWidth);
      EXPECT_TRUE(secondBannerOnScreen());
      EXPECT_FALSE(mediationBannerOnScreen());
      break;
    case Mode::Collapsible:
      ASSERT_NE(secondBanner(), nullptr);
      EXPECT_EQ(secondBanner()->size(), platform::SecondBannerSize::Standard);
      EXPECT_TRUE(secondBanner()->isCollapsible());
      EXPECT_FALSE(mediationBannerOnScreen());
      break;
  }
}

// The generator turns the parameter into the test's suffix. GoogleTest needs such names to be
// unique and free of spaces and punctuation, which the words from modeName are.
INSTANTIATE_TEST_SUITE_P(Modes, FirstBannerTest, ::testing::Values(Mode::Plain, Mode::Adaptive, Mode::Collapsible),
                         [](const auto& info) { return std::string(modeName(info.param)); });

TEST_F(BannersTest, OnLaterLaunchesTheFirstBannerComesAfterOneSecond) {
  // The shorter wait is set directly instead of through a stored first launch. The checks at 0.9 s
  // and 1.1 s then lie on either side of it.
  common::banner_ad_capping_time_first = 1;
  startAll();
  policy->start_countdown_banner_first = true;
  seconds(0.9);
  EXPECT_FALSE(policy->canShowBannerFirst);
  seconds(0.2);
  EXPECT_TRUE(policy->canShowBannerFirst);
  EXPECT_TRUE(manager->isAdBanner());
}

// ---------------------------------------------------------------- modes

TEST_F(BannersTest, ShowBannerPicksTheBannerOfTheMode) {
  // One policy goes through all the modes in a row, so the test covers the clean-up at each change
  // as well as the choice: whatever the previous mode put up has to go.
  startAll();
  setMode(Mode::Plain);
  policy->ShowBanner();
  EXPECT_TRUE(manager->isAdBanner());
  EXPECT_EQ(policy->bannerView, nullptr);

  setMode(Mode::Adaptive);
  policy->ShowBanner();
  EXPECT_FALSE(manager->isAdBanner()) << "the mediation banner gives way";
  ASSERT_NE(secondBanner(), nullptr);
  EXPECT_EQ(secondBanner()->size(), platform::SecondBannerSize::AdaptiveFullWidth);
  EXPECT_EQ(secondBanner()->lastRequest().keywords, std::vector<std::string>{"brolvane_android"});
  EXPECT_FALSE(policy->canShowAdaptive) << "an adaptive request starts its capping";
  // The load has to finish first, because bannerShowing turns true when the banner arrives and not
  // when it is requested. The next ShowBanner() relies on that flag to reuse the view.
  seconds(1.1);
  EXPECT_TRUE(policy->bannerShowing);
  const int before = requests();
  policy->ShowBanner();
  EXPECT_EQ(requests(), before) << "a banner that is showing is shown again, not requested";

  setMode(Mode::Collapsible);
  // The flag is cleared by hand because, as the check above shows, a banner marked as showing is
  // reused. The collapsible step needs a fresh request.
  policy->bannerShowing = false;
  policy->ShowBanner();
  ASSERT_NE(secondBanner(), nullptr);
  EXPECT_EQ(secondBanner()->size(), platform::SecondBannerSize::Standard);
  EXPECT_EQ(secondBanner()->lastRequest().extras.at("collapsible"), "bottom");
  // The tests allow about 1.1 s for a banner to load, so after 0.1 s the new one is not up yet. A
  // node found here would be the old adaptive view left behind.
  seconds(0.1);
  EXPECT_EQ(overlay().node().find("SecondBanner"), nullptr) << "the adaptive view was replaced";

  setMode(Mode::Plain);
  policy->ShowBanner();
  EXPECT_EQ(policy->bannerView, nullptr) << "the second network's banner goes in plain mode";
  EXPECT_TRUE(manager->isAdBanner());
}

TEST_F(BannersTest, WithAdsRemovedNoBannerIsAskedFor) {
  startAll();
  policy->is_offBanner = true;
  // The first-banner wait is lifted by hand so that it cannot be the reason why nothing is
  // requested.
  policy->canShowBannerFirst = true;
  common::list_collap_check = {1, 2, 3};
  // Every way of asking is tried in every mode, including the direct Request calls that skip
  // ShowBanner(), so the ads-removed flag has to be honoured in each of them.
  for (Mode m : {Mode::Plain, Mode::Adaptive, Mode::Collapsible}) {
    setMode(m);
    policy->ShowBanner();
    policy->showCollapBannerWithOption(1);
    policy->RequestBannerCollapsiveAd();
    policy->RequestBannerAdaptive();
    policy->ShowMrec();
  }
  // A wrongly accepted request might show its banner late, so the screen is checked after a full
  // load time.
  seconds(1.2);
  EXPECT_EQ(requests(), 0);
  EXPECT_FALSE(manager->isAdBanner());
  EXPECT_FALSE(mrecOnScreen());
}

// ---------------------------------------------------------------- collapsible placements and cappings

TEST_F(BannersTest, OnlyTheEnabledPlacementsAskForACollapsibleBanner) {
  setMode(Mode::Collapsible);
  // Placement 2 gets both its own switch and its number in the list, while 1 and 3 are left out of
  // the list.
  common::banner_CB2_on_off = true;
  common::list_collap_check = {2};
  startAll();
  // Placement 2 is enabled, so the wait is what holds this call back. The same call at the end of
  // the test, with the flag set, makes exactly one request.
  policy->showCollapBannerWithOption(2);
  EXPECT_EQ(requests(), 0) << "not before the first-banner wait is over";
  policy->canShowBannerFirst = true;
  policy->showCollapBannerWithOption(1);
  policy->showCollapBannerWithOption(3);
  EXPECT_EQ(requests(), 0) << "shop and idle placements are off";
  policy->showCollapBannerWithOption(2);
  EXPECT_EQ(requests(), 1) << "a station panel asks for one";
}

TEST_F(BannersTest, AfterAnExpansionNoCollapsibleBannerIsAskedForUntilTheCapping) {
  // With automatic closing off, an expanded banner stays expanded until the test calls collapse(),
  // so the closing can be checked at a known moment.
  sim().autoClose = false;
  setMode(Mode::Collapsible);
  common::banner_CB1_on_off = true;
  common::list_collap_check = {1};
  common::capping_collapse_banner = 30;
  startAll();
  // The first launch's language chooser has buttons where the banner expands: not up here.
  engine.scene().findByName("LanguagePopup")->setActive(false);
  policy->canShowBannerFirst = true;
  policy->showCollapBannerWithOption(1);
  seconds(1.2);
  ASSERT_TRUE(secondBanner() && secondBanner()->isExpanded());
  EXPECT_FALSE(policy->canShowCollap);
  EXPECT_TRUE(policy->start_countdown_collap);
  EXPECT_TRUE(log.has("Banner ad opening."));
  policy->showCollapBannerWithOption(1);
  // This is 1.2 + 28.0 = 29.2 s after the first request, so under 30 s whenever the expansion
  // came. The 2.0 s below bring it to 31.2 s, which is 30 s past an expansion at the very end of
  // the first wait.
  seconds(28.0);
  policy->showCollapBannerWithOption(1);
  EXPECT_EQ(requests(), 1);
  seconds(2.0);
  EXPECT_TRUE(policy->canShowCollap);
  policy->showCollapBannerWithOption(1);
  EXPECT_EQ(requests(), 2);

  // The condition asks for the current banner on every check, so it follows the view when the
  // second request replaces it.
  ASSERT_TRUE(runUntil([&] { return secondBanner()->isExpanded(); }));
  ASSERT_TRUE(secondBanner()->collapse());
  EXPECT_FALSE(policy->bannerShowing) << "a collapsed banner counts as not showing";
  EXPECT_TRUE(log.has("Banner ad closed."));
}

TEST_F(BannersTest, AdaptivePlacementsAreCappedByTheAdaptiveInterval) {
  setMode(Mode::Adaptive);
  common::Adaptive_Banner_Capping = 20;
  startAll();
  policy->canShowBannerFirst = true;
  // The two calls name different placements and still make one request: the adaptive interval is
  // shared between placements, not counted for each.
  policy->showCollapBannerWithOption(3);
  policy->showCollapBannerWithOption(1);
  EXPECT_EQ(requests(), 1);
  seconds(20.1);
  EXPECT_TRUE(policy->canShowAdaptive);
  policy->showCollapBannerWithOption(2);
  EXPECT_EQ(requests(), 2);
}

TEST_F(BannersTest, AFailedBannerRetriesAsACollapsibleOneOnTheGrowingDelay) {
  setMode(Mode::Adaptive);
  startAll();
  // The fill is cut after start-up, so the services come up normally. With no load delay as well,
  // the gaps between failures are the retry delays alone.
  sim().fill = 0.0;
  sim().loadDelay = 0.0;
  policy->RequestBannerAdaptive();
  // The waits are 2, 4 and 8 s, which puts the failures at 0, 2, 6 and 14 s. A window of 7 s
  // therefore holds exactly three.
  seconds(7.0, 0.05f);
  EXPECT_EQ(policy->bannerRetryAttempt, 3) << "fails at 0, 2 and 6 s";
  const auto fails = log.times("Banner ad failed to load with error: No fill.");
  ASSERT_EQ(fails.size(), 3u);
  // The tolerance of 0.15 s is three frames of 0.05 s, since a retry can start only on a frame.
  EXPECT_NEAR(fails[1] - fails[0], 2.0, 0.15);
  EXPECT_NEAR(fails[2] - fails[1], 4.0, 0.15);
  ASSERT_NE(secondBanner(), nullptr);
  // The mode is still Adaptive here, so the size shows that a retry does not go back to the kind
  // of banner that failed.
  EXPECT_EQ(secondBanner()->size(), platform::SecondBannerSize::Standard) << "the retry is collapsible";
  EXPECT_EQ(secondBanner()->lastRequest().extras.at("collapsible"), "bottom");
}

// Requests a single chain makes in `seconds` with no fill: each fails after the load delay and
// the next waits 2^min(6, n) s.
int chainRequests(double seconds, double loadDelay) {
  int requests = 0;
  // The increment runs after the body, so requests + 1 is the number of the failure just reached.
  // With no load delay the requests start at 0, 2, 6, 14, 30, 62 and 126 s, then every 64 s. A
  // window of 1800 s gives 33.
  for (double t = 0.0; t < seconds; ++requests) t += loadDelay + std::exp2(std::min(6, requests + 1));
  return requests;
}

// These tests guard against parallel retry chains: if each call for a banner started its own
// retry, half an hour of calls would multiply the requests.
class NoFillTest : public BannersTest, public ::testing::WithParamInterface<Mode> {};

// Every placement keeps asking (every 3 s, and the MREC swapped in and out) through 30 minutes
// without a single fill: each format still makes one back-off chain of requests.
TEST_P(NoFillTest, BannerRequestsFollowOneBackOffChainHoweverOftenTheyAreAskedFor) {
  setMode(GetParam());
  common::Mrec_Max_On_Off = true;
  common::banner_CB1_on_off = common::banner_CB2_on_off = common::banner_CB3_on_off = true;
  common::list_collap_check = {1, 2, 3};
  startAll();
  // The fill is cut before the first ShowBanner(), so the chain counted below starts with a
  // failure and no loaded banner can end it.
  sim().fill = 0.0;
  policy->canShowBannerFirst = true;
  const double kHalfHour = 30.0 * 60.0;
  const double start = engine.time().time;
  int tick = 0;
  policy->ShowBanner();
  while (engine.time().time - start < kHalfHour) {
    seconds(3.0, 0.1f);
    ++tick;
    // The placement number runs 2, 3, 1 and round again, so each one asks every 9 s, well inside
    // the 64 s that a late retry waits.
    policy->showCollapBannerWithOption(1 + tick % 3);
    policy->ShowBanner();
    // The MREC comes in at ticks 10, 20, 30 and goes out at 15, 25, 35, so it stands in for about
    // 15 s of every 30 s. The call at tick 5 finds no MREC to remove.
    if (tick % 10 == 0) policy->changeToShowMrecHideBanner();
    if (tick % 10 == 5) policy->changeToShowBannerHideMrec();
  }
  // The expected number uses the simulation's own load delay, so it stays right if that setting
  // changes.
  const int chain = chainRequests(kHalfHour, sim().loadDelay);
  // requests() counts the second network alone. In plain mode the banner comes from the mediation,
  // so its failures are counted from the log instead.
  const int banner =
      GetParam() == Mode::Plain ? log.count("[3rdLib]==>Banner ad failed to load with error code") : requests();
  // With a chain of 33 the integer division gives at least 11 requests, and the upper limit is 35.
  // The lower limit catches a chain that dies after a pause, the upper one a second chain beside
  // it.
  EXPECT_GE(banner, chain / 3) << "the chain goes on (it pauses while the MREC stands in)";
  EXPECT_LE(banner, chain + 2) << "one chain: at most " << chain << " requests";
  EXPECT_LE(log.count("[3rdLib]==>Mrec ad failed to load with error code"), chain + 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, NoFillTest, ::testing::Values(Mode::Plain, Mode::Adaptive, Mode::Collapsible),
                         [](const auto& info) { return std::string(modeName(info.param)); });

// ---------------------------------------------------------------- the MREC swap

TEST_F(BannersTest, APanelSwapsThePlainBannerForTheMrecAndBack) {
  common::is_open_game = true;
  setMode(Mode::Plain);
  startAll();
  policy->ShowBanner();
  ASSERT_TRUE(runUntil([&] { return mediationBannerOnScreen(); }));
  gr::Node& panel = engine.scene().createNode("ShopPanel");
  // The panel is switched off before the component is added, so the swap comes from the later
  // setActive(true), as it would when a panel opens.
  panel.setActive(false);
  panel.addComponent<ChangeBannerMrec>();
  panel.setActive(true);
  seconds(0.1);
  EXPECT_FALSE(policy->isTypeBanner);
  // The MREC is up after 0.1 s because startAll() set it up beforehand; the swap does not wait for
  // a load of its own.
  EXPECT_TRUE(mrecOnScreen());
  EXPECT_FALSE(mediationBannerOnScreen());
  panel.setActive(false);
  seconds(0.1);
  EXPECT_TRUE(policy->isTypeBanner);
  EXPECT_TRUE(mediationBannerOnScreen());
  EXPECT_FALSE(mrecOnScreen());
}

TEST_F(BannersTest, WhileTheMrecStandsInTheSecondNetworksBannerIsRemovedEveryFrame) {
  common::is_open_game = true;
  setMode(Mode::Collapsible);
  startAll();
  policy->RequestBannerCollapsiveAd();
  seconds(1.1);
  ASSERT_TRUE(secondBannerOnScreen());
  policy->changeToShowMrecHideBanner();
  frames(1);
  EXPECT_EQ(policy->bannerView, nullptr);
  EXPECT_TRUE(mrecOnScreen());
  // The request itself is not refused while the MREC is up. It creates a view, and the next frame
  // takes it away again, which is why one frame runs before the check.
  policy->RequestBannerCollapsiveAd();
  frames(1);
  EXPECT_EQ(policy->bannerView, nullptr) << "a banner asked for meanwhile goes too";
  const int before = requests();
  policy->changeToShowBannerHideMrec();
  // No frame runs between the two counts, so the new request is made inside
  // changeToShowBannerHideMrec() itself.
  EXPECT_EQ(requests(), before + 1) << "the collapsible banner is asked for again";
  seconds(1.1);
  EXPECT_TRUE(secondBannerOnScreen());
  EXPECT_FALSE(mrecOnScreen());
}

TEST_F(BannersTest, InAdaptiveModeTheMrecRemovesTheAdaptiveBanner) {
  common::is_open_game = true;
  setMode(Mode::Adaptive);
  startAll();
  policy->RequestBannerAdaptive();
  seconds(1.1);
  ASSERT_TRUE(secondBannerOnScreen());
  // The call goes to the manager, not to the policy, and no frame follows, so the banner has to be
  // gone by the time ShowMrec() returns.
  manager->ShowMrec();
  EXPECT_EQ(policy->bannerView, nullptr);
}

TEST_F(BannersTest, WithTheMrecSwitchedOffPanelsLeaveTheBanner) {
  common::Mrec_Max_On_Off = false;
  common::is_open_game = true;
  startAll();
  policy->ShowBanner();
  ASSERT_TRUE(runUntil([&] { return mediationBannerOnScreen(); }));
  policy->changeToShowMrecHideBanner();
  seconds(1.2);
  // The swap is refused as a whole: isTypeBanner stays true too, so the policy does not believe
  // that an MREC is up.
  EXPECT_TRUE(policy->isTypeBanner);
  EXPECT_TRUE(mediationBannerOnScreen());
  EXPECT_FALSE(mrecOnScreen());
}

// ---------------------------------------------------------------- the second network's app-open ad

class AppOpenTest : public BannersTest {
 protected:
  void loadAppOpen() {
    // The switch has to be on before initAdmod(): with it off, the network gets ready but no
    // app-open ad is requested, as a later test shows.
    common::AOA_Admob_on_off = true;
    startSdk();
    policy->initAdmod();
    ASSERT_TRUE(runUntil([&] { return policy->IsAppOpenAdAvailable(); }));
  }
};

TEST_F(AppOpenTest, ItLoadsTheTestUnitAndIsHeldForFourHours) {
  loadAppOpen();
  platform::AdSettings settings;
  // The expected units are read from the same settings file as the game's, so the test holds when
  // the units change.
  platform::loadAdSettings(platform::adSettingsFile(engine), settings);
  EXPECT_EQ(policy->adUnitAppOpen, settings.secondNetwork.testAppOpenUnit) << "is_test picks the test unit";
  EXPECT_EQ(policy->adUnitBannerCollapsive, settings.secondNetwork.testCollapsibleBannerUnit);
  EXPECT_NEAR(policy->appOpenExpireTime - engine.deviceClock().unixSeconds(), 4 * 3600.0, 2.0);
  frames(1);
  EXPECT_EQ(policy->appOpenStatus, "App Open ad loaded. Please background the app and return.");
  // Four hours in the background: no frame runs, the device clock goes on.
  engine.deviceClock().setOffset(engine.deviceClock().offset() + 3.9 * 3600.0);
  EXPECT_TRUE(policy->IsAppOpenAdAvailable());
  // The offsets add up to 3.9 + 0.2 = 4.1 hours. Moving the device clock alone shows that the age
  // of the ad is not counted in frames.
  engine.deviceClock().setOffset(engine.deviceClock().offset() + 0.2 * 3600.0);
  EXPECT_FALSE(policy->IsAppOpenAdAvailable()) << "an ad loaded more than four hours ago";
  policy->ShowAppOpenAd();
  EXPECT_FALSE(overlay().fullScreenShowing());
}

TEST_F(AppOpenTest, TheMediationManagerFallsBackToItAndHearsFalseWhenItCloses) {
  loadAppOpen();
  common::AOA_max_on_off = false;
  std::vector<bool> heard;
  // The callback writes into a local vector by reference, so the test waits below until it has run
  // before that vector goes out of scope.
  manager->ShowAdOpen(0, true, [&](bool shown) { heard.push_back(shown); });
  EXPECT_TRUE(overlay().fullScreenShowing());
  EXPECT_EQ(overlay().fullScreenFormat(), AdFormat::AppOpen);
  ASSERT_TRUE(runUntil([&] { return !heard.empty(); }));
  // The whole vector is compared, so a second call would fail as well. The value is false although
  // the ad was on screen.
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_TRUE(log.has("App open ad closed."));
  const int before = ads.second().appOpenRequests();
  // The two waits add up to 1.1 s, so the new request must fall between 0.9 and 1.1 s after the
  // close was noticed.
  seconds(0.9);
  EXPECT_EQ(ads.second().appOpenRequests(), before);
  seconds(0.2);
  EXPECT_EQ(ads.second().appOpenRequests(), before + 1) << "a new request 1 s after the close";
  const auto paid = analytics->named("ad_impression");
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(Events::paramTexts(paid[0]),
            (std::vector<std::string>{"ad_platform=SecondAdNetwork", "value=0.007000", "currency=USD"}));
  const auto quality = analytics->named("custom_mediation_revenue");
  ASSERT_EQ(quality.size(), 1u);
  EXPECT_EQ(Events::paramTexts(quality[0])[0], "ad_type=none");
}

TEST_F(AppOpenTest, WithoutTheSwitchTheReadyNetworkLoadsNothing) {
  common::AOA_Admob_on_off = false;
  startSdk();
  policy->initAdmod();
  seconds(2.0);
  EXPECT_EQ(ads.second().appOpenRequests(), 0);
  EXPECT_TRUE(ads.second().initialized());
}

TEST_F(BannersTest, TheAppOpenCappingRearmsAfterItsInterval) {
  createServices();
  // The interval is 15 s; the checks are made at 14.8 s and 15.1 s. No SDK is started, so the
  // countdown needs the services alone.
  common::open_ad_capping_time = 15;
  policy->startCountAppOpen();
  EXPECT_FALSE(manager->canShowAOA);
  seconds(14.8);
  EXPECT_FALSE(manager->canShowAOA);
  seconds(0.3);
  EXPECT_TRUE(manager->canShowAOA);
  EXPECT_FALSE(policy->start_countdown_app_open);
}

TEST_F(BannersTest, ACollapsibleBannersPaidValueGoesToEveryService) {
  setMode(Mode::Collapsible);
  startAll();
  policy->RequestBannerCollapsiveAd();
  seconds(1.2);
  const auto paid = analytics->named("ad_impression");
  // Each of the three events must come exactly once. They carry the same amount under different
  // keys: value in ad_impression, revenue in ad_revenue.
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(Events::paramTexts(paid[0]),
            (std::vector<std::string>{"ad_platform=SecondAdNetwork", "value=0.000500", "currency=USD"}));
  const auto revenue = analytics->named("ad_revenue");
  ASSERT_EQ(revenue.size(), 1u);
  EXPECT_EQ(Events::paramTexts(revenue[0]),
            (std::vector<std::string>{"network=SecondAdNetwork", "revenue=0.000500", "currency=USD"}));
  const auto quality = analytics->named("custom_mediation_revenue");
  ASSERT_EQ(quality.size(), 1u);
  EXPECT_EQ(Events::paramTexts(quality[0])[0], "ad_type=banner");
}

}  // namespace
