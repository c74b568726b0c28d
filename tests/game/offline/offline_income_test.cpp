// Offline income: the once-per-launch check on the stored quit time, the panel, the claims, and
// the quit time written during play so that a killed game still pays.
#include <string>

#include "game/gym/gym_fixture.h"

namespace gym::test {
namespace {

constexpr int64_t kNow = 1767268800;  // 2026-01-01 12:00 UTC
constexpr int kIncome = 4;            // all four stations at level 1

// The income check reads its inputs from process-wide state, so the clock is pinned and start-up
// marked as finished before a test calls load(). With the clock pinned, a quit time of kNow minus
// n gives exactly n seconds away, however long the test runs.
class OfflineIncome : public GymScene {
 protected:
  OfflineIncome() {
    engine.deviceClock().pin(static_cast<double>(kNow));
    common::is_open_game = true;
  }
  void quitAgo(int64_t seconds) { prefs().setString(common::DataKey_Time_Quit_Game, std::to_string(kNow - seconds)); }
  // The panel must already be open, because its pointer is used at once. A missing child gives an
  // empty text, so a wrong name fails the comparison instead of crashing.
  std::string label(const std::string& name) const {
    gr::Node* n = canvas().panel("OfflineIncom")->findDeep(name);
    return n ? n->getComponent<gr::Text>()->text : "";
  }
  bool offerShown() const { return panelShown("OfflineIncom"); }
};

TEST_F(OfflineIncome, PaysTheTimeAwayUpToSixMinutesOnlyWhenAQuitTimeIsBehindTheClock) {
  struct Case {
    const char* what;
    std::string stored;  // the quit time's text; empty: none stored
    int64_t paidSeconds;
  } cases[] = {
      {"an hour away", std::to_string(kNow - 3600), 360},
      {"ten seconds away", std::to_string(kNow - 10), 10},
      {"exactly the cap", std::to_string(kNow - 360), 360},
      {"the clock set back before the quit time", std::to_string(kNow + 600), 0},
      {"no time away", std::to_string(kNow), 0},
      {"a damaged quit time", "yesterday", 0},
      {"a quit time with trailing text", std::to_string(kNow - 60) + "s", 0},
      {"no quit time", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The check's flag and both amounts are globals and the quit time is a stored preference, so
    // without this full reset a case would see the result of the one before it. The preferences
    // are emptied before the case's own quit time is written, and load() comes last because it
    // triggers the check.
    engine.scene().clear(false);
    frames(1);
    common::resetToDefaults();
    common::is_open_game = true;
    prefs().deleteAll();
    if (!c.stored.empty()) prefs().setString(common::DataKey_Time_Quit_Game, c.stored);
    load();
    EXPECT_FALSE(common::isCheckMoneyInCome) << "the check ran";
    EXPECT_EQ(offerShown(), c.paidSeconds > 0);
    // An hour away is 3600 s, capped to 360, so 360 * 4 = 1440 coins and 7200 for the fivefold
    // claim. Ten seconds give 40 and 200. A quit time ahead of the clock gives 0, not a negative
    // amount.
    EXPECT_EQ(common::money_offline, static_cast<float>(c.paidSeconds * kIncome));
    EXPECT_EQ(common::money_offline_xxx, static_cast<float>(c.paidSeconds * kIncome * 5));
    EXPECT_GE(common::money_offline, 0.0f);
    if (c.paidSeconds > 0) {
      EXPECT_EQ(label("txt_time"), std::to_string(c.paidSeconds) + "s");
      EXPECT_EQ(label("txt_coin"), common::FormatMoneyK(static_cast<float>(c.paidSeconds * kIncome)));
      // An open offer holds the character, and the claim tests below check that it is let go
      // again.
      EXPECT_EQ(character()->_status, STATUS::OPENTAP);
      EXPECT_TRUE(character()->is_stop_move);
    }
  }
}

TEST_F(OfflineIncome, TheCheckRunsOncePerLaunchEvenWhenItPaidNothing) {
  prefs().setString(common::DataKey_Time_Quit_Game, std::to_string(kNow + 600));  // clock set back
  load();
  EXPECT_FALSE(offerShown());
  // The stored quit time now lies 3400 s behind the clock, so a second check would pay the full
  // cap. Nothing being paid shows that the first check used up the launch's one chance.
  engine.deviceClock().pin(static_cast<double>(kNow + 4000));  // the clock put right again
  events().updateInfoPlayer(EventAnimation::kLift);
  EXPECT_FALSE(offerShown());
  EXPECT_EQ(common::money_offline, 0.0f);
}

TEST_F(OfflineIncome, WaitsForTheEndOfStartUpAndSkipsTheTutorial) {
  quitAgo(3600);
  common::is_open_game = false;
  load();
  EXPECT_FALSE(offerShown());
  EXPECT_TRUE(common::isCheckMoneyInCome) << "the first call after start-up still checks";
  // A call during the tutorial must leave the check pending, not use it up: the last call, with
  // the tutorial over, still makes the offer.
  common::isTutorial = true;
  events().updateInfoPlayer(EventAnimation::kNone);
  common::is_open_game = true;
  events().updateInfoPlayer(EventAnimation::kNone);
  EXPECT_FALSE(offerShown());
  common::isTutorial = false;
  events().updateInfoPlayer(EventAnimation::kNone);
  EXPECT_TRUE(offerShown());
}

TEST_F(OfflineIncome, ThePanelSaysTheRealTimeAwayAndTheCap) {
  // 7500 s away reads as 2h05m, while the paid time stays at the 360 s cap. "2h05m" holds no 6, so
  // the 6 looked for below has to come from the rest of the sentence, where the cap stands.
  quitAgo(2 * 3600 + 5 * 60);
  load();
  EXPECT_EQ(label("txt_time"), "360s");
  const std::string away = label("txt_away");
  EXPECT_NE(away.find("2h05m"), std::string::npos) << away;
  EXPECT_NE(away.find('6'), std::string::npos) << away;
  EXPECT_EQ(away.find('{'), std::string::npos) << "every placeholder filled: " << away;
}

TEST_F(OfflineIncome, TheFiveTimesClaimPaysFiveTimesOnce) {
  quitAgo(3600);
  load();
  const int before = common::TotalCoin;
  canvas().onClaimOffline(true);  // the video's success
  // 5 * 360 * 4 = 7200 coins. The repeated video success and the plain claim after it must both
  // find the offer already spent, and the stored total must match the one in memory.
  EXPECT_EQ(common::TotalCoin, before + 5 * 360 * kIncome);
  canvas().onClaimOffline(true);  // a second success of the same video
  canvas().runHandler("onClaimOffline(false)");
  EXPECT_EQ(common::TotalCoin, before + 5 * 360 * kIncome);
  EXPECT_EQ(prefs().getInt(common::Total_Coin), common::TotalCoin);
  EXPECT_FALSE(offerShown());
  EXPECT_EQ(character()->_status, STATUS::WAIT);
  EXPECT_FALSE(character()->is_stop_move);
}

TEST_F(OfflineIncome, ThePlainClaimPaysOnceAndTheVideoAfterItPaysNothing) {
  quitAgo(10);
  load();
  const int before = common::TotalCoin;
  ASSERT_TRUE(canvas().runHandler("onClaimOffline(false)"));
  EXPECT_EQ(common::TotalCoin, before + 10 * kIncome);
  canvas().onClaimOffline(true);
  EXPECT_EQ(common::TotalCoin, before + 10 * kIncome);
}

TEST_F(OfflineIncome, AnOfferClosedAnotherWayIsThePlainClaimAndFreesTheCharacter) {
  quitAgo(3600);
  load();
  const int before = common::TotalCoin;
  canvas().offAllUI();  // the back key, or another panel taking the screen
  frames(1);
  EXPECT_EQ(common::TotalCoin, before + 360 * kIncome);
  EXPECT_FALSE(character()->is_stop_move);
  EXPECT_FALSE(canvas().offlineOfferOpen());
}

TEST_F(OfflineIncome, TheQuitTimeIsStoredDuringPlayAndWhenTheWindowGoesBack) {
  quitAgo(3600);
  load();
  canvas().onClaimOffline(false);
  engine.deviceClock().pin(static_cast<double>(kNow + 100));
  // Six seconds of frames are enough for a write during play. The pinned clock makes the stored
  // value exact, and no frame runs between the next pin and the pause, so the second write comes
  // from the pause itself.
  seconds(6.0f);
  EXPECT_EQ(prefs().getString(common::DataKey_Time_Quit_Game), std::to_string(kNow + 100));
  engine.deviceClock().pin(static_cast<double>(kNow + 101));
  canvas().OnApplicationPause(true);
  EXPECT_EQ(prefs().getString(common::DataKey_Time_Quit_Game), std::to_string(kNow + 101));
}

TEST_F(OfflineIncome, TheQuitTimeIsNotOverwrittenBeforeTheCheckReadIt) {
  quitAgo(3600);
  common::is_open_game = false;  // start-up still runs: the check waits
  load();
  seconds(6.0f);
  canvas().OnApplicationPause(true);
  EXPECT_EQ(prefs().getString(common::DataKey_Time_Quit_Game), std::to_string(kNow - 3600));
  common::is_open_game = true;
  events().updateInfoPlayer(EventAnimation::kNone);
  // Had play or the pause written kNow over the old quit time, the time away would be 0. The full
  // 360 * 4 = 1440 shows that the old value survived until the check read it.
  EXPECT_EQ(common::money_offline, static_cast<float>(360 * kIncome));
}

}  // namespace
}  // namespace gym::test
