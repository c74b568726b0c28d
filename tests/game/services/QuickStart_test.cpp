/*
 * Tests the start of a single scene with the game's services around it. The fixture installs local
 * analytics, remote configuration and ads, then quickStart creates the service objects and loads
 * the requested scene. Singletons are there as soon as it returns, while remote values need
 * further frames. Because the state in common is static and shared between tests, the fixture
 * resets it on the way in and out.
 */
#include "game/services/QuickStart.h"

#include <gtest/gtest.h>

#include "engine/automation/context.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "game/platform/log_capture.h"
#include "game/services/Advertisements.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterLib.h"
#include "game/state/MessageBox.h"
#include "game/state/common.h"
#include "platform/ads/local_ads.h"
#include "platform/analytics/local_analytics.h"
#include "platform/remote_config/local_remote_config.h"
#include "platform/services.h"

namespace {

using Ultility::common;

class QuickStartTest : public ::testing::Test {
 protected:
  QuickStartTest()
      : automation(engine),
        analytics(services.setAnalytics(std::make_unique<platform::LocalAnalytics>(engine))),
        remote(services.setRemoteConfig(std::make_unique<platform::LocalRemoteConfig>(
            engine, platform::RemoteConfigOptions::document(R"({"inter_ad_capping_time": 44, "ratio_x_coin": 1})")))),
        ads(services.setAds(
            std::make_unique<platform::LocalAds>(engine, engine.contentPath(platform::AdSettings::kContentPath)))) {
    // Clears what an earlier test left in the static fields, so that a value such as 44 can only
    // come from this run.
    common::resetToDefaults();
  }
  ~QuickStartTest() override {
    // The order matters: the engine is shut down while its services still exist, then common lets
    // go of the engine's prefs, which are destroyed with the engine right after this body.
    engine.shutdown();
    common::attachPrefs(nullptr);
    common::resetToDefaults();
  }
  void realSeconds(double s, float dt = 0.1f) {
    // The added half is needed: 0.1f is slightly more than 0.1, so 3.0 / dt is just under 30 and
    // plain truncation would run 29 frames.
    for (int i = 0, n = static_cast<int>(s / dt + 0.5); i < n; ++i) engine.frame(dt);
  }
  int rootsNamed(const std::string& name) {
    int n = 0;
    // Roots marked as destroyed may still be listed, so they are left out of the count.
    for (const gr::Node* root : engine.scene().roots()) n += root->name() == name && !root->destroyed();
    return n;
  }

  gr::test::LogCapture log;
  gr::Engine engine;
  gr::automation::Context automation;
  platform::Services& services = platform::services(engine);
  platform::LocalAnalytics& analytics;
  platform::LocalRemoteConfig& remote;
  platform::LocalAds& ads;
};

TEST_F(QuickStartTest, StartsTheServicesThenEntersTheScene) {
  // The checks up to the first realSeconds call run without stepping a frame, so they describe
  // what quickStart has done by the time it returns.
  ASSERT_TRUE(quickStart(engine, {"Scenes/Test"}));
  EXPECT_EQ(engine.scene().name(), "Scenes/Test");
  ASSERT_NE(Advertisements::instant, nullptr);
  EXPECT_TRUE(Advertisements::instant->is_init_lib);
  EXPECT_TRUE(Advertisements::instant->start_countdown_banner_first);
  EXPECT_TRUE(common::is_open_game);
  EXPECT_TRUE(Advertisements::instant->start_countdown_show_inter) << "the remote configuration was asked for";
  EXPECT_EQ(common::prefs(), &engine.prefs());
  EXPECT_FALSE(log.has("prefabs/Services.json")) << "the service objects build without errors";
  ASSERT_NE(MessageBox::Instance, nullptr);
  MessageBox::Instance->showMessage("你得去上厕所!!!");
  EXPECT_TRUE(MessageBox::Instance->isShowing()) << "the box and its label are bound";
  realSeconds(3.0);
  EXPECT_TRUE(Vondra::MasterLib::registered()->allInitDone());
  EXPECT_TRUE(Vondra::FireBaseManager::registered()->isFetchDOne());
  EXPECT_EQ(common::inter_ad_capping_time, 44) << "remote values arrive over the next frames";
}

TEST_F(QuickStartTest, TheServiceObjectsSurviveSceneLoadsAndAreCreatedOnce) {
  ASSERT_TRUE(quickStart(engine, {"Scenes/Test"}));
  // The addresses are kept to prove identity: after a scene change and a second quickStart, the
  // same objects must be in place, not equal new ones.
  Advertisements* ads = Advertisements::instant;
  MessageBox* box = MessageBox::Instance;
  ASSERT_NE(box, nullptr);
  engine.scenes().load("Scenes/Showroom");
  realSeconds(0.5);
  EXPECT_EQ(engine.scene().name(), "Scenes/Showroom");
  EXPECT_EQ(Advertisements::instant, ads);
  EXPECT_EQ(MessageBox::Instance, box);
  ASSERT_TRUE(quickStart(engine, {"Scenes/Test"}));
  realSeconds(0.5);
  // Counts by the prefab's name, which would reveal a second set of services even if the
  // singletons still pointed to the first.
  EXPECT_EQ(rootsNamed(QuickStartOptions::kServicesPrefab), 1);
  EXPECT_EQ(Advertisements::instant, ads);
  EXPECT_TRUE(engine.scene().bindErrors().empty());
}

TEST_F(QuickStartTest, AMissingSceneIsReportedAndTheServicesStillRun) {
  // The result reflects the scene only. A false return does not undo the services, which go on to
  // receive the remote value of 44.
  EXPECT_FALSE(quickStart(engine, {"Scenes/Nowhere"}));
  EXPECT_TRUE(log.has("Failed to load scene 'Scenes/Nowhere'"));
  ASSERT_NE(Advertisements::instant, nullptr);
  realSeconds(3.0);
  EXPECT_EQ(common::inter_ad_capping_time, 44);
}

TEST_F(QuickStartTest, CommonAnswersAutomationByItsFieldNames) {
  ASSERT_TRUE(quickStart(engine, {"Scenes/Test"}));
  auto& registry = automation.registry();
  // Writes through the registry and reads the static field directly, so both must refer to the
  // same storage.
  ASSERT_TRUE(registry.set("common.TotalCoin", gr::Value(1234)).ok());
  EXPECT_EQ(common::TotalCoin, 1234);
  EXPECT_EQ(registry.get("common.Save_Hungry").value, gr::Value("PelmaquorinSave_Hungry"));
  EXPECT_FALSE(registry.set("common.Save_Hungry", gr::Value("x")).ok()) << "key texts are read-only";
  const auto formatted = registry.call("common", "FormatMoneyK", {gr::Value(99999)});
  ASSERT_TRUE(formatted.ok()) << formatted.error;
  // Compared with a direct call, so this checks the route through the registry and leaves the
  // money format itself open.
  EXPECT_EQ(formatted.value, gr::Value(common::FormatMoneyK(99999)));
  EXPECT_TRUE(registry.get("Advertisements.TYPE_REWARD_MORECOIN").ok());
  EXPECT_TRUE(registry.call("MessageBox", "showMessage", {gr::Value("hi")}).ok());
}

}  // namespace
