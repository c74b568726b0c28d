// The first launch from an empty data folder and the launch after it, as a player meets them:
// the language chooser and the consent form, then the gym; next time neither, and the
// returning player's app-open ad before the gym.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_session.h"

namespace gr {
namespace {

using nlohmann::json;
using test::GameSession;

constexpr int kSpanish = 3;  // LanguageName::SP, the fourth button

class FirstLaunchTest : public ::testing::Test {
 protected:
  // The bundled remote configuration: its app-open switch is what loads the app-open ad.
  std::vector<std::string> args() const {
    return {"--headless", "--automation", "--data-dir", dir.path(), "--seed", "1"};
  }
  static bool adShowing(GameSession& game, const char* format) {
    const json showing = game.ads()["showing"];
    return showing.is_object() && showing.value("format", "") == format;
  }
  test::TempDir dir;
};

TEST_F(FirstLaunchTest, TheChooserAndTheConsentComeOnceThenTheReturningPathShowsTheAppOpenAd) {
  {
    GameSession game(args());
    ASSERT_EQ(game.get("scene"), "Scenes/Loading");
    game.ok({{"cmd", "frames"}, {"n", 1}});
    EXPECT_TRUE(game.get("LanguageManager.popupShown").get<bool>()) << "no language chooser on a first launch";
    EXPECT_EQ(game.ok({{"cmd", "consent"}})["form"], true) << "no consent form on a first launch";

    // The consent form covers the chooser: no tap reaches it before the answer.
    const json early = game.send({{"cmd", "click"}, {"name", "BtnSP"}});
    EXPECT_EQ(early["ok"], false) << early.dump();
    game.click("AcceptButton");
    EXPECT_EQ(game.ok({{"cmd", "consent"}})["state"], "accept");
    game.click("BtnSP");
    EXPECT_EQ(game.get("LanguageManager._currentLanguage"), kSpanish);
    EXPECT_EQ(game.node("Check", "BtnSP")["activeInHierarchy"], true) << "the chosen button wears the tick";
    EXPECT_EQ(game.node("Check", "BtnEN")["activeInHierarchy"], false);
    game.click("OkButton");
    EXPECT_FALSE(game.get("LanguageManager.popupShown").get<bool>());
    EXPECT_EQ(game.pref("LAN", -1), kSpanish);
    EXPECT_EQ(game.pref("ConsentStatus", ""), "accept");

    EXPECT_TRUE(game.advanceUntil([&] { return game.get("scene") == "Scenes/Swiming"; }, 5.0))
        << "a first launch enters the gym 2 s after the answers\n"
        << game.log();
    EXPECT_FALSE(adShowing(game, "APPOPEN")) << "no app-open ad on a first launch";
    game.quit();
  }

  GameSession game(args());
  game.ok({{"cmd", "frames"}, {"n", 1}});
  EXPECT_FALSE(game.get("LanguageManager.popupShown").get<bool>()) << "the chooser came back";
  EXPECT_EQ(game.get("LanguageManager._currentLanguage"), kSpanish) << "the chosen language is applied";
  EXPECT_EQ(game.ok({{"cmd", "consent"}}), (json{{"ok", true}, {"state", "accept"}, {"form", false}}));
  EXPECT_EQ(game.get("Lobby.timeScrolling"), 30.0) << "a returning player's bar";

  // The app-open ad comes about 5 s after it loaded, never before; the gym after it closes.
  game.ads({{"fill", 1.0}});
  game.advance(4.5);
  EXPECT_FALSE(adShowing(game, "APPOPEN")) << "the app-open ad came before its 5 s";
  EXPECT_EQ(game.get("scene"), "Scenes/Loading");
  ASSERT_TRUE(game.advanceUntil([&] { return adShowing(game, "APPOPEN"); }, 10.0, 0.1))
      << "no app-open ad on a returning launch\n"
      << game.log();
  const double shownAt = game.get("time").get<double>();  // game time stops while the ad is up
  double loadedAt = -1.0;                                 // the analytics event of the app-open load that succeeded
  const json events = game.ok({{"cmd", "events"}})["events"];
  for (const json& e : events)
    if (e.value("name", "") == "ad_open_load" && e["params"].empty()) loadedAt = e.value("time", -1.0);
  ASSERT_GE(loadedAt, 0.0) << "no app-open load in the analytics";
  EXPECT_NEAR(shownAt - loadedAt, 5.0, 0.15) << "loaded at " << loadedAt << " s, shown at " << shownAt << " s";
  EXPECT_EQ(game.get("scene"), "Scenes/Loading") << "the gym waits for the ad";
  EXPECT_TRUE(game.advanceUntil([&] { return game.get("scene") == "Scenes/Swiming"; }, 15.0))
      << "the gym never came after the app-open ad\n"
      << game.log();
  game.quit();
}

}  // namespace
}  // namespace gr
