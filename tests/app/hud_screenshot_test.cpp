// The gym drawn offscreen with the HUD and the lifting panel open: the labels say what a player
// should read, and the screenshot is a real picture of the frame (size, not one flat colour).
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "support/game_session.h"

namespace gr {
namespace {

using nlohmann::json;
using test::GameSession;

constexpr int kWidth = 960;
constexpr int kHeight = 540;

// Mesa unloads its driver at exit, which LeakSanitizer takes for a leak: not ours to judge.
std::vector<std::string> drawingEnv() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
          std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0"};
}

struct Png {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  unsigned pixel(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2];
  }
};

Png readPng(const std::string& file) {
  Png png;
  int channels = 0;
  stbi_uc* data = stbi_load(file.c_str(), &png.width, &png.height, &channels, 4);
  if (!data) return {};
  png.rgba.assign(data, data + static_cast<size_t>(png.width) * static_cast<size_t>(png.height) * 4);
  stbi_image_free(data);
  return png;
}

TEST(HudScreenshotTest, TheGymWithTheLiftingPanelShowsItsLabelsAndARealPicture) {
  test::TempDir dir;
  GameSession game(
      {"--headless", "--offscreen", "--automation", "--data-dir", dir.path(), "--scene", "Scenes/Swiming", "--seed",
       "1", "--remote-config", "off", "--dt", "0.05", "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight)},
      drawingEnv());
  ASSERT_EQ(game.get("scene"), "Scenes/Swiming") << game.log();
  ASSERT_EQ(game.walkTo("lifting_area")["outcome"], "arrived");
  game.advance(2.0);
  ASSERT_TRUE(game.shown("TapLifting"));

  // HUD: the balance and strength as the game holds them, the level pair.
  const long coins = game.get("common.TotalCoin").get<long>();
  EXPECT_EQ(game.node("Value", "Coin")["text"], game.call("common", "FormatMoneyK", {coins}))
      << "the coin label shows the balance";
  EXPECT_EQ(game.node("cur_lvl", "TopMain")["text"], std::to_string(game.get("common.save_current_level").get<int>()));
  EXPECT_EQ(game.node("next_lvl", "TopMain")["text"],
            std::to_string(game.get("common.save_current_level").get<int>() + 1));
  // The panel: its fixed Chinese texts and the upgrade label of the current level.
  EXPECT_EQ(game.node("Label", "BackHome")["text"], "返回");
  EXPECT_EQ(game.node("txt_stronger", "TapLifting")["text"], "点击让自己变得更强壮");
  EXPECT_EQ(game.node("txt_level", "TapLifting")["text"], "升级  Lv.1");

  const json shot = game.ok({{"cmd", "screenshot"}, {"file", "hud.png"}});
  const std::string file = dir.path() + "/screenshots/hud.png";
  EXPECT_EQ(shot["path"], file);
  const Png png = readPng(file);
  ASSERT_FALSE(png.rgba.empty()) << "not a PNG: " << file << "\n" << stbi_failure_reason();
  EXPECT_EQ(png.width, kWidth);
  EXPECT_EQ(png.height, kHeight);
  // A grid of samples over the frame: the gym, the HUD and the panel give many colours.
  std::set<unsigned> colours;
  for (int y = 10; y < png.height; y += png.height / 9)
    for (int x = 10; x < png.width; x += png.width / 16) colours.insert(png.pixel(x, y));
  EXPECT_GE(colours.size(), 8u) << "the frame is (nearly) one flat colour";
  game.quit();
}

}  // namespace
}  // namespace gr
