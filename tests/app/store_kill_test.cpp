// The store through the real binary: a purchase killed between the store's report and the grant
// is granted once at the next start; bought "no ads" holds after a restart, rewarded videos stay.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "support/automation_client.h"
#include "support/automation_expect.h"
#include "support/game_session.h"

namespace gr {
namespace {

using nlohmann::json;
using test::AutomationClient;
using test::GameSession;
using test::get;
using test::ok;

class StoreKillTest : public test::HeadlessGymRun {
 protected:
  json ledger() const {
    std::ifstream in(dir.path() + "/store-ledger.json");
    return in ? json::parse(in, nullptr, false) : json();
  }
};

TEST_F(StoreKillTest, APurchaseKilledBeforeItsGrantIsGrantedOnceAtTheNextStart) {
  {
    AutomationClient game(args());
    ok(game, {{"cmd", "frames"}, {"n", 3}});
    ASSERT_EQ(get(game, "ShopScript.initSuccessIAP"), true);
    ok(game, {{"cmd", "store"}, {"next", "success"}});
    // The store writes the transaction down and queues its answer for the next frame: no frame
    // runs before the kill.
    ok(game, {{"cmd", "call"}, {"target", "ShopScript"}, {"method", "Consumable_Btn_Pressed"}, {"args", {3}}});
    EXPECT_EQ(get(game, "common.num_ticket"), 0);
    game.signal(SIGKILL);
    EXPECT_EQ(game.wait(), 128 + SIGKILL);
  }
  const json written = ledger();
  ASSERT_EQ(written["transactions"].size(), 1u) << written.dump();
  EXPECT_EQ(written["transactions"][0]["acknowledged"], false);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "the start after the kill" : "the start after that");
    AutomationClient game(args());
    ok(game, {{"cmd", "frames"}, {"n", 4}});
    EXPECT_EQ(get(game, "common.num_ticket"), 10);
    EXPECT_EQ(get(game, "ShopScript.grantsDone"), start == 0 ? 1 : 0);
    const json store = ok(game, {{"cmd", "store"}});
    EXPECT_EQ(store["transactions"][0]["acknowledged"], true);
    ok(game, {{"cmd", "quit"}});
    EXPECT_EQ(game.wait(), 0);
  }
}

// Before: a returning launch shows the banner. Bought "no ads"
// removes the banner at once; after a restart there is no app-open ad, no banner and no
// skippable audio ad, and a rewarded video still plays.
TEST_F(StoreKillTest, RemovedAdsStayRemovedAfterARestartAndVideosStay) {
  const std::vector<std::string> launch = {"--headless", "--automation", "--data-dir", dir.path(), "--seed",
                                           "3",          "--consent",    "accept"};
  auto views = [](GameSession& g) { return g.ads()["views"]; };
  auto showing = [](GameSession& g, const char* format) {
    const json s = g.ads()["showing"];
    return s.is_object() && s.value("format", "") == format;
  };
  {
    GameSession game(launch);  // the first launch: the language asked, the gym entered
    game.ok({{"cmd", "frames"}, {"n", 1}});
    game.click("BtnEN");
    game.click("OkButton");
    ASSERT_TRUE(game.advanceUntil([&] { return game.get("scene") == "Scenes/Swiming"; }, 10.0)) << game.log();
    game.quit();
  }
  {
    GameSession game(launch);
    ASSERT_TRUE(
        game.advanceUntil([&] { return game.get("scene") == "Scenes/Swiming" && !views(game).empty(); }, 200.0, 1.0))
        << "the case needs a banner before the purchase\n"
        << game.log();
    game.call("CanvasManager", "onTouchShowIap");
    game.advance(0.1);
    game.click("BuyRemoveAds", "Inapp");
    game.advance(0.2);
    EXPECT_EQ(game.pref(game.keyOf("DataKey_RemoveAds"), "").get<std::string>(), "1");
    EXPECT_EQ(game.get("ShopScript.lastOutcome"), "success");
    EXPECT_TRUE(views(game).empty()) << "the banner goes at once: " << views(game).dump();
    game.quit();
  }
  GameSession game(launch);
  game.ads({{"fill", 1.0}});
  bool appOpen = false, banner = false;
  game.advanceUntil(
      [&] {
        appOpen = appOpen || showing(game, "APPOPEN");
        banner = banner || !views(game).empty();
        return game.get("scene") == "Scenes/Swiming";
      },
      60.0);
  ASSERT_EQ(game.get("scene"), "Scenes/Swiming") << game.log();
  game.advanceUntil(
      [&] {
        banner = banner || !views(game).empty();
        return false;
      },
      200.0, 1.0);
  EXPECT_FALSE(appOpen) << "an app-open ad after ads were removed";
  EXPECT_FALSE(banner) << "a banner after ads were removed";
  EXPECT_EQ(game.get("common.isFirstShowAudiomMob"), true) << "a skippable audio ad played";
  EXPECT_EQ(game.log().find("callShowAudioMobSkipAds"), std::string::npos);
  game.set("Advertisements.TYPE_REWARD", game.get("Advertisements.TYPE_REWARD_OPEN_HAT"));
  game.call("Advertisements", "ShowRewardedAd");
  EXPECT_TRUE(game.advanceUntil([&] { return showing(game, "REWARDED"); }, 10.0, 0.1))
      << "rewarded videos stay after ads are removed\n"
      << game.log();
  game.quit();
}

}  // namespace
}  // namespace gr
