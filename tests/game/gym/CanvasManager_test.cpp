/*
 * Checks the gym canvas over the life of a scene: what it takes from the store at the start, how
 * it switches panels and HUD parts, and what it writes at the end. Saved values have to be put
 * into prefs() before load(), which starts the scene, and the quit values are read back after
 * engine.shutdown(). The restart test needs two engines on one store, so it does without the scene
 * fixture and resets the global values in common by hand.
 */
#include "game/gym/CanvasManager.h"

#include <unistd.h>

#include <filesystem>

#include "engine/automation/session.h"
#include "engine/prefs/sqlite_prefs.h"
#include "gym_fixture.h"

namespace gym::test {
namespace {

class Canvas : public GymScene {};

TEST_F(Canvas, TheSceneStartLoadsTheStoreAndDrawsTheHud) {
  prefs().setInt(common::Total_Coin, 1234);
  prefs().setInt(common::Save_Level, 2);
  prefs().setInt(common::Save_EXP, 45);
  prefs().setInt(common::Save_Lvl_Lift, 3);
  load();
  EXPECT_EQ(common::TotalCoin, 1234);
  EXPECT_EQ(common::save_level_Lift, 3);
  // Thousands are shortened to two decimals with a comma: 1234 reads "1,23K".
  EXPECT_EQ(canvas().coinLabel->text, "1,23K");
  EXPECT_EQ(canvas().strengthLabel->text, "45");
  EXPECT_EQ(canvas().cur_lvl->text, "2");
  EXPECT_EQ(canvas().next_lvl->text, "3");
  EXPECT_NEAR(canvas().sc_info_level->fillAmount, 45.0f / 280.0f, 1e-5f);  // level 2 is left at 280
  // A station at level n earns 1 + 2 + ... + n. Three stations at level 1 give 3, and lifting at
  // level 3 gives 6.
  EXPECT_EQ(common::Unit_InCome, 3 + 6);                                   // the values were computed for every station
  EXPECT_GE(canvas().list_UI.size(), 4u);
  EXPECT_TRUE(node("TopMain").activeSelf());
  EXPECT_FALSE(node("BottomMain").activeSelf());
  // No canvas call follows the change: the label has to pick up the global balance within one
  // frame.
  common::TotalCoin = 999;
  frames(1);
  EXPECT_EQ(canvas().coinLabel->text, "999");
}

TEST_F(Canvas, PanelsSwitchOneAtATimeOrTogether) {
  load();
  // True closes the other panels first, false opens the panel beside them.
  canvas().onShowUI("TapRunning", true);
  canvas().onShowUI("TapSwat", false);
  EXPECT_EQ(shownPanels(), (std::vector<std::string>{"TapRunning", "TapSwat"}));
  canvas().onShowUI("TapBoxing", true);
  EXPECT_EQ(shownPanels(), std::vector<std::string>{"TapBoxing"});
  canvas().offAllUI();
  EXPECT_TRUE(shownPanels().empty());
  canvas().offUIMainMenu();
  EXPECT_FALSE(node("TopMain").activeSelf());
  EXPECT_FALSE(node("MidMain").activeSelf());
  EXPECT_TRUE(node("BottomMain").activeSelf());
  canvas().showUIMainMenu();
  EXPECT_TRUE(node("MidMain").activeSelf());
  canvas().showHideButtonRight(false);
  for (const char* b : {"btn_Shop", "btn_Challenge", "bt_vqmm", "bt_daily_task", "FlyToChangeMap"})
    EXPECT_FALSE(node(b).activeSelf()) << b;  // no map travel from an activity either
}

TEST_F(Canvas, ALeftoverStrengthBoostComesBackAndRunsOut) {
  // The seconds left are kept as text. 1.6 s of play use up 1.5 s, and "0" is stored so the next
  // start does not revive the boost.
  prefs().setString(common::SAVE_TIME_20_PERCENT_EXP, "1.5");
  load();
  EXPECT_TRUE(common::up_20_percent_exp);
  EXPECT_TRUE(node("Effect20Exp").activeSelf());
  seconds(1.6f);
  EXPECT_FALSE(common::up_20_percent_exp);
  EXPECT_FALSE(node("Effect20Exp").activeSelf());
  EXPECT_EQ(prefs().getString(common::SAVE_TIME_20_PERCENT_EXP), "0");
}

TEST_F(Canvas, TheSceneEndStoresTheQuitTimeAndTheBoostLeft) {
  load();
  common::up_20_percent_exp = true;
  // Half a second of play takes the 100 s left down to 99.5, the value the shutdown must store.
  common::count_time_20_exp = 100.0f;
  seconds(0.5f);
  const auto before = std::chrono::system_clock::now();
  engine.shutdown();
  const std::string quit = prefs().getString(common::DataKey_Time_Quit_Game);
  const long long seconds = std::stoll(quit);
  EXPECT_NEAR(static_cast<double>(seconds),
              static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count()),
              2.0);
  EXPECT_NEAR(std::stof(prefs().getString(common::SAVE_TIME_20_PERCENT_EXP)), 99.5f, 0.05f);
  EXPECT_EQ(CanvasManager::Instants, nullptr);
}

// The quit time is the device's time of day, so a clock moved by automation (or a player's phone
// set forward) is what the next start compares against.
TEST_F(Canvas, TheQuitTimeIsTheDeviceClocksNotTheWallClocks) {
  load();
  // A pinned clock stands still while frames run: 1,700,000,000 + 86,400.5 is cut to 1700086400,
  // and the half second played below adds nothing.
  engine.deviceClock().pin(1'700'000'000.0);
  gr::automation::Session session(automation, kFrame);
  ASSERT_NE(session.handle(R"({"cmd":"clock","offset":86400.5})").find("\"ok\":true"), std::string::npos);
  seconds(0.5f);
  engine.shutdown();
  EXPECT_EQ(prefs().getString(common::DataKey_Time_Quit_Game), "1700086400");
}

// A second scene start on the same store finds what the first one trained.
TEST(CanvasRestart, TrainedValuesSurviveAQuitAndARestart) {
  registerGameComponents();
  gr::test::LogCapture quiet;
  // The process id keeps test runs side by side out of each other's folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("gymrise_gym_restart_test_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  for (int run = 0; run < 2; ++run) {
    // Clears the globals before each run, so what the second run finds can only come from the
    // store.
    common::resetToDefaults();
    gr::Engine engine;
    std::string error;
    auto store = gr::SqlitePrefs::open(dir.string(), &error);
    ASSERT_TRUE(store) << error;
    engine.setPrefs(std::move(store));
    common::attachPrefs(&engine.prefs());
    ASSERT_TRUE(engine.scene().loadNow("Scenes/GymTest"));
    engine.frame(kFrame);
    if (run == 0) {
      EventAnimation::Instants->updateInfoPlayer(EventAnimation::kLift);
      for (int i = 0; i < 20; ++i) EventAnimation::Instants->endOfAnimation("lifting");
      // Added to the balance alone, past the whole-game total. The second run therefore expects 80
      // + 100 - 75 = 105 coins but a total of 80.
      common::TotalCoin += 100;
      EventAnimation::Instants->onTouchUpdateLift();  // 75 coins
    } else {
      EXPECT_EQ(common::TotalCoin, 20 * 4 + 100 - 75);
      EXPECT_EQ(common::TotalCoinFullGame, 20 * 4);
      EXPECT_EQ(common::save_current_exp, 20.0f);
      EXPECT_EQ(common::save_level_Lift, 2);
      EXPECT_EQ(common::my_daily_task[2], 20);
      EXPECT_FALSE(engine.prefs().getString(common::DataKey_Time_Quit_Game).empty());
    }
    engine.shutdown();
    // Detached before the engine, which owns the store, goes out of scope at the end of this pass.
    common::attachPrefs(nullptr);
  }
  common::resetToDefaults();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gym::test
