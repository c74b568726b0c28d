// The idle loop through the real binary, as a player meets it from an empty data folder: train,
// go hungry and eat from the shop the first-meal guide points to, need the toilet and be sent
// away from a station, visit it, take a flying pickup; then the game is killed, the device
// clock moves an hour, and the next start pays the capped offline time (360 s x income). The
// world time comes from the in-process stand-in.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "support/game_session.h"
#include "support/world_time_server.h"

namespace gr {
namespace {

using nlohmann::json;
using test::GameSession;

class IdleLoopScenario : public ::testing::Test {
 protected:
  std::vector<std::string> args(const std::string& clockOffset) const {
    return {"--headless", "--automation",   "--data-dir", dir.path(),         "--seed",
            "3",          "--clock-offset", clockOffset,  "--world-time-url", worldTime.host()};
  }
  static bool said(GameSession& game, const std::string& text) {
    for (const std::string& m : game.messages())
      if (m == text) return true;
    return false;
  }
  // The first launch's two questions, then the gym.
  static void enterGym(GameSession& game) {
    game.ok({{"cmd", "frames"}, {"n", 1}});
    game.click("AcceptButton");
    game.click("BtnZH");
    game.click("OkButton");
    ASSERT_TRUE(game.advanceUntil([&] { return game.get("scene") == "Scenes/Swiming"; }, 10.0)) << game.log();
    game.advance(1.0);
  }
  static void walkTo(GameSession& game, const std::string& node) {
    EXPECT_EQ(game.walkTo(node, 40.0)["outcome"], "arrived") << node;
  }
  static std::int64_t deviceTime(GameSession& game) { return game.ok({{"cmd", "clock"}})["unixTime"]; }

  test::TempDir dir;
  test::WorldTimeServer worldTime;
};

TEST_F(IdleLoopScenario, TrainEatGoToTheToiletTakeAPickupThenAKilledGamePaysTheHourAway) {
  std::int64_t resetAt = 0;
  {
    GameSession game(args("0"));
    worldTime.answer(deviceTime(game));
    game.ads({{"fill", 1.0}, {"duration", 1.0}, {"load_delay", 0.2}, {"rewarded", "watch"}});
    enterGym(game);
    ASSERT_TRUE(game.advanceUntil([&] { return game.get("CanvasManager.worldTimeKnown") == true; }, 10.0))
        << "the world time was never asked or never applied\n"
        << game.log();
    EXPECT_GE(worldTime.hits.load(), 1);
    resetAt = game.get("CanvasManager.timeResetDailyTask").get<std::int64_t>();
    EXPECT_EQ(resetAt - game.get("CanvasManager.save_unixtime").get<std::int64_t>(), 10 * 3600)
        << "the first world time schedules the daily reset 10 h on";

    // Train: a few lifts, then out again.
    walkTo(game, "lifting_area");
    ASSERT_TRUE(game.shown("TapLifting"));
    const double strength = game.get("common.save_current_exp").get<double>();
    for (int i = 0; i < 6; ++i) game.click("TabToSpeed", "TapLifting");
    game.advance(4.0);
    EXPECT_GT(game.get("common.save_current_exp").get<double>(), strength) << "training paid no strength";
    game.click("BackHome", "TapLifting");
    game.advance(2.0);
    ASSERT_EQ(game.get("CharacterScript._status"), 0);

    // Hunger runs out in play; the guide leads through the shop button to a free first meal.
    game.set("common.save_toilet", 400.0);
    game.set("common.save_hungry", 1.5);
    ASSERT_TRUE(game.advanceUntil([&] { return game.shown("TutorialUI"); }, 6.0));
    EXPECT_EQ(game.get("common.save_hungry"), 0.0);
    EXPECT_EQ(game.get("common.status_hungry"), true);
    EXPECT_EQ(game.node("txt_content", "TutorialUI")["text"], "哎呀,我们给你弄点吃的吧.");
    game.click("ContinousTutorial", "TutorialUI");
    EXPECT_TRUE(game.shown("nd_hand4")) << "the hand points at the shop button";
    game.click("onTouchShop", "btn_Shop");
    ASSERT_TRUE(game.shown("Food", "ShopMall"));
    EXPECT_TRUE(game.shown("nd_hand5")) << "the hand points at the food";
    EXPECT_FALSE(game.shown("newItemShopOpen")) << "the guide's shop visit gives no festive hat";
    game.click("eatHamberger(0)", "ShopMall");
    EXPECT_NEAR(game.get("common.save_hungry").get<double>(), 1000.0, 1.0) << "the free first meal fills it";
    EXPECT_EQ(game.pref(game.keyOf("Show_tutorial_First_Hungry"), 0), 1);
    game.advance(4.0);  // the food flies, the character eats
    EXPECT_EQ(game.get("CharacterScript._status"), 0);
    EXPECT_EQ(game.get("common.status_hungry"), false);

    // The toilet runs out: its guide, the refusal at a station, the visit that refills it.
    game.set("common.save_toilet", 1.5);
    ASSERT_TRUE(game.advanceUntil([&] { return game.shown("TutorialUI"); }, 6.0));
    EXPECT_EQ(game.node("txt_content", "TutorialUI")["text"], "如果不舒服就不能运动.厕所在这边.");
    game.click("ContinousTutorial", "TutorialUI");
    game.messages();  // what was said before
    walkTo(game, "running_area");
    EXPECT_EQ(game.get("CharacterScript._status"), 0) << "the treadmill took the character";
    EXPECT_TRUE(said(game, "你得去上厕所!!!"));
    walkTo(game, "GotoToilet");
    ASSERT_TRUE(game.shown("TapGoToToilet"));
    game.click("gotoToilet", "TapGoToToilet");
    ASSERT_TRUE(game.advanceUntil([&] { return game.get("CharacterScript._status") == 0; }, 15.0));
    EXPECT_NEAR(game.get("common.save_toilet").get<double>(), 400.0, 5.0) << "the visit refilled nothing";

    // A flying pickup, taken with its video: its kind is granted once.
    ASSERT_TRUE(game.advanceUntil(
        [&] {
          return !game.ok({{"cmd", "list"}, {"what", "nodes"}, {"under", "ItemFlyAround"}})["names"].empty();
        },
        60.0, 1.0))
        << "no pickup flew within a minute";
    const std::string pickup =
        game.ok({{"cmd", "list"}, {"what", "nodes"}, {"under", "ItemFlyAround"}})["names"][0].get<std::string>();
    const int granted = game.get("Advertisements.rewardsGranted").get<int>();
    const long coins = game.get("common.TotalCoin").get<long>();
    game.ok({{"cmd", "click"}, {"path", pickup}});
    ASSERT_TRUE(game.advanceUntil([&] { return game.get("Advertisements.rewardsGranted").get<int>() == granted + 1; },
                                  10.0, 0.1))
        << pickup;
    EXPECT_EQ(game.get("common.item_type_support"), -1) << "the kind is paid and cleared";
    const bool paid = game.get("common.TotalCoin").get<long>() > coins ||
                      game.get("CanvasManager.time_x2_coin").get<double>() > 0.0 ||
                      game.get("CanvasManager.time_x2_energy").get<double>() > 0.0;
    EXPECT_TRUE(paid) << pickup << " granted nothing";

    game.advance(6.0);  // the quit time is stored every 5 s of play
    game.client().signal(SIGKILL);
    EXPECT_EQ(game.client().wait(), 128 + SIGKILL);
  }

  // An hour later on the device clock: the capped six minutes of income, claimed once.
  GameSession game(args("3600"));
  worldTime.answer(deviceTime(game));
  ASSERT_TRUE(game.advanceUntil([&] { return game.get("scene") == "Scenes/Swiming"; }, 15.0)) << game.log();
  ASSERT_TRUE(game.advanceUntil([&] { return game.shown("OfflineIncom"); }, 5.0, 0.1)) << game.log();
  const int income = game.get("common.Unit_InCome").get<int>();
  ASSERT_GT(income, 0);
  EXPECT_EQ(game.get("common.money_offline").get<double>(), 360.0 * income);
  const long coins = game.get("common.TotalCoin").get<long>();
  game.click("onClaimOffline(false)", "OfflineIncom");
  EXPECT_EQ(game.get("common.TotalCoin").get<long>(), coins + 360L * income);
  EXPECT_FALSE(game.shown("OfflineIncom"));
  EXPECT_GT(game.get("common.save_toilet").get<double>(), 300.0) << "the meters came back as stored";
  ASSERT_TRUE(game.advanceUntil([&] { return game.get("CanvasManager.worldTimeKnown") == true; }, 10.0));
  EXPECT_EQ(game.get("CanvasManager.timeResetDailyTask").get<std::int64_t>(), resetAt)
      << "an hour on, the daily reset still waits for its time";
  EXPECT_EQ(game.pref(game.keyOf("Show_tutorial_First_Hungry"), 0), 1) << "the first meal is never asked again";
  game.quit();
}

}  // namespace
}  // namespace gr
