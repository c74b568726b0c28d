/*
 * Runs the loading overlay on top of an ordinary scene, where the end of loading hides the overlay
 * and leaves that scene in place. Each test starts with open(), which sets up the remote document,
 * consent, services and overlay, gives them one frame to start and then loads the remote
 * configuration. After that the tests advance game time until an app-open ad closes or the bar
 * runs out. They check the bar, the overlay's active state and the flags shared through common and
 * Advertisements.
 */
#include "game/startup/LoadingScreen.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/button.h"
#include "engine/ui/scrollbar.h"
#include "game/register_game_components.h"
#include "game/startup/startup_fixture.h"

namespace startup::test {
namespace {

// The tests recognise the ad's load and show by these log texts and take their times from them, so
// rewording the messages breaks the timing checks even when the behaviour is the same.
constexpr const char* kAdShown = "[3rdLib]==> Show ad open/resume success! <==";
constexpr const char* kAdLoaded = "[3rdLib]==>Load ad open/resume success! <==";

// The overlay over a plain scene, with the run's service objects beside it.
class LoadingScreenTest : public LaunchTest {
 protected:
  // Must run first in a test, since node and screen are null until it has. Remote document and
  // consent are installed before the services prefab and the overlay exist, so both are in place
  // when the first frame starts them.
  void open(const std::string& remoteDoc) {
    useRemote(remoteDoc);
    consent = &services.setConsent(std::make_unique<platform::LocalConsent>(engine, ConsentAnswer::Accept));
    registerGameComponents();
    common::attachPrefs(&engine.prefs());
    ASSERT_TRUE(engine.scene().loadNow("Scenes/Test"));
    engine.scene().instantiatePrefab("Services", nullptr)->setPersistent(true);
    // Built inline with just a canvas, the screen, a scrollbar and a button; the tests reach the
    // last two through loadingBar and btnDebugMode.
    const nlohmann::json overlay = {
        {"name", "LoadingOverlay"},
        {"components", {{{"type", "Canvas"}}, {{"type", "LoadingScreen"}}}},
        {"children",
         {{{"name", "Bar"}, {"components", {{{"type", "Scrollbar"}}}}},
          {{"name", "btnDebugMode"}, {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}}}}};
    std::vector<std::string> errors;
    node = engine.scene().instantiate(overlay, nullptr, "test overlay", &errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_TRUE(engine.scene().bindErrors().empty()) << engine.scene().bindErrors().front();
    screen = LoadingScreen::Instance;
    ASSERT_NE(screen, nullptr);
    frames(1);  // start: consent, services, bar
    // The host scene reads the remote configuration; the app-open units load once it says so.
    Advertisements::instant->loadRemoteConfig();
  }

  gr::Node* node = nullptr;
  LoadingScreen* screen = nullptr;
};

TEST_F(LoadingScreenTest, TheFirstAppOpenAdShowsAFifthOfASecondAfterItLoadedAndItsCloseOpensTheGame) {
  open(kAppOpenOn);
  EXPECT_TRUE(screen->isLoading);
  EXPECT_TRUE(Advertisements::instant->is_init_lib);
  ASSERT_TRUE(runUntil([&] { return log.has(kAdShown); }));
  EXPECT_NEAR(log.times(kAdShown)[0] - log.times(kAdLoaded)[0], LoadingScreen::kAppOpenDelaySeconds, 0.04);
  EXPECT_FLOAT_EQ(screen->loadingBar->size(), 1.0f) << "the bar fills for the ad";
  EXPECT_TRUE(node->activeSelf()) << "the overlay waits for the ad to close";
  EXPECT_FALSE(common::is_open_game);

  // Nothing here presses a close button, so the ad has to end by itself within the 10 s limit.
  ASSERT_TRUE(runUntil([&] { return screen->finished(); }, 10.0));
  EXPECT_FALSE(node->activeSelf());
  EXPECT_TRUE(common::is_open_game);
  EXPECT_TRUE(Advertisements::instant->start_countdown_app_open);
  EXPECT_FALSE(Advertisements::instant->is_fisrt_show_app_open);
}

TEST_F(LoadingScreenTest, WithoutAnAdTheThirtySecondBarOpensTheGameWithoutTheCappingTimer) {
  open(kNoNetwork);
  seconds(15.0);
  // Half of the 30 s bar has passed: 15 / 30 = 0.5. The 16 s limit below covers the other 15 s
  // with one to spare.
  EXPECT_NEAR(screen->loadingBar->size(), 0.5f, 0.01f);
  EXPECT_TRUE(node->activeSelf());
  ASSERT_TRUE(runUntil([&] { return screen->finished(); }, 16.0));
  // Compares the engine's total time, which works because open() spends only one frame before the
  // bar is measured.
  EXPECT_NEAR(engine.time().time, LoadingScreen::kBarSeconds, 0.1);
  EXPECT_FALSE(node->activeSelf());
  EXPECT_TRUE(common::is_open_game);
  EXPECT_FALSE(Advertisements::instant->start_countdown_app_open) << "the capping timer starts after an ad only";
  EXPECT_FALSE(Advertisements::instant->is_fisrt_show_app_open);
}

TEST_F(LoadingScreenTest, TheDebugButtonOpensTheMediationDebugger) {
  open(kNoNetwork);
  ASSERT_NE(screen->btnDebugMode, nullptr);
  // No frame runs between the click and the log check, so the debugger has to open within the
  // click itself.
  ASSERT_TRUE(screen->btnDebugMode->click());
  EXPECT_TRUE(log.has("Mediation debugger: sdk"));
}

}  // namespace
}  // namespace startup::test
