// A run whose record holds no outside services at all (no ads, analytics, remote configuration,
// consent or review): the game must still start and play, and say what it went without.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/platform/log_capture.h"
#include "game/services/QuickStart.h"
#include "game/startup/Application.h"
#include "game/startup/ConsentStep.h"
#include "game/startup/Lobby.h"
#include "game/state/common.h"
#include "platform/consent/local_consent.h"
#include "platform/services.h"

namespace {

using Ultility::common;

constexpr float kDt = 1.0f / 60.0f;

class NoServicesTest : public ::testing::Test {
 protected:
  NoServicesTest() {
    engine.setServices(std::make_unique<platform::Services>());
    common::resetToDefaults();
    Application::targetFrameRate = -1;
    Application::sleepTimeout = 0;
  }
  ~NoServicesTest() override {
    engine.frame(0.0f);
    engine.shutdown();
    common::attachPrefs(nullptr);
    common::resetToDefaults();
  }
  bool runUntilGym(double limit) {
    const double until = engine.time().unscaledTime + limit;
    while (engine.scene().name() != Lobby::kGymScene) {
      if (engine.time().unscaledTime > until) return false;
      engine.frame(kDt);
    }
    return true;
  }
  // Ten seconds in the gym; the scene controller and the character are still there at the end.
  void playTenSeconds() {
    for (int i = 0; i < 600; ++i) engine.frame(kDt);
    EXPECT_EQ(engine.scene().name(), Lobby::kGymScene);
    EXPECT_NE(CanvasManager::Instants, nullptr);
    EXPECT_NE(CharacterScript::Instance(), nullptr);
    EXPECT_NEAR(engine.time().time, engine.time().unscaledTime, 1e-3) << "nothing left the game paused";
  }

  gr::test::LogCapture log;
  gr::Engine engine;
};

TEST_F(NoServicesTest, AFirstLaunchGoesFromTheLoadingSceneToTheGymAndPlays) {
  ASSERT_TRUE(Lobby::enter(engine));
  ASSERT_TRUE(runUntilGym(40.0));
  playTenSeconds();
  EXPECT_TRUE(log.has("Failed to ask consent 'ConsentService': this run has none"));
  EXPECT_TRUE(log.has("Could not resolve all Firebase dependencies: this run has no analytics service"));
}

TEST_F(NoServicesTest, TheQuickStartEntersTheGymAndPlays) {
  QuickStartOptions start;
  start.scene = Lobby::kGymScene;
  ASSERT_TRUE(quickStart(engine, start));
  playTenSeconds();
}

// The consent step of each engine asks that engine's service and stores in that engine's save.
TEST(ConsentStep, TwoEnginesEachAskTheirOwnConsentService) {
  gr::test::LogCapture log;
  gr::Engine accepting, declining, without;
  platform::services(accepting).setConsent(
      std::make_unique<platform::LocalConsent>(accepting, platform::ConsentAnswer::Accept));
  platform::services(declining).setConsent(
      std::make_unique<platform::LocalConsent>(declining, platform::ConsentAnswer::Decline));
  int done = 0;
  auto alive = std::make_shared<bool>(true);
  for (gr::Engine* e : {&accepting, &declining, &without}) askConsent(*e, alive, [&] { ++done; });
  EXPECT_EQ(done, 3) << "preset answers and a missing service all end the step at once";
  EXPECT_EQ(accepting.prefs().getString(platform::LocalConsent::kStoreKey, ""), "accept");
  EXPECT_EQ(declining.prefs().getString(platform::LocalConsent::kStoreKey, ""), "decline");
  EXPECT_EQ(without.prefs().getString(platform::LocalConsent::kStoreKey, ""), "");
}

}  // namespace
