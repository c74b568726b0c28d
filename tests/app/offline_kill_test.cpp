// Offline income through a kill of the real binary: the quit time is stored while the game is
// played, so a game killed without a scene end still pays its time away on the next start; the
// five-times video pays once. Also which runs ask for the world time.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "app/options.h"
#include "game/gym/CanvasManager.h"
#include "support/game_session.h"

namespace gr {
namespace {

using nlohmann::json;
using test::GameSession;

std::vector<std::string> gymArgs(const std::string& dir, const std::string& clockOffset) {
  return {"--headless",      "--automation", "--data-dir",     dir,        "--scene", "Scenes/Swiming", "--seed", "1",
          "--remote-config", "off",          "--clock-offset", clockOffset};
}

TEST(OfflineKill, AKilledGameStillPaysTheHourAwayAndTheVideoPaysFiveTimesOnce) {
  test::TempDir dir;
  std::int64_t lastStored = 0;
  {
    GameSession game(gymArgs(dir.path(), "0"));
    game.advance(6.0);  // the quit time is stored every 5 s of play
    const json key = game.pref(game.keyOf("DataKey_Time_Quit_Game"), "");
    ASSERT_FALSE(key.get<std::string>().empty()) << "no quit time stored during play";
    lastStored = std::stoll(key.get<std::string>());
    const std::int64_t now = game.ok({{"cmd", "clock"}})["unixTime"].get<std::int64_t>();
    EXPECT_LE(lastStored, now);
    EXPECT_GE(lastStored, now - 6);
    game.client().signal(SIGKILL);
    EXPECT_EQ(game.client().wait(), 128 + SIGKILL);
  }
  GameSession game(gymArgs(dir.path(), "3600"));
  game.ok({{"cmd", "frames"}, {"n", 2}});
  ASSERT_EQ(game.get("CanvasManager.offlineOfferOpen"), true) << game.log();
  EXPECT_TRUE(game.shown("OfflineIncom"));
  const int income = game.get("common.Unit_InCome").get<int>();
  ASSERT_GT(income, 0);
  EXPECT_EQ(game.get("common.money_offline").get<double>(), 360.0 * income);
  const long coins = game.get("common.TotalCoin").get<long>();

  game.ads({{"fill", 1.0}, {"duration", 1.0}, {"load_delay", 0.2}, {"rewarded", "watch"}});
  game.advance(3.0);  // the video loads (its first load began before these settings)
  const int granted = game.get("Advertisements.rewardsGranted").get<int>();
  game.click("onTouchRewardOfflineInCome", "OfflineIncom");
  EXPECT_TRUE(game.advanceUntil([&] { return game.get("Advertisements.rewardsGranted").get<int>() == granted + 1; },
                                10.0, 0.1));
  EXPECT_EQ(game.get("common.TotalCoin").get<long>(), coins + 5L * 360 * income);
  EXPECT_FALSE(game.shown("OfflineIncom"));
  game.call("CanvasManager", "onClaimOffline", json::array({false}));  // a late second claim
  EXPECT_EQ(game.get("common.TotalCoin").get<long>(), coins + 5L * 360 * income);
  EXPECT_EQ(game.get("CharacterScript.is_stop_move"), false) << "the character walks again";
  game.quit();
}

TEST(WorldTimeOption, OnlyAPlayersWindowAsksThePublicHostUnlessAHostIsGiven) {
  struct Case {
    std::vector<const char*> args;
    std::string host;
  } cases[] = {
      {{}, CanvasManager::kPublicWorldTimeHost},
      {{"--headless"}, ""},
      {{"--headless", "--automation"}, ""},
      {{"--automation-port", "7000"}, ""},
      {{"--offscreen"}, ""},
      {{"--headless", "--world-time-url", "http://127.0.0.1:9"}, "http://127.0.0.1:9"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"gymrise"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const app::ParsedCommandLine parsed = app::parseCommandLine(static_cast<int>(argv.size()), argv.data());
    ASSERT_TRUE(parsed.run) << parsed.err;
    EXPECT_EQ(app::worldTimeHostFor(parsed.options), c.host);
  }
  for (const char* bad : {"worldtime", "ftp://host", "http://host/api/timezone/Asia/Bangkok"}) {
    SCOPED_TRACE(bad);
    const char* argv[] = {"gymrise", "--world-time-url", bad};
    const app::ParsedCommandLine parsed = app::parseCommandLine(3, argv);
    EXPECT_FALSE(parsed.run);
    EXPECT_EQ(parsed.exitCode, 2);
    EXPECT_NE(parsed.err.find("--world-time-url"), std::string::npos) << parsed.err;
  }
}

}  // namespace
}  // namespace gr
