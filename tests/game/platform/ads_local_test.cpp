// The simulated ad networks: loads, fill, latency, full-screen ads on the overlay (and the pause
// behind them), rewarded outcomes, banner views, the second network, the `ads` command, settings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/platform/ads_test_support.h"
#include "game/platform/log_capture.h"
#include "game/register_game_components.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ads_automation.h"
#include "platform/ads/local_ads.h"
#include "platform/services.h"

namespace {

using platform::AdFormat;
using platform::RewardedOutcome;

// Joins a real engine with the simulated networks and records each callback as a short text, so
// that a test can compare the whole order of events at once. Time passes only when a test runs
// frames, which makes latencies and ad lengths repeatable.
class LocalAdsTest : public ::testing::Test {
 protected:
  ~LocalAdsTest() override {
    // Views the test body dropped are destroyed at the end of a frame; shutting down with
    // destroys pending would free them twice (Scene::clear does not flush them first).
    engine.frame(0.0f);
    engine.shutdown();
  }

  // Counts unscaled time, which goes on while an ad pauses the game; with game time this loop
  // would never end behind a full-screen ad. The small margin keeps a rounding error from adding
  // one more frame.
  void seconds(double s, float dt = 1.0f / 60.0f) {
    const double until = engine.time().unscaledTime + s - 1e-6;
    while (engine.time().unscaledTime < until) engine.frame(dt);
  }
  platform::LocalMediationSdk& sdk() { return ads.mediation(); }
  platform::AdSimulationSettings& sim() { return ads.network().simulation(); }
  // The key has the 86 characters the SDK expects, and 0.6 s is enough for start-up to finish. A
  // failed ASSERT leaves only this helper, not the test that called it.
  void initSdk() {
    sdk().setSdkKey(std::string(86, 'k'));
    sdk().initializeSdk({});
    seconds(0.6);
    ASSERT_TRUE(sdk().isInitialized());
  }
  // Every report of `format` as a short text, in order.
  void listen(AdFormat format) {
    platform::AdListener l;
    l.onLoaded = [this](const std::string&, const platform::AdInfo& i) {
      reports.push_back("loaded");
      lastInfo = i;
    };
    l.onLoadFailed = [this](const std::string&, const platform::AdError& e) {
      reports.push_back("load_failed:" + std::to_string(e.code));
    };
    l.onDisplayed = [this](const std::string&, const platform::AdInfo&) { reports.push_back("displayed"); };
    l.onDisplayFailed = [this](const std::string&, const platform::AdError& e, const platform::AdInfo&) {
      reports.push_back("display_failed:" + std::to_string(e.code));
    };
    l.onClicked = [this](const std::string&, const platform::AdInfo&) { reports.push_back("clicked"); };
    l.onHidden = [this](const std::string&, const platform::AdInfo&) { reports.push_back("hidden"); };
    l.onRevenuePaid = [this](const std::string&, const platform::AdInfo& i) {
      reports.push_back("paid");
      paid.push_back(i);
    };
    l.onRewardReceived = [this](const std::string&, const platform::AdReward&, const platform::AdInfo& i) {
      reports.push_back("reward");
      rewardShows.push_back(i.showId);
    };
    sdk().setListener(format, std::move(l));
  }
  // Runs just past the 1 s load latency, then forgets the reports so far, so that a test compares
  // only what the show brings. It does not empty rewardShows or paid.
  void loadReady(AdFormat format, const std::string& unit) {
    sdk().load(format, unit);
    seconds(1.05);
    ASSERT_TRUE(sdk().isReady(format, unit));
    reports.clear();
  }
  gr::Node* overlayNode(const std::string& path) { return ads.overlay().node().find(path); }

  // Members are initialised in the order written, and ads needs the engine, so the engine has to
  // come first. The services own the LocalAds; this is only a reference to it.
  gr::Engine engine;
  platform::LocalAds& ads =
      platform::services(engine).setAds(std::make_unique<platform::LocalAds>(engine, gr::test::testAdSettings()));
  std::vector<std::string> reports;
  std::vector<platform::AdInfo> paid;
  std::vector<std::int64_t> rewardShows;
  platform::AdInfo lastInfo;
};

// ---------------------------------------------------------------- loads

TEST_F(LocalAdsTest, ALoadAnswersAfterTheLatencyWithTheImpressionData) {
  initSdk();
  listen(AdFormat::Interstitial);
  sdk().load(AdFormat::Interstitial, "u1");
  // The checks at 0.9 s and 1.1 s lie on either side of the 1 s latency: nothing may be reported
  // or ready before it.
  seconds(0.9);
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(sdk().isReady(AdFormat::Interstitial, "u1"));
  seconds(0.2);
  EXPECT_EQ(reports, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(sdk().isReady(AdFormat::Interstitial, "u1"));
  EXPECT_EQ(lastInfo.adUnitIdentifier, "u1");
  EXPECT_EQ(lastInfo.networkName, "NetA");
  EXPECT_EQ(lastInfo.placement, "interstitial");
  EXPECT_DOUBLE_EQ(lastInfo.revenue, 0.012);
  EXPECT_EQ(lastInfo.currency, "USD");
}

TEST_F(LocalAdsTest, LoadOutcomesFollowFillReachabilityAndStartUp) {
  struct Case {
    double fill;
    bool reachable;
    bool started;
    const char* report;
  };
  // Each case differs from the first in one condition, so each code belongs to one cause: 204 for
  // no fill, -1009 for no network and -5601 for a load before the SDK was started.
  for (const Case& c : {Case{1.0, true, true, "loaded"}, Case{0.0, true, true, "load_failed:204"},
                        Case{1.0, false, true, "load_failed:-1009"}, Case{1.0, true, false, "load_failed:-5601"}}) {
    // A new engine for each case, since a started SDK would spoil the case that needs one not yet
    // started. The fixture's own engine is not used here.
    gr::Engine e;
    platform::LocalAds local(e, gr::test::testAdSettings());
    local.network().simulation().fill = c.fill;
    local.network().simulation().reachable = c.reachable;
    std::vector<std::string> got;
    platform::AdListener l;
    l.onLoaded = [&](const std::string&, const platform::AdInfo&) { got.push_back("loaded"); };
    l.onLoadFailed = [&](const std::string&, const platform::AdError& err) {
      got.push_back("load_failed:" + std::to_string(err.code));
    };
    local.mediation().setListener(AdFormat::Rewarded, l);
    if (c.started) local.mediation().initializeSdk({});
    // 36 frames are 0.6 s for start-up, and the 90 after the load are 1.5 s, well past the
    // latency. The start-up frames run in the case without a start too, so the timing is the same.
    for (int i = 0; i < 36; ++i) e.frame(1.0f / 60.0f);
    local.mediation().load(AdFormat::Rewarded, "r1");
    for (int i = 0; i < 90; ++i) e.frame(1.0f / 60.0f);
    EXPECT_EQ(got, std::vector<std::string>{c.report}) << "fill " << c.fill << " reachable " << c.reachable;
    e.shutdown();
  }
}

TEST_F(LocalAdsTest, ALoadWhileOneIsInFlightIsIgnored) {
  initSdk();
  listen(AdFormat::Interstitial);
  sdk().load(AdFormat::Interstitial, "u1");
  seconds(0.5);
  // The second call comes halfway through the first load. It must neither count as a request nor
  // bring a second report, so after 1.5 s there is one of each.
  sdk().load(AdFormat::Interstitial, "u1");
  seconds(1.0);
  EXPECT_EQ(sdk().loadRequests(AdFormat::Interstitial, "u1"), 1);
  EXPECT_EQ(reports, std::vector<std::string>{"loaded"});
}

TEST_F(LocalAdsTest, AFillRateBetweenZeroAndOneFillsAboutThatShare) {
  initSdk();
  // 400 loads at 0.3 should fill about 120. The bounds of 80 and 160 lie more than four standard
  // deviations (about 9.2) away, so they allow for chance but still catch a rate that is ignored.
  sim().fill = 0.3;
  sim().loadDelay = 0.0;
  int filled = 0;
  platform::AdListener l;
  l.onLoaded = [&](const std::string&, const platform::AdInfo&) { ++filled; };
  sdk().setListener(AdFormat::Interstitial, l);
  for (int i = 0; i < 400; ++i) {
    // A unit of its own for each load, because a repeated load of one unit could be ignored while
    // the first is in flight.
    sdk().load(AdFormat::Interstitial, "u" + std::to_string(i));
    engine.frame(1.0f / 60.0f);
  }
  seconds(0.1);
  EXPECT_GT(filled, 80);
  EXPECT_LT(filled, 160);
}

// ---------------------------------------------------------------- full-screen ads

TEST_F(LocalAdsTest, AFullScreenAdStopsGameTimeWithoutTouchingTimeScale) {
  initSdk();
  listen(AdFormat::Interstitial);
  loadReady(AdFormat::Interstitial, "u1");
  // A scale other than 1 shows that the ad pauses the engine itself: had it set the scale to 0 and
  // later back to 1, the checks for 0.5 would fail.
  engine.time().timeScale = 0.5f;
  sdk().show(AdFormat::Interstitial, "u1");
  seconds(0.1);
  ASSERT_TRUE(ads.overlay().fullScreenShowing());
  EXPECT_TRUE(engine.paused());
  const double gameTime = engine.time().time;
  seconds(4.0);
  EXPECT_DOUBLE_EQ(engine.time().time, gameTime) << "game time stands still behind the ad";
  EXPECT_EQ(engine.time().timeScale, 0.5f);
  // This reaches 5.1 s, where the video is over but its end card still covers the screen. By 6.1 s
  // the ad has closed itself and given up its pause.
  seconds(1.0);
  EXPECT_TRUE(ads.overlay().fullScreenShowing()) << "the end card";
  seconds(1.0);
  EXPECT_FALSE(ads.overlay().fullScreenShowing()) << "a finished ad closes by itself";
  EXPECT_FALSE(engine.paused());
  EXPECT_EQ(engine.time().timeScale, 0.5f);
  seconds(0.5);
  EXPECT_GT(engine.time().time, gameTime);
  EXPECT_EQ(reports, (std::vector<std::string>{"displayed", "paid", "hidden"}));
  EXPECT_FALSE(sdk().isReady(AdFormat::Interstitial, "u1")) << "a show consumes the loaded ad";
}

TEST_F(LocalAdsTest, APauseSetBeforeTheAdIsKeptAfterIt) {
  initSdk();
  loadReady(AdFormat::Interstitial, "u1");
  // The ad must put back the pause state it found and not simply clear it, or closing an ad would
  // resume a game that something else had paused.
  engine.setPaused(true);
  sdk().show(AdFormat::Interstitial, "u1");
  seconds(7.0);
  EXPECT_FALSE(ads.overlay().fullScreenShowing());
  EXPECT_TRUE(engine.paused());
}

TEST_F(LocalAdsTest, TheRewardedOutcomeDecidesWhatTheNetworkReports) {
  // Payment belongs to the display and the reward to the end of the video, so closing early still
  // pays but grants nothing. A failed display reports its error alone: nothing was shown, so
  // nothing is paid or hidden.
  struct Case {
    RewardedOutcome outcome;
    std::vector<std::string> reports;
  };
  const std::vector<Case> cases{
      {RewardedOutcome::Watch, {"displayed", "paid", "reward", "hidden"}},
      {RewardedOutcome::WatchTwice, {"displayed", "paid", "reward", "reward", "hidden"}},
      {RewardedOutcome::CloseEarly, {"displayed", "paid", "hidden"}},
      {RewardedOutcome::Fail, {"display_failed:-23"}},
  };
  initSdk();
  listen(AdFormat::Rewarded);
  for (const Case& c : cases) {
    // The show in the previous case used up its ad, so every case loads again, the failing one
    // included. loadReady empties the reports, but the show ids have to be emptied by hand.
    loadReady(AdFormat::Rewarded, "r1");
    rewardShows.clear();
    sim().rewarded = c.outcome;
    sdk().show(AdFormat::Rewarded, "r1");
    seconds(12.0);
    EXPECT_EQ(reports, c.reports) << platform::toString(c.outcome);
    EXPECT_FALSE(ads.overlay().fullScreenShowing());
    EXPECT_FALSE(engine.paused());
    // Both grants of WatchTwice must carry the id of the same show, which is what lets a receiver
    // recognise the second one as a repeat.
    for (std::int64_t id : rewardShows) EXPECT_EQ(id, sdk().lastShowId()) << "every grant names its show";
  }
}

TEST_F(LocalAdsTest, ClosingARewardedVideoBeforeItsEndForfeitsTheReward) {
  sim().autoClose = false;
  initSdk();
  listen(AdFormat::Rewarded);
  loadReady(AdFormat::Rewarded, "r1");
  sdk().show(AdFormat::Rewarded, "r1");
  seconds(4.0);
  // A rewarded video can be closed while it still runs, unlike the interstitial in the test
  // further down. The button is clicked as a player would, not closed through the overlay's own
  // call.
  gr::Node* close = overlayNode("AdFullScreen/AdCloseButton");
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(close->getComponent<gr::Button>()->click());
  seconds(0.1);
  EXPECT_EQ(reports, (std::vector<std::string>{"displayed", "paid", "hidden"}));

  loadReady(AdFormat::Rewarded, "r1");
  sdk().show(AdFormat::Rewarded, "r1");
  seconds(10.1);
  // The reward comes when the video ends, while the ad is still on screen; "hidden" follows only
  // after the close. Code that waits for "hidden" will therefore already have seen the reward.
  EXPECT_EQ(reports, (std::vector<std::string>{"displayed", "paid", "reward"}));
  EXPECT_TRUE(ads.overlay().fullScreenShowing()) << "without auto-close the player closes it";
  EXPECT_TRUE(ads.overlay().pressClose());
  seconds(0.1);
  EXPECT_EQ(reports.back(), "hidden");
}

// The caption under the creative speaks to the player in the chosen language; the network's
// name ("LocalVideo") is for the log only.
TEST_F(LocalAdsTest, TheRewardedVideoCaptionIsThePlayersInTheirLanguage) {
  // The language popup below is built from a prefab, so the game's component types have to be
  // registered before it is instantiated.
  registerGameComponents();
  sim().autoClose = false;
  initSdk();
  const auto caption = [this] {
    gr::Node* n = overlayNode("AdFullScreen/AdCreative/AdNetwork");
    return n ? n->getComponent<gr::Text>()->text : std::string("(none)");
  };
  loadReady(AdFormat::Rewarded, "r1");
  sdk().show(AdFormat::Rewarded, "r1");
  seconds(0.1);
  EXPECT_EQ(caption(), "\u770B\u5B8C\u89C6\u9891\u9886\u53D6\u5956\u52B1")
      << "no language manager: the Chinese";  // 看完视频领取奖励
  ASSERT_TRUE(ads.overlay().pressClose());
  seconds(0.1);

  // The language is stored before the popup is created, so that the popup comes up with it. With 0
  // the caption turns English, and a new ad is loaded because the first show used up the old one.
  engine.prefs().setInt("LAN", 0);
  engine.scene().instantiatePrefab("ui/LanguagePopup", nullptr);
  seconds(0.1);
  loadReady(AdFormat::Rewarded, "r1");
  sdk().show(AdFormat::Rewarded, "r1");
  seconds(0.1);
  EXPECT_EQ(caption(), "Watch to the end for your reward");
  EXPECT_EQ(caption().find("Local"), std::string::npos);
  ASSERT_TRUE(ads.overlay().pressClose());
  seconds(0.1);
}

TEST_F(LocalAdsTest, AnInterstitialClosesOnlyAfterItsEndAndReportsClicks) {
  sim().autoClose = false;
  initSdk();
  listen(AdFormat::Interstitial);
  loadReady(AdFormat::Interstitial, "u1");
  sdk().show(AdFormat::Interstitial, "u1");
  seconds(2.0);
  // The button's node is there from the start but inactive, and pressClose refuses until the ad
  // has ended. Both ways of closing are checked, since each could let the player out early.
  EXPECT_FALSE(overlayNode("AdFullScreen/AdCloseButton")->activeSelf());
  EXPECT_FALSE(ads.overlay().pressClose());
  ASSERT_TRUE(overlayNode("AdFullScreen/AdCreative")->getComponent<gr::Button>()->click());
  // 2.0 + 3.1 s puts the ad at 5.1 s, past its end. The click on the creative was reported on the
  // way but did not close the ad.
  seconds(3.1);
  EXPECT_TRUE(overlayNode("AdFullScreen/AdCloseButton")->activeSelf());
  EXPECT_TRUE(ads.overlay().pressClose());
  seconds(0.1);
  EXPECT_EQ(reports, (std::vector<std::string>{"displayed", "paid", "clicked", "hidden"}));
}

TEST_F(LocalAdsTest, ShowingWithoutALoadedAdFailsToDisplay) {
  initSdk();
  listen(AdFormat::Interstitial);
  sdk().show(AdFormat::Interstitial, "u1");
  seconds(0.1);
  // Having no loaded ad gives -24, a different code from the -23 of a display that was made to
  // fail, so a listener can tell the two apart.
  EXPECT_EQ(reports, std::vector<std::string>{"display_failed:-24"});
  EXPECT_FALSE(ads.overlay().fullScreenShowing());
}

TEST_F(LocalAdsTest, TheCreativeCarriesTheAdLabelTitleAndCountdown) {
  initSdk();
  loadReady(AdFormat::Rewarded, "r1");
  sdk().show(AdFormat::Rewarded, "r1");
  seconds(2.5);
  auto text = [this](const std::string& path) {
    gr::Node* n = overlayNode(path);
    return n && n->getComponent<gr::Text>() ? n->getComponent<gr::Text>()->text : std::string("<none>");
  };
  EXPECT_EQ(text("AdFullScreen/AdLabel/Text"), "广告");
  EXPECT_EQ(text("AdFullScreen/AdCreative/AdTitle"), "健身房大亨");
  EXPECT_EQ(text("AdFullScreen/AdCountdown"), "8 秒后获得奖励");
  auto* canvas = ads.overlay().node().getComponent<gr::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortOrder, platform::AdOverlay::kSortOrder);
}

TEST(AdOverlayTest, TheOverlayOfTheServiceObjectsIsUsedWhenThereIsOne) {
  // The component type has to be known to the registry before the JSON below names it. This test
  // has no fixture, so it registers the type and shuts the engine down itself.
  gr::ComponentRegistry::instance().add<platform::AdOverlay>("AdOverlay");
  gr::Engine engine;
  gr::Node* services =
      engine.scene().instantiate(nlohmann::json::parse(R"({"name": "Services", "persistent": true, "children": [
        {"name": "AdsOverlay", "components": [{"type": "Canvas", "sortOrder": 1000}, {"type": "AdOverlay"}]}]})"),
                                 nullptr, "test");
  ASSERT_NE(services, nullptr);
  platform::LocalAds ads(engine, gr::test::testAdSettings());
  // LocalAds must take over the overlay that the service objects already hold. A second one would
  // add another root to the scene, which the count below would catch.
  EXPECT_EQ(&ads.overlay().node(), services->find("AdsOverlay"));
  EXPECT_EQ(engine.scene().roots().size(), 1u) << "no second overlay";
  engine.shutdown();
}

// ---------------------------------------------------------------- banner views

TEST_F(LocalAdsTest, ABannerViewLoadsShowsPaysOncePerCreativeAndRefreshes) {
  initSdk();
  listen(AdFormat::Banner);
  sdk().createView(AdFormat::Banner, "b1", platform::BannerPosition::BottomCenter);
  // Asking to show an empty view is remembered: the banner appears by itself when its first load
  // arrives, with no second call.
  sdk().showView(AdFormat::Banner, "b1");
  EXPECT_FALSE(sdk().viewOnScreen(AdFormat::Banner, "b1")) << "nothing to show before the first load";
  seconds(1.1);
  EXPECT_TRUE(sdk().viewOnScreen(AdFormat::Banner, "b1"));
  gr::Node* view = overlayNode("MediationBanner");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->activeSelf());
  EXPECT_EQ(view->rect->anchorMin, glm::vec2(0.5f, 0.0f)) << "bottom centre";
  sdk().hideView(AdFormat::Banner, "b1");
  EXPECT_FALSE(view->activeSelf());
  // Hiding and showing again brings back the same creative, so there is no new impression. Only
  // the refresh within the next 31 s loads another one, and that one pays again.
  sdk().showView(AdFormat::Banner, "b1");
  EXPECT_EQ(reports, (std::vector<std::string>{"loaded", "paid"})) << "one impression per creative";
  seconds(31.0);
  EXPECT_EQ(reports, (std::vector<std::string>{"loaded", "paid", "loaded", "paid"})) << "auto-refresh";
  sdk().stopViewAutoRefresh(AdFormat::Banner, "b1");
  // The same 31 s that brought a refresh before now bring nothing, so the count stays at 4.
  seconds(31.0);
  EXPECT_EQ(reports.size(), 4u);
  // The view is forgotten at once, but its node leaves the overlay only as frames run, hence the
  // short wait before looking for it.
  sdk().destroyView(AdFormat::Banner, "b1");
  EXPECT_FALSE(sdk().hasView(AdFormat::Banner, "b1"));
  seconds(0.1);
  EXPECT_EQ(overlayNode("MediationBanner"), nullptr);
}

TEST_F(LocalAdsTest, AClickOnAShownBannerIsReported) {
  initSdk();
  listen(AdFormat::MRec);
  sdk().createView(AdFormat::MRec, "m1", platform::BannerPosition::BottomCenter);
  sdk().showView(AdFormat::MRec, "m1");
  seconds(1.1);
  ASSERT_TRUE(overlayNode("MediationMrec")->getComponent<gr::Button>()->click());
  seconds(0.1);
  EXPECT_EQ(reports, (std::vector<std::string>{"loaded", "paid", "clicked"}));
}

// ---------------------------------------------------------------- the second network

class SecondNetworkTest : public LocalAdsTest {
 protected:
  // The second network has a start-up of its own, so these tests do not need initSdk. Its loads
  // and ads still follow the shared simulation settings.
  void start() {
    ads.second().initialize({});
    seconds(0.6);
    ASSERT_TRUE(ads.second().initialized());
  }
  // For a banner, "opened" and "closed" stand for expanding and collapsing. The value is in
  // millionths, so "paid:500 USD" is 0.0005 dollars.
  void listenBanner(platform::SecondBannerView& v) {
    v.onBannerAdLoaded = [this] { reports.push_back("loaded"); };
    v.onBannerAdLoadFailed = [this](const std::string& m) { reports.push_back("failed:" + m); };
    v.onAdImpressionRecorded = [this] { reports.push_back("impression"); };
    v.onAdClicked = [this] { reports.push_back("clicked"); };
    v.onAdFullScreenContentOpened = [this] { reports.push_back("opened"); };
    v.onAdFullScreenContentClosed = [this] { reports.push_back("closed"); };
    v.onAdPaid = [this](const platform::AdValue& value) {
      reports.push_back("paid:" + std::to_string(value.valueMicros) + " " + value.currencyCode);
    };
  }
};

TEST_F(SecondNetworkTest, ACollapsibleBannerAppearsExpandedAndCollapsesOnItsButton) {
  // With auto-close off the banner stays expanded until its button is pressed, so the collapse
  // below can come only from the click.
  sim().autoClose = false;
  start();
  auto view =
      ads.second().createBannerView("c1", platform::SecondBannerSize::Standard, platform::BannerPosition::BottomCenter);
  listenBanner(*view);
  platform::SecondAdRequest request;
  request.extras["collapsible"] = "bottom";
  view->loadAd(request);
  seconds(1.1);
  EXPECT_EQ(reports, (std::vector<std::string>{"loaded", "impression", "paid:500 USD", "opened"}));
  EXPECT_TRUE(view->isExpanded());
  gr::Node* node = overlayNode("SecondCollapsibleBanner");
  ASSERT_NE(node, nullptr);
  // Expanded, the banner is 560 high; collapsed, it is 112, a fifth of that. The click takes
  // effect at once, so no frame is needed before the checks.
  EXPECT_FLOAT_EQ(node->rect->sizeDelta.y, 560.0f);
  ASSERT_TRUE(node->find("AdCollapseButton")->getComponent<gr::Button>()->click());
  EXPECT_FALSE(view->isExpanded());
  EXPECT_EQ(reports.back(), "closed");
  EXPECT_FLOAT_EQ(node->rect->sizeDelta.y, 112.0f);
}

TEST_F(SecondNetworkTest, AnExpandedBannerCollapsesByItselfWhenAdsCloseThemselves) {
  start();
  auto view =
      ads.second().createBannerView("c1", platform::SecondBannerSize::Standard, platform::BannerPosition::BottomCenter);
  listenBanner(*view);
  platform::SecondAdRequest request;
  request.extras["collapsible"] = "bottom";
  view->loadAd(request);
  seconds(1.1);
  EXPECT_TRUE(view->isExpanded());
  // Auto-close is left on here, so the expanded banner must fold up within these 8 s without a
  // click and report it just as the button does.
  seconds(8.0);
  EXPECT_FALSE(view->isExpanded());
  EXPECT_EQ(reports.back(), "closed");
}

TEST_F(SecondNetworkTest, AnAdaptiveBannerSpansTheWidthAndNeverExpands) {
  start();
  auto view = ads.second().createBannerView("a1", platform::SecondBannerSize::AdaptiveFullWidth,
                                            platform::BannerPosition::BottomCenter);
  listenBanner(*view);
  // An empty request carries no "collapsible" entry, so the reports end with the payment and no
  // "opened" follows. The cast below reaches expand() to show that even a direct call is refused.
  view->loadAd({});
  seconds(1.1);
  EXPECT_EQ(reports, (std::vector<std::string>{"loaded", "impression", "paid:500 USD"}));
  gr::Node* node = overlayNode("SecondBanner");
  ASSERT_NE(node, nullptr);
  // Anchors at 0 and 1 tie the banner to both sides of the screen, so it follows the width instead
  // of keeping a fixed size.
  EXPECT_EQ(node->rect->anchorMin.x, 0.0f);
  EXPECT_EQ(node->rect->anchorMax.x, 1.0f);
  EXPECT_FALSE(std::static_pointer_cast<platform::LocalSecondBannerView>(view)->expand());
}

TEST_F(SecondNetworkTest, ADestroyedViewReportsNothing) {
  start();
  auto view =
      ads.second().createBannerView("a1", platform::SecondBannerSize::Standard, platform::BannerPosition::BottomCenter);
  listenBanner(*view);
  view->loadAd({});
  // Half of the 1 s latency: the load is still in flight when the view is destroyed, and its
  // answer must then reach no callback and create no node.
  seconds(0.5);
  view->destroy();
  seconds(1.0);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(overlayNode("SecondBanner"), nullptr);
}

TEST_F(SecondNetworkTest, AnAppOpenAdShowsOnceFullScreen) {
  start();
  std::shared_ptr<platform::SecondAppOpenAd> ad;
  // The start value differs from the empty text of a success, so the check below also shows that
  // the callback really ran.
  std::string error = "<none>";
  ads.second().loadAppOpenAd("o1", platform::ScreenOrientation::Portrait, {},
                             [&](std::shared_ptr<platform::SecondAppOpenAd> a, const std::string& e) {
                               ad = std::move(a);
                               error = e;
                             });
  seconds(1.1);
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(ad->canShowAd());
  // The callbacks belong to the ad object and not to the network, so they can be set only after
  // the load has delivered it, and must be set before show() to catch the opening.
  ad->onAdFullScreenContentOpened = [this] { reports.push_back("opened"); };
  ad->onAdFullScreenContentClosed = [this] { reports.push_back("closed"); };
  ad->onAdFullScreenContentFailed = [this](const std::string& m) { reports.push_back("failed:" + m); };
  ad->onAdPaid = [this](const platform::AdValue& v) { reports.push_back("paid:" + std::to_string(v.valueMicros)); };
  ad->show();
  EXPECT_TRUE(ads.overlay().fullScreenShowing());
  EXPECT_EQ(ads.overlay().fullScreenFormat(), AdFormat::AppOpen);
  seconds(4.1);
  EXPECT_FALSE(ads.overlay().fullScreenShowing());
  EXPECT_FALSE(ad->canShowAd());
  // An ad object serves a single show. The second call opens nothing and is answered through the
  // failure callback. The 7000 in the payment are millionths, or 0.007 dollars.
  ad->show();
  seconds(0.1);
  EXPECT_EQ(reports,
            (std::vector<std::string>{"opened", "paid:7000", "closed", "failed:The ad has already been shown."}));
}

TEST_F(SecondNetworkTest, NoFillGivesNoAppOpenAd) {
  start();
  sim().fill = 0.0;
  bool answered = false;
  ads.second().loadAppOpenAd("o1", platform::ScreenOrientation::Portrait, {},
                             [&](std::shared_ptr<platform::SecondAppOpenAd> a, const std::string& e) {
                               // The flag matters because the two checks sit inside the callback:
                               // if it were never called they would not run, and the test would
                               // pass without having tested anything.
                               answered = true;
                               EXPECT_EQ(a, nullptr);
                               EXPECT_EQ(e, "No fill.");
                             });
  seconds(1.1);
  EXPECT_TRUE(answered);
}

// ---------------------------------------------------------------- the `ads` command

class AdsCommandTest : public LocalAdsTest {
 protected:
  // Returns the command's error text, empty on success, and hands out the answer object if the
  // caller wants it. It calls the handler directly, so no frame passes unless the test runs one.
  std::string run(const std::string& json, nlohmann::ordered_json* out = nullptr) {
    nlohmann::ordered_json answer = nlohmann::ordered_json::object();
    const std::string error = platform::handleAdsCommand(engine, nlohmann::ordered_json::parse(json), answer);
    if (out) *out = answer;
    return error;
  }
};

TEST_F(AdsCommandTest, SetsTheKnobsAndAnswersWithThem) {
  nlohmann::ordered_json answer;
  ASSERT_EQ(run(R"({"cmd":"ads","fill":0.25,"load_delay":2,"duration":7,"rewarded":"watch_twice"})", &answer), "");
  EXPECT_DOUBLE_EQ(sim().fill, 0.25);
  EXPECT_DOUBLE_EQ(sim().loadDelay, 2.0);
  // The one "duration" field sets the length of all three full-screen formats, so 7 must show up
  // in each of them.
  EXPECT_DOUBLE_EQ(sim().rewardedDuration, 7.0);
  EXPECT_DOUBLE_EQ(sim().interstitialDuration, 7.0);
  EXPECT_DOUBLE_EQ(sim().appOpenDuration, 7.0);
  EXPECT_EQ(sim().rewarded, RewardedOutcome::WatchTwice);
  EXPECT_EQ(answer["fill"], 0.25);
  EXPECT_EQ(answer["rewarded"], "watch_twice");
  EXPECT_TRUE(answer["showing"].is_null());
}

TEST_F(AdsCommandTest, ABadFieldIsRefusedAndChangesNothing) {
  // Every command but the first pairs a valid load_delay of 3 with something wrong, and the first
  // does so too with a fill above 1. The delay staying at 1 shows that the whole command is
  // checked before any part is applied. Closing and collapsing are errors here because no ad is on
  // screen, and "reachable" must be a boolean, not 1.
  for (const char* bad :
       {R"({"cmd":"ads","fill":1.5,"load_delay":3})", R"({"cmd":"ads","load_delay":3,"rewarded":"skip"})",
        R"({"cmd":"ads","load_delay":3,"duration":-1})", R"({"cmd":"ads","load_delay":3,"close":true})",
        R"({"cmd":"ads","load_delay":3,"banner":"collapse"})", R"({"cmd":"ads","load_delay":3,"reachable":1})"}) {
    EXPECT_NE(run(bad), "") << bad;
    EXPECT_DOUBLE_EQ(sim().loadDelay, 1.0) << bad;
    EXPECT_DOUBLE_EQ(sim().fill, 1.0) << bad;
  }
}

TEST_F(AdsCommandTest, ClosesAndReportsTheAdOnScreen) {
  initSdk();
  listen(AdFormat::Rewarded);
  loadReady(AdFormat::Rewarded, "r1");
  sdk().show(AdFormat::Rewarded, "r1");
  seconds(1.0);
  nlohmann::ordered_json answer;
  // A command without fields changes nothing and just reports the state, which makes it a way to
  // ask what is on screen.
  ASSERT_EQ(run(R"({"cmd":"ads"})", &answer), "");
  EXPECT_EQ(answer["showing"]["format"], "REWARDED");
  // The close comes about 1 s into the video, so it counts as closing early: the show is paid but
  // there is no reward.
  ASSERT_EQ(run(R"({"cmd":"ads","close":true})"), "");
  seconds(0.1);
  EXPECT_EQ(reports, (std::vector<std::string>{"displayed", "paid", "hidden"}));
}

TEST_F(AdsCommandTest, ForegroundReachesTheSdkListener) {
  int foregrounds = 0;
  sdk().setApplicationForegroundListener([&] { ++foregrounds; });
  ASSERT_EQ(run(R"({"cmd":"ads","foreground":true})"), "");
  // The listener is checked after a few frames, not straight after the command, so the test does
  // not depend on the notice arriving within the call.
  seconds(0.1);
  EXPECT_EQ(foregrounds, 1);
}

// ---------------------------------------------------------------- settings

TEST(AdSettingsTest, TheShippedFileIsCompleteAndWellFormed) {
  gr::test::LogCapture log;
  gr::Engine engine;
  platform::AdSettings s;
  ASSERT_TRUE(platform::loadAdSettings(engine.contentPath(platform::AdSettings::kContentPath), s));
  // A field that is wrong or malformed is logged and the load still succeeds, so the return value
  // alone would not reveal it. The log must stay below warning level as well.
  for (const auto& line : log.lines()) EXPECT_LT(line.level, gr::log::Level::Warning) << line.text;
  EXPECT_EQ(s.mediation.sdkKey.size(), 86u);
  for (const std::string& unit :
       {s.mediation.bannerUnit, s.mediation.mrecUnit, s.mediation.interstitialUnit, s.mediation.rewardedUnit})
    EXPECT_EQ(unit.size(), 16u) << unit;
  EXPECT_EQ(s.mediation.bannerUnit, s.mediation.mrecUnit) << "banner and MREC share one unit";
  EXPECT_FALSE(s.mediation.appOpenUnits.empty());
  EXPECT_FALSE(s.secondNetwork.testCollapsibleBannerUnit.empty());
  EXPECT_FALSE(s.secondNetwork.testAppOpenUnit.empty());
  EXPECT_FALSE(s.simulation.creatives.empty());
}

TEST(AdSettingsTest, AWrongFieldKeepsItsDefaultAndTheRestApplies) {
  gr::test::LogCapture log;
  platform::AdSettings s;
  // Parsing succeeds although several fields are bad: each is judged by itself. The text "high"
  // leaves fill at 1.0 and "sometimes" leaves the outcome at Watch, while the load delay of 3 and
  // the nested revenue of 0.5 beside them are taken over.
  ASSERT_TRUE(platform::parseAdSettings(
      R"({"mediation": {"sdk_key": "short", "interstitial_unit": "not-hex-at-all!", "rewarded_unit": "0123456789abcdef"},
          "simulation": {"fill": "high", "load_delay": 3, "rewarded": "sometimes", "revenue": {"rewarded": 0.5}}})",
      "test.json", s));
  EXPECT_DOUBLE_EQ(s.simulation.fill, 1.0);
  EXPECT_DOUBLE_EQ(s.simulation.loadDelay, 3.0);
  EXPECT_EQ(s.simulation.rewarded, RewardedOutcome::Watch);
  EXPECT_DOUBLE_EQ(s.simulation.rewardedRevenue, 0.5);
  EXPECT_EQ(s.mediation.rewardedUnit, "0123456789abcdef");
  EXPECT_TRUE(log.has("Failed to read 'test.json': field 'simulation.fill' must be a number"));
  EXPECT_TRUE(log.has("field 'simulation.rewarded' must be watch, watch_twice, close_early or fail"));
  // Key and unit problems are logged with the length found, here 5 characters for "short" and 15
  // for the interstitial unit, while the well-formed rewarded unit is accepted.
  EXPECT_TRUE(log.has("field 'mediation.sdk_key' has 5 characters, the SDK expects 86"));
  EXPECT_TRUE(log.has("'mediation.interstitial_unit' (15 characters) is not 16 hexadecimal digits"));
}

TEST(AdSettingsTest, AMalformedOrMissingFileLeavesTheDefaults) {
  gr::test::LogCapture log;
  platform::AdSettings s;
  // Text that is not valid JSON and a file that does not exist both return false, unlike a single
  // bad field, and must leave the settings object as it was. The two share one object, so the
  // checks below cover both.
  EXPECT_FALSE(platform::parseAdSettings("{\"mediation\": ", "broken.json", s));
  EXPECT_FALSE(platform::loadAdSettings("/nonexistent/settings.json", s));
  EXPECT_TRUE(s.mediation.sdkKey.empty());
  EXPECT_DOUBLE_EQ(s.simulation.fill, 1.0);
  EXPECT_TRUE(log.has("Failed to read 'broken.json'"));
  EXPECT_TRUE(log.has("Failed to read '/nonexistent/settings.json': no such file"));
}

}  // namespace
