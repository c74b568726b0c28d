// Back the next day through the real binary: the world time brings the day's spin turn while the
// offline income is on screen; the wheel waits for the claim, then opens over the free character.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/game_session.h"
#include "support/world_time_server.h"

namespace gr {
namespace {

using test::GameSession;

constexpr std::int64_t kDay = 86400;

std::vector<std::string> gymArgs(const std::string& dir, const std::string& host, std::int64_t clockOffset) {
  return {"--headless",       "--automation",
          "--data-dir",       dir,
          "--scene",          "Scenes/Swiming",
          "--seed",           "2",
          "--remote-config",  "off",
          "--world-time-url", host,
          "--clock-offset",   std::to_string(clockOffset)};
}

TEST(SpinNewDay, TheWheelWaitsForTheOfflineClaimThenOpens) {
  test::TempDir dir;
  test::WorldTimeServer server;
  const std::int64_t today = 1767268800;  // 2026-01-01 12:00 UTC
  server.answer(today);
  {
    GameSession game(gymArgs(dir.path(), server.host(), 0));
    ASSERT_TRUE(game.advanceUntil([&] { return game.get("common.num_turn_daily").get<int>() == 1; }, 10.0))
        << "the first day's turn";
    game.advance(6.0);  // the quit time is stored every 5 s of play
    EXPECT_FALSE(game.shown("TaySpinDaily")) << "the very first day opens nothing";
    game.quit();
  }
  server.answer(today + kDay);
  GameSession game(gymArgs(dir.path(), server.host(), 3600));
  game.ok({{"cmd", "frames"}, {"n", 2}});
  ASSERT_TRUE(game.shown("OfflineIncom")) << game.log();
  ASSERT_TRUE(game.advanceUntil([&] { return game.get("common.num_turn_daily").get<int>() == 2; }, 10.0))
      << "the new day's turn";
  game.advance(1.0);
  EXPECT_FALSE(game.shown("TaySpinDaily")) << "nothing opens over the offline panel";
  game.click("onClaimOffline(false)", "OfflineIncom");
  game.advance(0.5);
  EXPECT_FALSE(game.shown("OfflineIncom"));
  EXPECT_TRUE(game.shown("TaySpinDaily")) << "the wheel comes once the character is free";
  const std::string turns = game.node("txt_turn", "TaySpinDaily")["text"].get<std::string>();
  EXPECT_NE(turns.find(" 2 "), std::string::npos) << turns;  // "你有 2 幸运旋转" in the system's language
  game.quit();
}

}  // namespace
}  // namespace gr
