// The audio icon ad: its start once both remote keys are in, its capping, its wait for
// full-screen ads, its place on screen and its settings (whose identifiers are never logged).
#include "game/services/AudioAds.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "game/platform/log_capture.h"
#include "game/services/ad_services_fixture.h"
#include "platform/audioads/icon_ad_view.h"
#include "platform/audioads/local_audio_ads.h"

namespace {

using Ultility::common;

// Each of these three passes exactly one of the shape checks in IdentifierShapes, so the tests can
// tell a swapped identifier from a valid one.
constexpr const char* kKey = "3f2a9c1e-7b4d-4e8a-9c21-5d6f8a0b1e73";
constexpr const char* kPlacement = "482913657";
constexpr const char* kPublisher = "gR7kP2mXq9TzL4vNb8WcYd";

// Flattens the whole capture into one string, so a single find can show that a field was named
// somewhere or that a value was logged nowhere.
std::string joined(const gr::test::LogCapture& logs) {
  std::string all;
  for (const std::string& line : logs.matching("")) all += line + "\n";
  return all;
}

// Short, fixed delays the tests count on: one second of frames outlasts the 0.5 s start, and the
// 0.5 s that showIcon waits outlasts the 0.2 s request.
platform::AudioAdSettings iconSettings() {
  platform::AudioAdSettings s;
  s.simulation.initDelay = 0.5;
  s.simulation.requestDelay = 0.2;
  s.simulation.iconSeconds = 15.0;
  return s;
}

// Drives AudioAds through the game's own services, with the local ad SDKs behind them and time
// advanced by hand. Time spent inside the helpers counts too, so every showIcon call adds 0.5 s to
// a running capping.
class AudioAdsTest : public gr::test::AdServicesTest {
 protected:
  // AudioAds::Instant is read only after createServices. The identifiers are set here because they
  // must be in place before a test lets the SDK start; a failed assertion here keeps the test body
  // from running.
  void SetUp() override {
    createServices();
    icon = AudioAds::Instant;
    ASSERT_NE(icon, nullptr);
    icon->ids = {kKey, kPlacement, kPublisher};
  }
  // Both remote keys have been heard: the SDK starts and the capping timer runs.
  void bothKeys() {
    // The same call stands for either key; what matters is that it comes twice. After a single
    // call the SDK has not started and the capping does not count.
    policy->checkCappingAudioAds();
    policy->checkCappingAudioAds();
  }
  // Asks for an icon and gives the request time to be answered.
  bool showIcon() {
    // Compares the count before and after instead of testing for a non-zero total, so the helper
    // also works for a second icon in the same test.
    const int before = icon->iconsShown();
    icon->ShowIconAd();
    seconds(0.5);
    return icon->iconsShown() > before;
  }
  // Looked up afresh on each call, because the node goes away once the icon is touched; the result
  // is null when no icon is on screen.
  gr::Node* iconNode() { return engine.scene().findByName(platform::IconAdView::kIconName); }

  // This initializer runs while the fixture is constructed, before SetUp, so the local ads are
  // already registered when createServices runs. The services own the object; the fixture keeps
  // only a reference for changing the simulation and counting starts.
  platform::LocalAudioAds& audio =
      services.setAudioAds(std::make_unique<platform::LocalAudioAds>(engine, iconSettings()));
  AudioAds* icon = nullptr;
};

TEST_F(AudioAdsTest, NoIconBeforeBothRemoteKeysThenNotBeforeTheCapping) {
  common::Audio_Ad_capping = 60;
  policy->checkCappingAudioAds();
  seconds(100.0);
  EXPECT_FALSE(showIcon()) << "one key is not enough";
  EXPECT_EQ(audio.iconSdk().starts(), 0);
  EXPECT_FALSE(icon->startCountCapping);

  // The capping counts from this second key, not from the end of the SDK start: 1 + 57 s, plus the
  // 0.5 s inside showIcon, gives 58.5 s, and 2 s more passes the 60.
  policy->checkCappingAudioAds();
  seconds(1.0);
  EXPECT_TRUE(icon->initialized());
  EXPECT_TRUE(log.has("Initialization Complete"));
  seconds(57.0);
  EXPECT_FALSE(showIcon()) << "58.5 s into the capping";
  seconds(2.0);
  ASSERT_TRUE(showIcon()) << "60.5 s into the capping";
  EXPECT_TRUE(log.has("Ad Shown"));
  EXPECT_FALSE(icon->canShowAudioAds);
  EXPECT_LT(icon->countAudio, 0.5f) << "a shown icon restarts the capping";

  // The capping now counts from the first icon. About 20 s in, that icon's 15 s are over, so the
  // refusal comes from the capping; another 40.5 s brings the count past 60 again.
  seconds(20.0);
  EXPECT_FALSE(showIcon());
  seconds(40.5);
  EXPECT_TRUE(showIcon());
  EXPECT_EQ(audio.iconSdk().starts(), 1) << "later keys never start the SDK again";
}

TEST_F(AudioAdsTest, IconAdsSwitchedOffNeverStart) {
  common::Audio_Ad_on_off = false;
  bothKeys();
  seconds(100.0);
  EXPECT_EQ(audio.iconSdk().starts(), 0);
  // Forcing the flag on rules out the capping as the reason for the refusal that follows.
  icon->canShowAudioAds = true;
  EXPECT_FALSE(showIcon());
}

TEST_F(AudioAdsTest, IconSitsTopRightAt80PixelsAndATouchRewards) {
  common::Audio_Ad_capping = 1;
  bothKeys();
  // 1.5 s covers both waits at once, the 0.5 s SDK start and the 1 s capping, since they run side
  // by side.
  seconds(1.5);
  ASSERT_TRUE(showIcon());
  gr::Node* node = iconNode();
  ASSERT_NE(node, nullptr);
  const gr::RectTransform& r = node->rectTransform();
  // Anchor and pivot both sit on the top right corner, so the negative offset moves the icon 10
  // units inwards on each axis.
  EXPECT_EQ(r.anchorMin, glm::vec2(1.0f, 1.0f));
  EXPECT_EQ(r.pivot, glm::vec2(1.0f, 1.0f));
  EXPECT_EQ(r.anchoredPosition, glm::vec2(-10.0f, -10.0f));
  EXPECT_EQ(r.sizeDelta, glm::vec2(80.0f, 80.0f));

  ASSERT_TRUE(node->getComponent<gr::Button>()->click());
  frames(2);
  EXPECT_TRUE(log.has("Reward Granted"));
  EXPECT_EQ(iconNode(), nullptr) << "a touched icon leaves the screen";
}

TEST_F(AudioAdsTest, TheIconWaitsForAFullScreenAdToClose) {
  common::Audio_Ad_capping = 1;
  bothKeys();
  seconds(1.5);
  // Set by hand in place of a real full-screen ad. The request made under it is held, not refused:
  // after the flag drops, the icon appears without another ShowIconAd call.
  manager->isShowingAd = true;
  EXPECT_FALSE(showIcon());
  seconds(5.0);
  EXPECT_EQ(icon->iconsShown(), 0);
  manager->isShowingAd = false;
  seconds(0.5);
  EXPECT_EQ(icon->iconsShown(), 1);
}

TEST_F(AudioAdsTest, ShowFailuresAreLoggedAndKeepTheIconAllowed) {
  common::Audio_Ad_capping = 1;
  // The simulation can be changed after construction; a fill of 0 makes the request fail although
  // the SDK has started and the capping has passed.
  audio.simulation().iconFill = 0.0;
  bothKeys();
  seconds(1.5);
  EXPECT_FALSE(showIcon());
  EXPECT_TRUE(log.has("Ad Show Failed: no fill"));
  EXPECT_TRUE(icon->canShowAudioAds);
}

// Calls InitializeSdk directly, bypassing the remote keys. The cases share one log, so each needs
// its own reason text, or an earlier case could satisfy a later check.
TEST_F(AudioAdsTest, StartFailuresAreLoggedWithTheReasonAndNeverTheIdentifiers) {
  struct Case {
    const char* name;
    std::string key;
    bool sdkFails;
    const char* reason;
  };
  const Case cases[] = {
      {"no key", "", false, "Initialization Failed: no application key"},
      {"malformed key", "not-a-key", false, "Initialization Failed: the application key is not valid"},
      {"sdk refuses", kKey, true, "Initialization Failed: the SDK refused to start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    icon->ids.applicationKey = c.key;
    audio.simulation().initFails = c.sdkFails;
    icon->InitializeSdk();
    // Even a key that is bound to fail leaves the start in progress at first; the failure is
    // reported only once time advances.
    EXPECT_TRUE(icon->isInitializationInProgress);
    icon->InitializeSdk();  // a second call while starting does nothing
    seconds(1.0);
    EXPECT_TRUE(log.has(c.reason));
    EXPECT_FALSE(icon->isInitializationInProgress) << "a later call may try again";
    EXPECT_FALSE(icon->initialized());
  }
  // Three cases with two calls each give 3 starts, not 6: failed starts are counted, while the
  // repeated call made during a start is not.
  EXPECT_EQ(audio.iconSdk().starts(), 3);
  // A successful start follows the failures so that the identifier check also covers what is
  // logged on success.
  audio.simulation().initFails = false;
  icon->ids.applicationKey = kKey;
  icon->InitializeSdk();
  seconds(1.0);
  ASSERT_TRUE(icon->initialized());
  for (const char* secret : {kKey, kPlacement, kPublisher}) EXPECT_FALSE(log.has(secret)) << "logged an identifier";
}

TEST_F(AudioAdsTest, ShippedSettingsHoldIdentifiersInTheSdksShapes) {
  platform::AudioAdSettings s;
  ASSERT_TRUE(platform::loadAudioAdSettings(engine.contentPath("ads/settings.json"), s));
  EXPECT_TRUE(platform::looksLikeIconApplicationKey(s.icon.applicationKey));
  EXPECT_TRUE(platform::looksLikeIconPlacementId(s.icon.placementId));
  EXPECT_TRUE(platform::looksLikeIconPublisherUserId(s.icon.publisherUserId));
  // Field warnings carry the full path beginning with audio_ads, as the bad-fields test shows, so
  // the absence of that prefix means no field was complained about.
  EXPECT_FALSE(log.has("audio_ads")) << "no warning about the shipped file";
}

// ---------------------------------------------------------------- settings

TEST(AudioAdSettingsTest, IdentifierShapes) {
  struct Case {
    std::string text;
    bool key, placement, publisher;
  };
  // The near misses mostly break one rule at a time. The key with a missing dash gains a final x
  // to stay 36 characters long, and 48291365a keeps nine characters, so length alone cannot reject
  // them.
  const Case cases[] = {
      {kKey, true, false, false},
      {"3F2A9C1E-7B4D-4E8A-9C21-5D6F8A0B1E73", true, false, false},
      {"3f2a9c1e-7b4d-4e8a-9c21-5d6f8a0b1e7", false, false, false},    // one digit short
      {"3f2a9c1e-7b4d-4e8a-9c21-5d6f8a0b1e73-", false, false, false},  // trailing dash
      {"3f2a9c1e7b4d-4e8a-9c21-5d6f8a0b1e73x", false, false, false},   // a dash missing
      {"3g2a9c1e-7b4d-4e8a-9c21-5d6f8a0b1e73", false, false, false},   // not hexadecimal
      {kPlacement, false, true, false},
      {"48291365", false, false, false},
      {"48291365a", false, false, false},
      {kPublisher, false, false, true},
      {"gR7kP2mXq9TzL4vNb8WcY_", false, false, false},
      {"", false, false, false},
  };
  for (const Case& c : cases) {
    // Every text goes through all three checks, which also proves that no valid identifier passes
    // as one of the other kinds.
    EXPECT_EQ(platform::looksLikeIconApplicationKey(c.text), c.key) << c.text;
    EXPECT_EQ(platform::looksLikeIconPlacementId(c.text), c.placement) << c.text;
    EXPECT_EQ(platform::looksLikeIconPublisherUserId(c.text), c.publisher) << c.text;
  }
}

TEST(AudioAdSettingsTest, BadFieldsKeepTheirDefaultsAndWarningsNameTheFieldButNotTheValue) {
  gr::test::LogCapture logs;
  platform::AudioAdSettings s;
  // Bad fields do not fail the parse. A wrong type or an out-of-range number falls back to the
  // default, as fill 2.0 becomes 1.0, while a text of the wrong shape is kept. The valid 8 shows
  // that good neighbours still apply, and the creatives list drops only its 7.
  const bool ok = platform::parseAudioAdSettings(R"({"audio_ads": {
      "icon": {"app_key": "secret-key-1", "placement_id": 482913657, "publisher_user_id": "shortone"},
      "simulation": {"fill": 2.0, "rewarded_seconds": "long", "skippable_seconds": 8, "init_fails": 1,
                     "creatives": [{"title": "广告一"}, 7]}}})",
                                                 "test.json", s);
  ASSERT_TRUE(ok);
  EXPECT_EQ(s.icon.applicationKey, "secret-key-1") << "kept, only warned about";
  EXPECT_EQ(s.icon.placementId, "") << "a number is not a text";
  EXPECT_DOUBLE_EQ(s.simulation.fill, 1.0);
  EXPECT_DOUBLE_EQ(s.simulation.rewardedSeconds, 20.0);
  EXPECT_DOUBLE_EQ(s.simulation.skippableSeconds, 8.0);
  EXPECT_FALSE(s.simulation.initFails);
  ASSERT_EQ(s.simulation.creatives.size(), 1u);
  const std::string all = joined(logs);
  for (const char* field : {"audio_ads.icon.app_key", "audio_ads.icon.placement_id", "audio_ads.icon.publisher_user_id",
                            "audio_ads.simulation.fill", "audio_ads.simulation.rewarded_seconds",
                            "audio_ads.simulation.init_fails", "audio_ads.simulation.creatives"})
    EXPECT_NE(all.find(field), std::string::npos) << field;
  EXPECT_EQ(all.find("secret-key-1"), std::string::npos);
  EXPECT_EQ(all.find("shortone"), std::string::npos);
}

// An object without an audio_ads section counts as success, unlike broken JSON, a list at the top
// level or a missing file. One settings object passes through all four calls, so the final checks
// cover each of them.
TEST(AudioAdSettingsTest, MalformedOrMissingInputLeavesTheDefaults) {
  gr::test::LogCapture logs;
  platform::AudioAdSettings s;
  EXPECT_FALSE(platform::parseAudioAdSettings("{not json", "broken.json", s));
  EXPECT_FALSE(platform::parseAudioAdSettings("[1, 2]", "list.json", s));
  EXPECT_TRUE(platform::parseAudioAdSettings(R"({"mediation": {}})", "other.json", s));
  EXPECT_FALSE(platform::loadAudioAdSettings("/nonexistent/settings.json", s));
  EXPECT_TRUE(s.icon.applicationKey.empty());
  EXPECT_DOUBLE_EQ(s.simulation.skippableSeconds, 15.0);
  EXPECT_NE(joined(logs).find("Failed to read audio ad settings 'broken.json': not a JSON object"), std::string::npos);
}

// The stand-ins' own promises the game relies on: one audio ad at a time, reports never from
// inside the call, and a placement that outlives its SDK fails instead of touching it.
TEST(LocalAudioAdsTest, OneAdAtATimeAndAPlacementOutlivingItsSdkFailsItsShows) {
  // Declaration order matters: the engine must outlive the ads, and failure must outlive sub,
  // whose callback writes to it by reference.
  gr::Engine engine;
  gr::test::LogCapture logs;
  std::shared_ptr<platform::IconAdPlacement> placement;
  std::string failure;
  platform::IconAdPlacement::Subscription sub;
  {
    platform::LocalAudioAds audio(engine, iconSettings());
    int started = 0;
    platform::AudioAdListener listener;
    listener.onPlaybackStarted = [&](platform::AudioAdFormat) { ++started; };
    // The subscription has to be held in a variable, since a destroyed one is no longer called.
    auto listen = audio.plugin().subscribe(std::move(listener));
    EXPECT_TRUE(audio.plugin().requestAndPlay());
    EXPECT_FALSE(audio.plugin().requestAndPlay()) << "a second request while one is on its way";
    EXPECT_EQ(started, 0) << "reported later, not from inside the call";
    // Sixty frames of 1/60 s make one second, longer than the request delay here and the start
    // delay below.
    for (int i = 0; i < 60; ++i) engine.frame(1.0f / 60.0f);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(audio.plugin().requestAndPlay()) << "nor while one plays";

    audio.iconSdk().start(kKey);
    for (int i = 0; i < 60; ++i) engine.frame(1.0f / 60.0f);
    ASSERT_TRUE(audio.iconSdk().isInitialized());
    placement = audio.iconSdk().createIconPlacement(kPlacement);
    ASSERT_NE(placement, nullptr);
    platform::IconAdPlacementListener onFail;
    onFail.onShowFailed = [&](const std::string& why) { failure = why; };
    sub = placement->subscribe(std::move(onFail));
  }
  // The ads were destroyed with the block above, while the placement and its subscription live on.
  // The failure is read straight after show, with no frame in between.
  placement->show();
  EXPECT_EQ(failure, "the icon ad SDK is gone");
  placement.reset();
  // One more frame after the ads and the placement are gone lets anything still queued in the
  // engine run before shutdown.
  engine.frame(0.0f);
  engine.shutdown();
}

TEST(ListenerListTest, ASubscriptionEndsWithItsOwnerAndOutlivesItsList) {
  int calls = 0;
  // Held by pointer so the list can be destroyed while a subscription to it is still alive.
  auto list = std::make_unique<platform::ListenerList<std::function<void()>>>();
  {
    auto sub = list->subscribe([&] { ++calls; });
    list->notify([](const auto& fn) { fn(); });
    EXPECT_TRUE(sub.active());
  }
  list->notify([](const auto& fn) { fn(); });
  EXPECT_EQ(calls, 1) << "a destroyed subscriber is never called";
  // The reverse order of the block above: here the list goes first, and the subscription must
  // notice that and report itself inactive.
  auto late = list->subscribe([&] { ++calls; });
  list.reset();
  EXPECT_FALSE(late.active());
  late.reset();  // the list is gone: nothing to touch
}

}  // namespace
