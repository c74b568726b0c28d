// The HUD, a station panel and a popup follow the chosen language: Chinese on a Chinese system
// before any choice, English after choosing it, labels shown later included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_session.h"

namespace gr {
namespace {

using test::GameSession;

struct Label {
  const char* name;
  const char* under;
  const char* chinese;
  const char* english;
};

// The HUD bars: the needs, the right-hand buttons, the map and the ad buttons (a boost caption
// is hidden until its boost runs, and reads the language when it shows).
const Label kHud[] = {
    {"Caption", "Hungry", "饥饿", "Hunger"},
    {"Caption", "Toilet", "厕所", "Toilet"},
    {"Label", "FlyToChangeMap", "换地图", "Change Map"},
    {"Label", "onTouchShop", "商店", "Shop"},
    {"Label", "onTouchChallenge", "挑战", "Challenge"},
    {"Label", "onTouchLuckySpin", "转盘", "Spin"},
    {"Label", "onTouchDailyTask", "任务", "Tasks"},
    {"Label", "onTouchNoads", "去广告", "No Ads"},
};
// The lifting panel, opened after the change.
const Label kStation[] = {
    {"Label", "BackHome", "返回", "Back"},
    {"Label", "TabToSpeed", "举起!", "Lift!"},
    {"txt_level", "TapLifting", "升级  Lv.1", "Upgrade  Lv.1"},
};

TEST(HudLanguageTest, EveryHudLabelAndTheStationPanelFollowTheChosenLanguage) {
  test::TempDir dir;
  GameSession game({"--headless", "--automation", "--data-dir", dir.path(), "--scene", "Scenes/Swiming", "--seed", "1",
                    "--remote-config", "off"},
                   {"LC_ALL=zh_CN.UTF-8"});
  ASSERT_EQ(game.get("scene"), "Scenes/Swiming") << game.log();
  game.advance(0.5);
  EXPECT_EQ(game.get("LanguageManager.currentLanguageCode"), "ZH") << "a Chinese system starts in Chinese";
  // Buttons of features not built yet are hidden; a hidden label reads the language when it
  // shows (the keys of every HUD file are checked in the game tests).
  std::vector<const Label*> shown;
  for (const Label& l : kHud)
    if (game.shown(l.under)) shown.push_back(&l);
  ASSERT_GE(shown.size(), 3u) << "the needs and the map button are always up";
  for (const Label* l : shown) EXPECT_EQ(game.node(l->name, l->under)["text"], l->chinese) << l->under;

  game.set("LanguageManager._currentLanguage", 0);  // English, as the chooser's first button sets it
  game.advance(0.1);
  for (const Label* l : shown) EXPECT_EQ(game.node(l->name, l->under)["text"], l->english) << l->under;

  ASSERT_EQ(game.walkTo("lifting_area")["outcome"], "arrived");
  game.advance(2.0);
  ASSERT_TRUE(game.shown("TapLifting"));
  for (const Label& l : kStation) EXPECT_EQ(game.node(l.name, l.under)["text"], l.english) << l.under;
  game.quit();
}

TEST(HudLanguageTest, ASystemWithoutATableLanguageStartsInEnglish) {
  test::TempDir dir;
  GameSession game({"--headless", "--automation", "--data-dir", dir.path(), "--scene", "Scenes/Swiming", "--seed", "1",
                    "--remote-config", "off"},
                   {"LC_ALL=de_DE.UTF-8"});
  game.advance(0.2);
  EXPECT_EQ(game.get("LanguageManager.currentLanguageCode"), "EN");
  EXPECT_EQ(game.node("Caption", "Toilet")["text"], "Toilet");
  game.quit();
}

}  // namespace
}  // namespace gr
