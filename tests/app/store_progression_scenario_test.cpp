// The store and the progression panels through the real binary, as a player presses them from an
// empty data folder: buy a ticket pack, spend the day's spin turn and then a ticket, train until
// the lifting task reaches its target and collect it, remove the ads; after a restart every value
// shown is still there, no banner, app-open or skippable audio ad plays, and a rewarded video
// is still offered and pays. The lifting count starts one short of its target (set through
// automation): the hundred cycles in play would only repeat what one cycle shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/game_session.h"
#include "support/world_time_server.h"

namespace gr {
namespace {

using nlohmann::json;
using test::GameSession;

constexpr int kLifting = 2;                                   // the lifting row of the daily tasks
constexpr const char* kPrize = "PelmaquorinSave_Spin_Prize";  // the drawn prize until it is paid

class StoreProgressionScenario : public ::testing::Test {
 protected:
  std::vector<std::string> args(const char* clockOffset = "0") const {
    return {"--headless", "--automation", "--data-dir",     dir.path(),  "--seed",           "3",
            "--consent",  "accept",       "--clock-offset", clockOffset, "--world-time-url", worldTime.host()};
  }
  static void pressBack(GameSession& game) {
    game.ok({{"cmd", "key"}, {"key", "Escape"}, {"down", true}});
    game.advance(0.05);
    game.ok({{"cmd", "key"}, {"key", "Escape"}, {"down", false}});
    game.advance(0.2);
  }
  static bool showing(GameSession& game, const char* format) {
    const json s = game.ads()["showing"];
    return s.is_object() && s.value("format", "") == format;
  }
  static bool bannerUp(GameSession& game) { return !game.ads()["views"].empty(); }
  // Spins once and waits for the prize to be paid; returns the sector drawn.
  static int spin(GameSession& game) {
    game.click("onTouchSpin", "TaySpinDaily");
    EXPECT_EQ(game.get("Control_dayly.is_rotate"), true) << "the wheel turns";
    const int prize = game.get("Control_dayly.save_reward").get<int>();
    EXPECT_TRUE(game.advanceUntil([&] { return game.get("Control_dayly.is_rotate") == false; }, 20.0, 0.25));
    EXPECT_TRUE(game.advanceUntil([&] { return game.pref(kPrize, -1).get<int>() == -1; }, 10.0, 0.25))
        << "the prize of sector " << prize << " was never paid";
    return prize;
  }
  static int ticketsOf(int sector) { return sector == 4 ? 1 : sector == 1 ? 3 : sector == 5 ? 5 : 0; }

  struct Shown {
    long coins;
    int tickets, turns, collected;
  };
  static Shown shown(GameSession& game) {
    return {game.get("common.TotalCoin").get<long>(), game.get("common.num_ticket").get<int>(),
            game.get("common.num_turn_daily").get<int>(), game.get("common.receive_daily_task")[kLifting].get<int>()};
  }
  test::TempDir dir;
  test::WorldTimeServer worldTime;
};

TEST_F(StoreProgressionScenario, BuyTicketsSpinCollectATaskRemoveAdsAndRestart) {
  Shown before{};
  {
    GameSession game(args());
    worldTime.answer(game.ok({{"cmd", "clock"}})["unixTime"].get<std::int64_t>());
    game.ok({{"cmd", "frames"}, {"n", 1}});
    game.click("BtnEN");
    game.click("OkButton");
    ASSERT_TRUE(game.advanceUntil([&] { return game.get("scene") == "Scenes/Swiming"; }, 10.0)) << game.log();
    // Meters full and their first-time guides seen: the scenario is about the shop, not meals.
    game.set("common.isTutorialFirstEating", 1);
    game.set("common.isTutorialFirstToilet", 1);
    game.set("common.save_hungry", 1000.0);
    game.set("common.save_toilet", 400.0);
    ASSERT_TRUE(game.advanceUntil([&] { return game.get("common.num_turn_daily") == 1; }, 10.0))
        << "the world time brings the first day's turn\n"
        << game.log();
    ASSERT_TRUE(game.get("ShopScript.initSuccessIAP") == true) << game.log();
    if (game.shown("TaySpinDaily")) game.click("onCloseDayly", "TaySpinDaily");  // the new-day opening

    // A ticket pack from the shop's purchases page; Escape closes the shop.
    game.click("onTouchShowIap");
    ASSERT_TRUE(game.shown("Inapp", "ShopMall"));
    const int tickets = game.get("common.num_ticket").get<int>();
    game.ok({{"cmd", "store"}, {"next", "success"}});
    game.click("BuyTicket10", "Inapp");
    game.advance(0.2);
    EXPECT_EQ(game.get("ShopScript.lastOutcome"), "success");
    EXPECT_EQ(game.get("common.num_ticket").get<int>(), tickets + 10);
    pressBack(game);
    EXPECT_FALSE(game.shown("ShopMall")) << "the back key leaves the shop";

    // The day's turn, then a ticket once the turns are gone.
    game.click("onTouchLuckySpin");
    ASSERT_TRUE(game.shown("TaySpinDaily"));
    const int turns = game.get("common.num_turn_daily").get<int>();
    ASSERT_GE(turns, 1) << "a new player has the day's turn";
    int ticketsNow = game.get("common.num_ticket").get<int>();
    for (int t = 0; t < turns; ++t) {
      const int prize = spin(game);
      ticketsNow += ticketsOf(prize);
    }
    EXPECT_EQ(game.get("common.num_turn_daily").get<int>(), 0);
    EXPECT_EQ(game.get("common.num_ticket").get<int>(), ticketsNow) << "a turn spent no ticket";
    const int prize = spin(game);
    EXPECT_EQ(game.get("common.num_ticket").get<int>(), ticketsNow - 1 + ticketsOf(prize))
        << "the spin past the turns costs one ticket (sector " << prize << ")";
    EXPECT_EQ(game.get("common.num_turn_daily").get<int>(), 0) << "turns never go negative";
    game.click("onCloseDayly", "TaySpinDaily");
    EXPECT_FALSE(game.shown("TaySpinDaily"));

    // Train until the lifting task reaches its target, then collect it.
    json counts = game.get("common.my_daily_task");
    const int target = game.get("common.daily_task_target")[kLifting].get<int>();
    counts[kLifting] = target - 1;
    game.set("common.my_daily_task", counts);
    EXPECT_EQ(game.walkTo("lifting_area", 40.0)["outcome"], "arrived");
    ASSERT_TRUE(game.shown("TapLifting"));
    ASSERT_TRUE(game.advanceUntil(
        [&] {
          game.click("TabToSpeed", "TapLifting");
          return game.get("common.my_daily_task")[kLifting].get<int>() >= target;
        },
        30.0, 0.25))
        << "training never counted a lift";
    // The way out is refused mid-repetition of a sped-up lift: wait for the plain pace.
    ASSERT_TRUE(game.advanceUntil([&] { return game.get("CharacterScript._status") == 4; }, 10.0));
    game.click("BackHome", "TapLifting");
    ASSERT_TRUE(game.advanceUntil([&] { return game.get("CharacterScript._status") == 0; }, 5.0))
        << "still training: " << game.get("CharacterScript._status") << ", lifting panel " << game.shown("TapLifting");
    game.click("onTouchDailyTask");
    ASSERT_TRUE(game.shown("TapDailyTask"));
    const long coins = game.get("common.TotalCoin").get<long>();
    const int reward = game.get("common.money_target_daily_task")[kLifting].get<int>();
    game.click("onTouchReceiveTask", "itemDailyTask_2");
    EXPECT_EQ(game.get("common.TotalCoin").get<long>(), coins + reward);
    EXPECT_EQ(game.get("common.receive_daily_task")[kLifting], 1);
    EXPECT_TRUE(game.shown("btn_done", "itemDailyTask_2")) << "the collected row shows its mark";
    game.click("btn_CloseDailyTask", "TapDailyTask");

    // Remove the ads: the banner goes at once.
    ASSERT_TRUE(game.advanceUntil([&] { return bannerUp(game); }, 200.0, 1.0))
        << "the case needs a banner before the purchase\n"
        << game.log();
    game.click("onTouchShowIap");
    game.ok({{"cmd", "store"}, {"next", "success"}});
    game.click("BuyRemoveAds", "Inapp");
    game.advance(0.2);
    EXPECT_EQ(game.pref(game.keyOf("DataKey_RemoveAds"), "").get<std::string>(), "1");
    EXPECT_FALSE(bannerUp(game)) << game.ads().dump();
    pressBack(game);
    before = shown(game);
    game.quit();
  }

  // An hour later on the device (the world time as before: the same day, the same task period),
  // so the offline income waits with its video.
  GameSession game(args("3600"));
  game.ads({{"fill", 1.0}, {"duration", 1.0}, {"rewarded", "watch"}});
  bool appOpen = false, banner = false;
  auto watch = [&] {
    appOpen = appOpen || showing(game, "APPOPEN");
    banner = banner || bannerUp(game);
  };
  ASSERT_TRUE(game.advanceUntil(
      [&] {
        watch();
        return game.get("scene") == "Scenes/Swiming";
      },
      60.0))
      << game.log();
  const Shown after = shown(game);
  EXPECT_EQ(after.coins, before.coins);
  EXPECT_EQ(after.tickets, before.tickets);
  EXPECT_EQ(after.turns, before.turns);
  EXPECT_EQ(after.collected, 1);

  // The offline income's video: still offered, and it pays.
  ASSERT_TRUE(game.advanceUntil([&] { return game.shown("OfflineIncom"); }, 5.0, 0.1)) << game.log();
  const long offline = static_cast<long>(game.get("common.money_offline_xxx").get<double>());
  ASSERT_GT(offline, 0);
  const int granted = game.get("Advertisements.rewardsGranted").get<int>();
  game.click("onTouchRewardOfflineInCome", "OfflineIncom");
  EXPECT_TRUE(game.advanceUntil([&] { return showing(game, "REWARDED"); }, 10.0, 0.1))
      << "rewarded videos stay after ads are removed\n"
      << game.log();
  EXPECT_TRUE(
      game.advanceUntil([&] { return game.get("Advertisements.rewardsGranted").get<int>() == granted + 1; }, 10.0, 0.1))
      << "the watched video paid nothing";
  EXPECT_GE(game.get("common.TotalCoin").get<long>(), before.coins + offline);
  EXPECT_FALSE(game.shown("OfflineIncom"));

  if (game.shown("TaySpinDaily")) game.click("onCloseDayly", "TaySpinDaily");
  game.click("onTouchDailyTask");
  EXPECT_TRUE(game.shown("btn_done", "itemDailyTask_2")) << "the collected mark after the restart";
  game.click("btn_CloseDailyTask", "TapDailyTask");
  game.advanceUntil(
      [&] {
        watch();
        return false;
      },
      200.0, 1.0);
  EXPECT_FALSE(appOpen) << "an app-open ad after ads were removed";
  EXPECT_FALSE(banner) << "a banner after ads were removed";
  EXPECT_EQ(game.get("common.isFirstShowAudiomMob"), true) << "a skippable audio ad played";
  EXPECT_EQ(game.log().find("callShowAudioMobSkipAds"), std::string::npos);
  game.quit();
}

}  // namespace
}  // namespace gr
