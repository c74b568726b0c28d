/*
 * Drives the start-up scene from launch to the gym and checks what ends the loading and how long
 * it takes: a 2 s bar on a first launch, a 30 s bar for a returning player, or an app-open ad that
 * cuts the long bar short. A test stores the player and picks the remote document before launch(),
 * lets one frame ask for consent and start the services, then measures the rest with
 * secondsToGym(), whose negative result the tests treat as never arriving. Further tests cover an
 * unanswered consent form, the order of module starts, a return to the loading scene and a run
 * with no consent service.
 */
#include "game/startup/Lobby.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gym/CanvasManager.h"
#include "game/services/AdManager.h"
#include "game/services/MasterLib.h"
#include "game/services/Vondra3rdLib.h"
#include "game/startup/startup_fixture.h"
#include "platform/ads/ad_overlay.h"

namespace startup::test {
namespace {

constexpr const char* kAdLoaded = "[3rdLib]==>Load ad open/resume success! <==";
constexpr const char* kAdShown = "[3rdLib]==> Show ad open/resume success! <==";

class LobbyTest : public LaunchTest {
 protected:
  // Asks the mediation about the manager's own MREC unit; with no manager registered the answer is
  // false.
  bool mrecOnScreen() {
    const Vondra::AdManager* manager = Vondra::AdManager::registered();
    return manager && ads.mediation().viewOnScreen(platform::AdFormat::MRec, manager->_MrecAdUnitID);
  }
  // What a tap at the bottom centre of the screen (y up), above where a banner sits, lands on.
  gr::Node* bottomCentreHit() {
    // The x is half the real screen width, while the height of 180 is given in reference units and
    // converted, so the point keeps its place in the layout at other screen sizes.
    return engine.ui().raycast({engine.ui().screenSize().x * 0.5f, engine.ui().referenceToScreen({0.0f, 180.0f}).y});
  }
  // Climbs from the hit node through its parents, because a tap can land on a child deep inside
  // the overlay. A null node, a tap that hit nothing, gives false.
  static bool inAdOverlay(const gr::Node* node) {
    for (; node; node = node->parent())
      if (node->name() == platform::AdOverlay::kNodeName) return true;
    return false;
  }
};

// The name becomes the test's suffix; returning chooses the 30 s bar over the 2 s one.
struct LoadingPath {
  const char* name;
  bool returning;
};

class LobbyMrecTest : public LobbyTest, public ::testing::WithParamInterface<LoadingPath> {};

// The loading screen's MREC leaves with it, whether the bar or an app-open ad ended the loading.
TEST_P(LobbyMrecTest, NoMrecStaysOverTheGymAndTheBottomCentreTakesTapsForTheHud) {
  // The stored player has to be there before launch(), because the lobby picks its bar length from
  // it at the start.
  if (GetParam().returning) storeReturningPlayer();
  ads.network().simulation().loadDelay = 0.2;  // loaded well inside the first launch's 2 s
  engine.prefs().setInt("LAN", 0);             // the language chooser is not what covers the gym
  // No app-open source: a returning player waits out the whole 30 s bar.
  launch(ConsentAnswer::Accept, R"({"MREC_ad_on_off": true, "AOA_MAX_on_off": false})");
  // Latches to true once the MREC has been seen, since it is expected to be gone by the time the
  // gym is reached. Without this check the test would also pass if no MREC had ever been shown.
  bool shownWhileLoading = false;
  ASSERT_TRUE(runUntil([&] {
    shownWhileLoading = shownWhileLoading || mrecOnScreen();
    return inGym();
  }));
  ASSERT_TRUE(shownWhileLoading) << "the loading screen showed its MREC";
  seconds(45.0);  // refreshes of the MREC come and go
  EXPECT_FALSE(mrecOnScreen());
  gr::Node* hit = bottomCentreHit();
  EXPECT_FALSE(inAdOverlay(hit)) << (hit ? hit->path() : "nothing") << " took the tap";
}

INSTANTIATE_TEST_SUITE_P(Paths, LobbyMrecTest,
                         ::testing::Values(LoadingPath{"FirstLaunch", false}, LoadingPath{"ThirtySeconds", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyTest, AFirstLaunchEntersTheGymTwoSecondsAfterConsentWithoutAnAppOpenAd) {
  launch(ConsentAnswer::Accept);
  frames(1);  // start: consent answered at once, services started
  // This reference is used only while the loading scene is up; the checks after secondsToGym()
  // read the services, common and the gym instead.
  Lobby& lobby = *Lobby::Instance;
  EXPECT_EQ(Application::targetFrameRate, 60);
  EXPECT_EQ(Application::sleepTimeout, Application::kNeverSleep);
  EXPECT_TRUE(lobby.is_loading);
  EXPECT_TRUE(lobby.isShowLoading);
  EXPECT_FLOAT_EQ(lobby.timeScrolling, Lobby::kFirstLaunchSeconds);
  EXPECT_EQ(lobby.txt_loading->text, "加载中...");
  EXPECT_TRUE(Advertisements::instant->is_init_lib);
  EXPECT_TRUE(common::is_first_open_now);
  EXPECT_EQ(engine.prefs().getInt(common::Save_Lvl_Lift, 0), 1);
  // Until the tutorial exists the first launch counts as having finished it.
  EXPECT_FALSE(common::isTutorial);
  EXPECT_EQ(engine.prefs().getString(common::IS_FIRST_OPEN_GAME, ""), "NOT_FIRST");

  seconds(1.0);
  EXPECT_NEAR(lobby.loadingbar->fillAmount, 0.5f, 0.02f) << "the bar fills over the 2 s";
  // One of the 2 s is already spent, so about 1.0 s should remain.
  const double rest = secondsToGym();
  EXPECT_NEAR(rest, 1.0, 0.05);
  // The gym's scene gets one frame to start before its controller is looked up.
  frames(1);
  EXPECT_NE(CanvasManager::Instants, nullptr) << "the gym's scene controller took over";
  EXPECT_TRUE(common::is_open_game);
  ASSERT_NE(Advertisements::instant, nullptr) << "the service objects survive the load";
  EXPECT_TRUE(Advertisements::instant->start_countdown_banner_first);
  EXPECT_EQ(common::save_level_Lift, 1);
  seconds(6.0);  // an app-open ad has loaded by now: a first launch still shows none
  EXPECT_FALSE(log.has(kAdShown));
  EXPECT_EQ(analytics.count("ads_open_app"), 0);
}

TEST_F(LobbyTest, AReturningPlayerSeesTheAppOpenAdFiveSecondsAfterItLoadedThenTheGym) {
  storeReturningPlayer();
  launch(ConsentAnswer::Accept, kAppOpenOn);
  frames(1);
  EXPECT_FLOAT_EQ(Lobby::Instance->timeScrolling, Lobby::kReturningSeconds);
  EXPECT_FALSE(common::is_first_open_now);
  ASSERT_TRUE(runUntil([&] { return log.has(kAdShown); }));
  // Two units write the same load message, so times(kAdLoaded)[0] is the earlier of the two, and
  // the 5 s are counted from that one.
  ASSERT_EQ(log.times(kAdLoaded).size(), 2u) << "the start unit and the resume unit";
  EXPECT_NEAR(log.times(kAdShown)[0] - log.times(kAdLoaded)[0], 5.0, 0.05);
  // At the moment the ad appears the game already counts as open, yet the scene is still the
  // lobby: the flag is set before the scene changes.
  EXPECT_EQ(engine.scene().name(), Lobby::kSceneName) << "the gym waits for the ad";
  EXPECT_FALSE(Lobby::Instance->isShowLoading) << "the bar stopped for the ad";
  EXPECT_TRUE(common::is_open_game);

  ASSERT_GE(secondsToGym(), 0.0) << "the ad closes by itself, then the gym";
  EXPECT_EQ(analytics.count("ads_open_app"), 1);
  EXPECT_FALSE(Advertisements::instant->is_fisrt_show_app_open);
  EXPECT_TRUE(Advertisements::instant->start_countdown_app_open) << "the app-open capping runs";
  EXPECT_TRUE(Advertisements::instant->start_countdown_banner_first);
}

// Each remote document is a different reason for having no app-open ad, and both must lead to the
// same full wait.
struct NoAppOpenCase {
  const char* name;
  const char* remote;
};

class LobbyWithoutAppOpen : public LaunchTest, public ::testing::WithParamInterface<NoAppOpenCase> {};

TEST_P(LobbyWithoutAppOpen, AReturningPlayerWaitsOutTheThirtySecondBar) {
  storeReturningPlayer();
  launch(ConsentAnswer::Accept, GetParam().remote);
  frames(1);
  EXPECT_NEAR(secondsToGym(), Lobby::kReturningSeconds, 0.1);
  EXPECT_FALSE(log.has(kAdShown));
  EXPECT_EQ(analytics.count("ads_open_app"), 0);
  EXPECT_TRUE(common::is_open_game);
  // The flag stays true here, whereas the LoadingScreen overlay clears it even when its bar runs
  // out without an ad.
  EXPECT_TRUE(Advertisements::instant->is_fisrt_show_app_open) << "no app-open ad was shown";
}

INSTANTIATE_TEST_SUITE_P(
    Startup, LobbyWithoutAppOpen,
    ::testing::Values(NoAppOpenCase{"SwitchedOffRemotely", R"({"AOA_MAX_on_off": false, "AOA_Admob_on_off": false})"},
                      NoAppOpenCase{"NoNetwork", kNoNetwork}),
    [](const ::testing::TestParamInfo<NoAppOpenCase>& info) { return std::string(info.param.name); });

TEST_F(LobbyTest, AnAppOpenAdTheManagerWillNotShowDoesNotHoldTheGym) {
  // Loaded, but switched off for app opens: the manager returns without calling back.
  storeReturningPlayer();
  launch(ConsentAnswer::Accept, kAppOpenOn);
  frames(1);
  // Set after the services have started but before the ad has loaded, so the load still happens
  // and only the showing is refused.
  Vondra::AdManager::registered()->_isOffAdsOpen = true;
  ASSERT_TRUE(runUntil([&] { return log.has(kAdLoaded); }));
  // Counted from the load, so the gym opens when the ad would have appeared. A lobby that waited
  // for a close callback would hang here, and one that fell back to the bar would take far longer
  // than 5 s.
  EXPECT_NEAR(secondsToGym(), 5.0, 0.1);
  EXPECT_FALSE(log.has(kAdShown));
  EXPECT_EQ(analytics.count("ads_open_app"), 0) << "no event without an ad";
}

TEST_F(LobbyTest, TheSecondNetworksAppOpenAdCountsAsReadyToo) {
  storeReturningPlayer();
  launch(ConsentAnswer::Accept, R"({"AOA_MAX_on_off": false, "AOA_Admob_on_off": true})");
  frames(1);
  // The load is detected by polling availability instead of by a log text, and the time noted
  // below is the start of the 5 s delay.
  ASSERT_TRUE(runUntil([] { return Advertisements::instant->IsAppOpenAdAvailable(); }));
  const double loaded = engine.time().time;
  ASSERT_TRUE(runUntil([&] { return ads.overlay().fullScreenShowing(); }));
  EXPECT_NEAR(engine.time().time - loaded, 5.0, 0.1);
  ASSERT_GE(secondsToGym(), 0.0);
  EXPECT_EQ(analytics.count("ads_open_app"), 1);
}

TEST_F(LobbyTest, AnUnansweredFormStopsGameTimeAndHoldsTheServicesUntilItIsAnswered) {
  launch(std::nullopt);
  frames(1);
  ASSERT_TRUE(consent->formShowing());
  // Five seconds is more than the whole first-launch bar of 2 s, so a lobby that ignored the open
  // form would already be in the gym.
  seconds(5.0);
  EXPECT_EQ(engine.time().timeScale, 0.0f);
  EXPECT_EQ(engine.scene().name(), Lobby::kSceneName);
  EXPECT_FALSE(Lobby::Instance->is_loading);
  EXPECT_FALSE(Advertisements::instant->is_init_lib) << "no service starts before consent";

  gr::Node* accept = engine.scene().findByName("AcceptButton");
  ASSERT_NE(accept, nullptr);
  // The checks below follow without a frame in between: the click itself must restore the time
  // scale, close the form and start the services.
  ASSERT_TRUE(accept->getComponent<gr::Button>()->click());
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_FALSE(consent->formShowing());
  EXPECT_TRUE(Advertisements::instant->is_init_lib);
  // The full 2 s are still due after the answer; none of the time spent on the form counts towards
  // the bar.
  EXPECT_NEAR(secondsToGym(), Lobby::kFirstLaunchSeconds, 0.05);
}

// Only the answer differs; what it changes is the consent service's business.
class LobbyConsent : public LaunchTest, public ::testing::WithParamInterface<ConsentAnswer> {};

TEST_P(LobbyConsent, EveryAnswerEntersTheGym) {
  launch(GetParam(), kNoNetwork);
  frames(1);
  EXPECT_NEAR(secondsToGym(), Lobby::kFirstLaunchSeconds, 0.05);
  // Confirms that the service really holds the parameter's answer, so the three runs do differ.
  EXPECT_EQ(consent->answer(), GetParam());
}

// Unknown is an answer that the service gives, unlike the std::nullopt launch above, which leaves
// the form open.
INSTANTIATE_TEST_SUITE_P(Startup, LobbyConsent,
                         ::testing::Values(ConsentAnswer::Accept, ConsentAnswer::Decline, ConsentAnswer::Unknown),
                         [](const ::testing::TestParamInfo<ConsentAnswer>& info) {
                           // Googletest allows only letters, digits and underscores in these
                           // names, so toString has to return a plain word for each answer.
                           return std::string(platform::toString(info.param));
                         });

class LobbyModules : public LaunchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LobbyModules, TheServiceModulesStartAfterConsentInOrderOrAllAtOnce) {
  const bool inOrder = GetParam();
  launch(ConsentAnswer::Accept, kNoNetwork);
  ASSERT_NE(Vondra::Vondra3rdLib::Instance, nullptr);
  // Has to be set between launch() and the first frame, because the modules start in that frame.
  Vondra::Vondra3rdLib::Instance->isInitByOrder = inOrder;
  Vondra::MasterLib* master = Vondra::MasterLib::registered();
  ASSERT_NE(master, nullptr);
  EXPECT_FALSE(log.has("Ad start Init!")) << "nothing starts before the consent step";
  frames(1);  // consent, then the modules
  EXPECT_TRUE(log.has("Ad start Init!"));
  EXPECT_TRUE(log.has("start Init! <"));
  ASSERT_TRUE(runUntil([&] { return master->allInitDone(); }, 5.0));
  // The sequence is checked only when the modules start in order. Started together they may finish
  // either way round, so that case checks just that both are done.
  if (inOrder) {
    EXPECT_EQ(master->doneLibNames(), (std::vector<std::string>{"AdManager", "FireBaseManager"}));
  }
  EXPECT_EQ(master->doneLibNames().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Startup, LobbyModules, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "InOrder" : "AllAtOnce");
});

TEST_F(LobbyTest, AReturnToTheLoadingSceneGoesStraightBackToTheGym) {
  launch(ConsentAnswer::Accept);
  frames(1);
  ASSERT_GE(secondsToGym(), 0.0);
  // Taken before the second visit, so the later comparison shows that this visit added no form.
  const int forms = consent->formsShown();
  Advertisements* policy = Advertisements::instant;
  // Only requests the scene; the frame that follows carries out the load, which is why the name is
  // checked after it.
  engine.scenes().load(Lobby::kSceneName);
  frames(1);
  ASSERT_EQ(engine.scene().name(), Lobby::kSceneName);
  frames(2);  // the lobby's start asks for the gym; the load happens at the frame's end
  EXPECT_TRUE(inGym());
  EXPECT_EQ(consent->formsShown(), forms) << "no second consent step";
  // The same pointer as before means that the first run's policy object is still the one in use.
  EXPECT_EQ(Advertisements::instant, policy);
  EXPECT_EQ(rootsNamed(Lobby::kServicesPrefab), 1) << "the service objects are not built twice";
}

// Enters the lobby directly because launch() takes a consent answer, and therefore chooses the
// remote document itself. The missing service costs a log message but no time: the bar still takes
// its 2 s.
TEST_F(LobbyTest, WithoutAConsentServiceTheStartUpGoesOnAndSaysSo) {
  useRemote(kNoNetwork);
  ASSERT_TRUE(Lobby::enter(engine));
  frames(1);
  EXPECT_TRUE(log.has("Failed to ask consent 'ConsentService'"));
  EXPECT_NEAR(secondsToGym(), Lobby::kFirstLaunchSeconds, 0.05);
}

}  // namespace
}  // namespace startup::test
