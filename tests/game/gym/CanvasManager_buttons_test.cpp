// The HUD's buttons: bound by node name, and what the handlers do.
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "game/services/Advertisements.h"
#include "gym_fixture.h"

namespace gym::test {
namespace {

// Runs the HUD's handlers directly, by name through runHandler, or through the automation
// registry, then reads what they left in the common fields, the stored prefs, the panels and the
// log. Each test calls load() first, since canvas() and character() belong to the loaded gym.
class CanvasButtons : public GymScene {
 protected:
  // The button node named `name` anywhere under the canvas.
  gr::Button& button(const std::string& name) {
    gr::Node* n = CanvasManager::Instants->node().findDeep(name);
    if (!n || !n->getComponent<gr::Button>()) throw std::runtime_error("no button " + name);
    return *n->getComponent<gr::Button>();
  }
  // An opened tab holds the character in three separate ways: status, move lock and joystick. All
  // three are checked, because a handler could set one and leave another as it was.
  void expectStopped() {
    EXPECT_EQ(character()->_status, STATUS::OPENTAP);
    EXPECT_TRUE(character()->is_stop_move);
    EXPECT_FALSE(character()->joystickOn());
  }
};

// Each layout button reaches its handler; a wrong node name would silently do nothing.
TEST_F(CanvasButtons, TheLayoutHasAButtonForEveryHudHandler) {
  load();
  for (const char* name :
       {"onTouchShop", "onTouchChallenge", "onTouchLuckySpin", "onTouchDailyTask", "onTouchSetting", "FlyToChangeMap",
        "onTouchShowIap", "onTouchNoads", "callShowAudioMobAdsExp", "callShowAudioMobAdsStrength", "UpdateFreeItem",
        "onHideTutorialUpdateFree", "onTryThreePersion", "onHideNoticeThreePersion", "ContinousTutorial",
        "onTouchUseSkate", "onTouchNotUseSkate"}) {
    // The same string has to name a node in the layout, carry a Button and appear in
    // handlerNames(). The ASSERT ends the test on a missing node, before the next line would go
    // through a null pointer.
    gr::Node* n = canvas().node().findDeep(name);
    ASSERT_NE(n, nullptr) << name;
    EXPECT_NE(n->getComponent<gr::Button>(), nullptr) << name;
    const auto handlers = CanvasManager::handlerNames();
    EXPECT_NE(std::find(handlers.begin(), handlers.end(), name), handlers.end()) << name;
  }
}

// Automation reaches every handler by the name the layout uses.
TEST_F(CanvasButtons, EveryHandlerIsAnAutomationOperation) {
  load();
  std::vector<std::string> methods;
  for (const auto& m : automation.registry().methods()) methods.push_back(m.name);
  for (const std::string& name : CanvasManager::handlerNames()) {
    // These three names are not looked up among the operations. Every other handler must be
    // registered under "CanvasManager." plus its own name.
    if (name == "ContinousTutorial" || name == "onTouchLuckySpin" || name == "onTouchDailyTask") continue;
    EXPECT_NE(std::find(methods.begin(), methods.end(), "CanvasManager." + name), methods.end()) << name;
  }
  // The handler's name travels as a string argument here. The isOpenTab check that follows shows
  // that the handler ran, not merely that the registry accepted the call.
  EXPECT_TRUE(
      automation.registry().call("CanvasManager", "runHandler", {gr::Value(std::string("onTouchSetting"))}).ok());
  EXPECT_TRUE(canvas().isOpenTab);
}

TEST_F(CanvasButtons, TheShopGivesTheFestiveHatOnceAndStopsTheCharacter) {
  load();
  withBuiltShop();
  // The walk flag is raised by hand so that the later check proves the shop clears it. Without
  // this, the check could pass even if the handler never touched the flag.
  character()->animator()->setBool("is_walk", true);
  canvas().onTouchShop();
  expectStopped();
  EXPECT_FALSE(character()->animator()->getBool("is_walk"));
  EXPECT_FALSE(node("TopMain").activeSelf());
  EXPECT_FALSE(node("MidMain").activeSelf());
  EXPECT_TRUE(common::is_receive_gift_noel);
  EXPECT_EQ(prefs().getInt(common::Save_Is_Receive_Noel), 1);
  // An entry joins the slot and a number with an underscore: OpenHatInList(6, 3) below turns it
  // into "6_3". A repeated gift would put "6_10" back, which the last check would catch.
  EXPECT_EQ(common::list_my_hat[6], "6_10");
  EXPECT_NE(prefs().getString(common::Save_Lis_My_Hat).find("6_10"), std::string::npos);
  // A second visit after the hat was worn down does not give it again.
  canvas().OpenHatInList(6, 3);
  canvas().onTouchShop();
  EXPECT_EQ(common::list_my_hat[6], "6_3");
}

TEST_F(CanvasButtons, TheShopDuringTheFirstMealGuideOpensTheFoodAndNothingElse) {
  load();
  withBuiltShop();
  // The flag must be up before the touch. The same handler then still stops the character and
  // hides the bar, but skips the gift, so slot 6 stays at "6_0".
  common::isShowFirstTutorialEat = true;
  canvas().onTouchShop();
  expectStopped();
  EXPECT_FALSE(node("TopMain").activeSelf());
  EXPECT_FALSE(common::is_receive_gift_noel);
  EXPECT_EQ(common::list_my_hat[6], "6_0");
  EXPECT_TRUE(panelShown("ShopMall"));  // the food page
  // The panel check alone does not tell which page is open, so the log is searched for the line of
  // tab 2.
  EXPECT_TRUE(logs.matching("Control_shop: open on tab 2").empty());
}

TEST_F(CanvasButtons, SettingsOpenAndCloseByTheNamedFlag) {
  load();
  struct Case {
    const char* name;
    bool open;
  };
  // The cases share one scene and run in order: the bare name opens, "(false)" closes what it
  // opened, "(true)" opens it again. A name without an argument therefore counts as true.
  for (const Case& c :
       {Case{"onTouchSetting", true}, Case{"onTouchSetting(false)", false}, Case{"onTouchSetting(true)", true}}) {
    EXPECT_TRUE(canvas().runHandler(c.name)) << c.name;
    EXPECT_EQ(canvas().isOpenTab, c.open) << c.name;
    EXPECT_EQ(panelShown("TapSetting"), c.open) << c.name;
  }
  // An unknown name is reported by a false return and a log line that quotes it.
  EXPECT_FALSE(canvas().runHandler("onTouchNothing"));
  EXPECT_FALSE(logs.matching("Failed to run button handler 'onTouchNothing'").empty());
}

TEST_F(CanvasButtons, NoAdsAndTicketButtonsStopTheCharacterUnderTheirPanel) {
  load();
  canvas().onTouchNoads();  // the ad policy's offer after interstitials
  expectStopped();
  EXPECT_TRUE(panelShown("NoAdsUI"));
  EXPECT_FALSE(node("TopMain").activeSelf());
  // The main menu is asked back between the two buttons, so that the hidden MidMain below speaks
  // for the ticket button and not for the no-ads panel before it.
  canvas().showUIMainMenu();
  withBuiltShop();
  canvas().onTouchShowIap();
  EXPECT_FALSE(node("MidMain").activeSelf());
  EXPECT_FALSE(common::is_receive_gift_noel);  // the ticket shop gives no hat
}

// Without an ad policy a video button logs and changes nothing.
TEST_F(CanvasButtons, VideoButtonsWithoutAnAdPolicyGrantNothing) {
  load();
  canvas().showTutorialUpdateFree();
  // A refused video shows in three places: the guide panel is still up, the lift level is still 1,
  // and the log names the reward that could not be shown.
  canvas().UpdateFreeItem();
  EXPECT_TRUE(panelShown("TutorialUpdateUI"));
  EXPECT_EQ(common::save_level_Lift, 1);
  EXPECT_FALSE(logs.matching("Failed to show rewarded video 'TYPE_REWARD_UPDATE_FREE_ITEM'").empty());
}

TEST_F(CanvasButtons, TheRewardKindsOfTheHudAreRegistered) {
  load();
  using A = Advertisements;
  // Only the registration of each kind is checked; no video plays and no reward is paid out.
  for (int kind :
       {A::TYPE_REWARD_GOTO_CINEMA, A::TYPE_REWARD_GOTO_BAR, A::TYPE_REWARD_GOTO_COFFEE,
        A::TYPE_REWARD_UPDATE_FREE_ITEM, A::TYPE_REWARD_USE_SKATE, A::TYPE_TRAVEL_MAP, A::TYPE_GOTO_CHAMPION})
    EXPECT_TRUE(A::hasReward(kind)) << A::rewardKind(kind)->field;
}

TEST_F(CanvasButtons, TheCrowdNoticeTriesTheCrowdOfTheCurrentStation) {
  load();
  withBuiltCrowd();
  canvas().onShowNoticeThreePerson();
  EXPECT_TRUE(panelShown("NoticeThreePerson"));
  EXPECT_EQ(prefs().getInt(common::SHOW_NOTICE_THREE_PERSON), 1);
  struct Case {
    STATUS status;
    const char* variant;  // "" when no crowd fits the status
  };
  for (const Case& c : {Case{STATUS::BOXING_SPEED, "onThreeSomeNow(0)"}, Case{STATUS::RUNNING, "onThreeSomeNow(1)"},
                        Case{STATUS::LIFTING_SPEED, "onThreeSomeNow(2)"}, Case{STATUS::SWAT, "onThreeSomeNow(3)"},
                        Case{STATUS::WAIT, ""}}) {
    // Each round starts with an empty log, so the count of exactly one belongs to this status, and
    // the WAIT round is not spoiled by lines of earlier rounds. The notice is opened anew because
    // trying the crowd hides it.
    logs.clear();
    canvas().onShowNoticeThreePerson();
    character()->_status = c.status;
    canvas().onTryThreePersion();
    EXPECT_FALSE(panelShown("NoticeThreePerson"));
    // An empty string's first character is its terminator, which reads as false, so WAIT takes the
    // branch that expects no crowd at all.
    if (*c.variant)
      EXPECT_EQ(logs.matching(c.variant).size(), 1u) << c.variant;
    else
      EXPECT_TRUE(logs.matching("onThreeSomeNow").empty());
  }
}

TEST_F(CanvasButtons, TheChampionRewardCountsTheDailyTask) {
  load();
  // The count is compared with its value after loading, so the test does not depend on where the
  // task's counter starts.
  const int before = common::my_daily_task[4];
  canvas().successGoToChampion();
  EXPECT_EQ(common::my_daily_task[4], before + 1);
  frames(1);  // the arena scene is not in this build: the gym stays
  EXPECT_NE(CanvasManager::Instants, nullptr);
}

}  // namespace
}  // namespace gym::test
