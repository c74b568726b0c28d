/*
 * Drives the rating popup in a live engine scene: the holder is asked to show it, a star is
 * chosen, the rating is submitted, and the frames run afterwards let the local review service
 * answer. Outcomes are read from the popup's stars, the stored rate mark, the number of review
 * requests and the log. One fixture builds the popup and its holder by hand; the other takes them
 * from the service prefab and lets the ad policy make the offer. The last test needs no popup and
 * checks which links a URL opener accepts.
 */
#include "game/services/RateController.h"

#include <gtest/gtest.h>

#include "ad_services_fixture.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/platform/log_capture.h"
#include "game/register_game_components.h"
#include "game/services/AdvertisementsBanners.h"
#include "game/services/Vondra3rdLib.h"
#include "game/state/common.h"
#include "platform/review/local_review.h"
#include "platform/review/url_opener.h"
#include "platform/services.h"

namespace Vondra {
namespace {

using platform::ReviewErrorCode;
using Ultility::common;
constexpr float kFrame = 1.0f / 60.0f;

// The popup prefab on a canvas, beside the service holder, with a test review service.
class RatePopupTest : public ::testing::Test {
 protected:
  // The members below are initialised before this body runs, so the review service is in place
  // before the popup exists. Component types are registered before the prefab is built from them,
  // and Instance is read last because the popup must exist by then.
  RatePopupTest() {
    common::resetToDefaults();
    registerGameComponents();
    gr::Node& canvas = engine.scene().createNode("Canvas");
    canvas.addComponent<gr::Canvas>();
    holder = &engine.scene().createNode("Vondra3rdLib").addComponent<Vondra3rdLib>();
    engine.scene().instantiatePrefab("RatePopup", &canvas);
    rate = RateController::Instance;
  }
  // The values in common are static and outlive the engine, so a change such as
  // type_show_popup_rate = 1 would leak into the next test without this reset.
  ~RatePopupTest() override { common::resetToDefaults(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  // Positions count from zero, so 4 is the fifth star. The frame between showing and choosing lets
  // the popup come up first.
  void showAndChoose(int position) {
    holder->ShowPopUpRate(true);
    frames(1);
    rate->ClickChoose(position);
  }
  // Counts each star's own active flag, not its parents', so the result also holds while the popup
  // is hidden.
  int litStars() const {
    int lit = 0;
    for (gr::Node* star : rate->_starManager) lit += star->activeSelf() ? 1 : 0;
    return lit;
  }
  gr::Button& button(const std::string& path) {
    return *engine.scene().find("Canvas/RatePopup/Popup/Board/" + path)->getComponent<gr::Button>();
  }

  // Declared before the engine so that it captures lines from the engine's construction on and is
  // destroyed after it.
  gr::test::LogCapture log;
  gr::Engine engine;
  platform::Services& services = platform::services(engine);
  // The services own the review object; this pointer only observes it. The false makes it the
  // headless kind, which answers by itself within a few frames.
  platform::LocalReview* review = &services.setReview(std::make_unique<platform::LocalReview>(engine, false));
  Vondra3rdLib* holder = nullptr;
  RateController* rate = nullptr;
};

TEST_F(RatePopupTest, ThePopupFollowsTheHolderAndTheNoThanksButtonWaitsEachTime) {
  ASSERT_NE(rate, nullptr);
  EXPECT_TRUE(engine.scene().bindErrors().empty());
  EXPECT_EQ(rate->_starManager.size(), 5u);
  EXPECT_EQ(litStars(), 5);  // all lit at creation, as the initial five-star rating says
  EXPECT_FALSE(rate->shown());

  holder->ShowPopUpRate(true);
  frames(1);
  ASSERT_TRUE(rate->shown());
  frames(60);  // 1 s of the 2 s wait
  EXPECT_FALSE(rate->_noThankButton->activeSelf());
  rate->Show(false);  // hidden half-way: the old wait must not fire into the next showing
  EXPECT_FALSE(holder->isRatePopupShown());
  rate->Show(true);
  // 90 frames are 1.5 s of the new wait. Added to the second spent before hiding, that makes 2.5
  // s, so an old wait still running would have shown the button by now.
  frames(90);
  EXPECT_FALSE(rate->_noThankButton->activeSelf());
  // 130 frames since the second showing are about 2.17 s, just past the 2 s wait.
  frames(40);
  EXPECT_TRUE(rate->_noThankButton->activeSelf());
  button("NoThankButton").click();
  EXPECT_FALSE(rate->shown());
  EXPECT_FALSE(holder->isRatePopupShown());
}

TEST_F(RatePopupTest, StarsLightUpToTheChosenOneAndOnlyFiveStarsRate) {
  struct Case {
    int position;
    int lit;
    bool rates;
  };
  // Star positions are zero-based, so choosing position p lights p + 1 stars: position 2 lights
  // three. Position 4 comes last because its stored mark is what the check after the loop relies
  // on.
  for (const Case c : {Case{0, 1, false}, Case{2, 3, false}, Case{3, 4, false}, Case{4, 5, true}}) {
    SCOPED_TRACE(c.position);
    engine.prefs().deleteKey(Vondra3rdLib::kRateMarkKey);
    // The request count adds up over the whole test, so each case compares against its value at
    // the start.
    const int before = review->requests();
    showAndChoose(c.position);
    button("Stars/Star" + std::to_string(c.position)).click();  // the star buttons say the same
    EXPECT_EQ(rate->_starRate, c.position);
    EXPECT_EQ(litStars(), c.lit);
    rate->submitRate();
    EXPECT_EQ(engine.prefs().hasKey(Vondra3rdLib::kRateMarkKey), c.rates);
    EXPECT_EQ(review->requests() - before, c.rates ? 1 : 0);
    frames(3);
    EXPECT_EQ(rate->shown(), !c.rates);  // a finished review closes the popup
    rate->Show(false);
    frames(1);
  }
  // Once rated, the holder keeps the popup away.
  holder->ShowPopUpRate(true);
  frames(1);
  EXPECT_FALSE(rate->shown());
}

TEST_F(RatePopupTest, TheRemoteSwitchSendsThePlayerToTheStorePageInstead) {
  auto& opener = services.setUrlOpener(std::make_unique<platform::LoggingUrlOpener>());
  // With this value submitRate opens the store link instead of asking the review service. The mark
  // is still stored, and the popup closes without a frame being run.
  common::type_show_popup_rate = 1;
  showAndChoose(4);
  rate->submitRate();
  EXPECT_EQ(opener.opened(), std::vector<std::string>{"market://details?id=com.vondra.gymrise"});
  EXPECT_EQ(engine.prefs().getInt(Vondra3rdLib::kRateMarkKey), 1);
  EXPECT_EQ(review->requests(), 0);
  EXPECT_FALSE(rate->shown());
}

TEST_F(RatePopupTest, TheReviewFlowLogsEachStepAndStopsAtAnError) {
  struct Case {
    ReviewErrorCode request, launch;
    std::vector<std::string> steps;
    bool closes;
  };
  const Case cases[] = {
      {ReviewErrorCode::NoError, ReviewErrorCode::NoError, {"1", "2", "3", "5", "6", "7", "9"}, true},
      {ReviewErrorCode::NetworkError, ReviewErrorCode::NoError, {"1", "2", "3"}, false},
      {ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchFlowInvalid, {"1", "2", "3", "5", "6", "7"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::toString(c.request) + std::string("/") + platform::toString(c.launch));
    log.clear();
    // Each case stores the mark, even a failing one, and the holder refuses to show the popup
    // while it is there.
    engine.prefs().deleteKey(Vondra3rdLib::kRateMarkKey);
    review->setRequestAnswer(c.request);
    review->setLaunchAnswer(c.launch);
    showAndChoose(4);
    rate->submitRate();
    frames(3);
    std::vector<std::string> steps;
    // Lines end in the step digit followed by " <==", so the digit is the fifth character from the
    // end: "9 <==" yields "9". Steps 4 and 8 are the error lines, logged under other names, which
    // is why they are absent from the expected lists.
    for (const std::string& line : log.matching("RequestReviews-----"))
      steps.push_back(line.substr(line.size() - 5, 1));
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(log.has("[3rdLib]==> requestFlowOperation-----4-error: NetworkError <=="),
              c.request == ReviewErrorCode::NetworkError);
    EXPECT_EQ(log.has("[3rdLib]==> launchFlowOperation-----8-error: ErrorLaunchFlowInvalid <=="),
              c.launch == ReviewErrorCode::ErrorLaunchFlowInvalid);
    EXPECT_EQ(rate->shown(), !c.closes);
    EXPECT_EQ(engine.prefs().getInt(Vondra3rdLib::kRateMarkKey), 1);  // marked either way
    rate->Show(false);
  }
}

TEST_F(RatePopupTest, InAWindowTheStoreSheetWaitsForThePlayer) {
  // The window's review flow takes the headless one's place.
  auto& window = services.setReview(std::make_unique<platform::LocalReview>(engine, true));
  // The member still points to the service that was just replaced, so it is cleared before
  // anything can read it.
  review = nullptr;
  showAndChoose(4);
  rate->submitRate();
  frames(2);
  ASSERT_NE(window.dialog(), nullptr);
  EXPECT_TRUE(rate->shown());
  frames(30);
  EXPECT_TRUE(rate->shown());  // nothing ends by itself
  window.dialog()->findDeep("ReviewSubmit")->getComponent<gr::Button>()->click();
  frames(2);
  EXPECT_EQ(window.dialog(), nullptr);
  EXPECT_FALSE(rate->shown());
  EXPECT_TRUE(log.has("RequestReviews-----9"));
}

TEST_F(RatePopupTest, ADestroyedPopupIgnoresALateReviewAnswer) {
  showAndChoose(4);
  rate->submitRate();
  engine.scene().find("Canvas/RatePopup")->destroy();
  frames(3);  // the ticket arrives before the destroy, the launch's answer after it
  // Destroying the popup clears the static pointer. Step 6 in the log without step 7 shows that
  // the launch was started but its answer ran nothing on the destroyed popup.
  EXPECT_EQ(RateController::Instance, nullptr);
  EXPECT_TRUE(log.has("RequestReviews-----6"));
  EXPECT_FALSE(log.has("RequestReviews-----7"));
}

// The popup as the run has it: on the service prefab, offered by the ad policy.
class RatePopupInServices : public gr::test::AdServicesTest {};

TEST_F(RatePopupInServices, ThePolicyOffersThePopupOncePerRunAndTheMrecStandsInForTheBanner) {
  common::Mrec_Max_On_Off = true;
  createServices();
  AdvertisementsBanners* banners = AdvertisementsBanners::Instance();
  ASSERT_NE(banners, nullptr);
  RateController* popup = RateController::Instance;
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(engine.scene().bindErrors().empty());
  policy->showPopupRate();
  frames(1);
  EXPECT_TRUE(popup->shown());
  EXPECT_FALSE(banners->isTypeBanner);
  popup->onNoThanks();
  EXPECT_TRUE(banners->isTypeBanner);
  // The player declined rather than rated, yet a second offer in the same run shows nothing.
  policy->showPopupRate();
  frames(1);
  EXPECT_FALSE(popup->shown());
}

TEST(UrlOpener, OnlyStoreAndWebLinksOfPlainUrlCharactersAreOpened) {
  gr::test::LogCapture log;
  struct Case {
    const char* url;
    bool opened;
  };
  platform::LoggingUrlOpener opener;
  // The refused links cover a scheme with nothing after it, schemes other than the two accepted,
  // and accepted schemes followed by characters such as spaces, semicolons, dollar signs or
  // backticks.
  for (const Case c : {Case{"market://details?id=com.vondra.gymrise", true}, Case{"https://example.com/a?b=1", true},
                       Case{"market://", false}, Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                       Case{"market://details?id=x; rm -rf ~", false}, Case{"market://details?id=$(reboot)", false},
                       Case{"market://details?id=a`b`", false}}) {
    EXPECT_EQ(opener.open(c.url), c.opened) << c.url;
  }
  // Refused links are not recorded, so only the two accepted ones are counted.
  EXPECT_EQ(opener.opened().size(), 2u);
  EXPECT_TRUE(log.has("Failed to open URL 'file:///etc/passwd': only market:// and https:// links are opened"));
}

}  // namespace
}  // namespace Vondra
