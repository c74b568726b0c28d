// The world time: the request to the local stand-in with its failures and back-off, the 10-hour
// daily-task grid, the countdown, the early reset, and the day's streak and spin turn.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "game/gym/gym_fixture.h"
#include "support/world_time_server.h"

namespace gym::test {
namespace {

constexpr int64_t kT = 1767268800;  // 2026-01-01 12:00 UTC
constexpr int64_t kHour = 3600;
constexpr int64_t kPeriod = 10 * kHour;
// The greeting shown with a daily-task reset. Tests compare the message box with it to tell
// whether a reset ran.
constexpr const char* kHello = "很高兴见到您!";

// Days are local dates: the tests run on UTC so that the dates below are the ones meant.
class UtcZone {
 public:
  // The old value is copied into a string before setenv, which may invalidate the pointer from
  // getenv. tzset makes the C library take up the new zone.
  UtcZone() {
    if (const char* tz = std::getenv("TZ")) saved_ = tz, had_ = true;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  ~UtcZone() {
    // An empty TZ and an unset one are different settings, so had_ records whether the variable
    // existed and the destructor restores exactly that state.
    if (had_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

class WorldTime : public GymScene {
 protected:
  WorldTime() { common::is_open_game = true; }
  // The host is static and outlives the fixture. Clearing it keeps a later test from sending
  // requests to a server that is gone.
  ~WorldTime() override { CanvasManager::world_time_host.clear(); }

  std::string stored(const std::string& key) { return prefs().getString(key); }
  void storeReset(int64_t at) { prefs().setString(common::TIME_RESET_DAILY_TASK, std::to_string(at)); }
  void someProgress() {
    common::save_my_daily_task(2);
    common::save_receive_task(5);
  }
  bool progressKept() const { return common::my_daily_task[2] == 1 && common::receive_daily_task[5] == 1; }
  // The default of -1 tells a stored 0 from a missing key, so this holds only if the reset also
  // wrote the cleared task to the preferences.
  bool progressCleared() const {
    return common::my_daily_task[2] == 0 && common::receive_daily_task[5] == 0 &&
           prefs().getInt(common::DAILY_TASK_PROCESS + "2", -1) == 0;
  }
  gr::Prefs& prefs() const { return engine.prefs(); }

  // As a member, the zone is set before the constructor's body and before any load(), and it is
  // put back when the fixture is destroyed.
  UtcZone zone;
};

// ---------------------------------------------------------------- the reset grid

TEST_F(WorldTime, TheFirstAnswerSchedulesAResetTenHoursLaterAndResetsNothing) {
  load();
  someProgress();
  ASSERT_TRUE(canvas().parserData(kT));
  EXPECT_EQ(stored(common::TIME_RESET_DAILY_TASK), std::to_string(kT + kPeriod));
  EXPECT_EQ(canvas().timeResetDailyTask, kT + kPeriod);
  EXPECT_FLOAT_EQ(common::count_down_time_daily_task, static_cast<float>(kPeriod));
  EXPECT_TRUE(progressKept());
  EXPECT_NE(message(), kHello);
}

TEST_F(WorldTime, StoredResetTimesAgainstTheAnswer) {
  // The grid moves in steps of 10 h from the stored time. From 25 h ago the steps fall at -15 h,
  // -5 h and +5 h, so the next reset is kT + 5 h. One second late gives kT - 1 + 36000, a
  // countdown of 35999 s. A time equal to the answer is not yet past: the countdown is 0 and
  // progress stays. A time 30 h ahead is more than one period away and is replaced by kT + 10 h.
  struct Case {
    const char* what;
    std::string stored;
    int64_t next;
    bool resets;
  } cases[] = {
      {"25 h after a stored reset: one reset, the next on its grid", std::to_string(kT - 25 * kHour), kT + 5 * kHour,
       true},
      {"just after a stored reset", std::to_string(kT - 1), kT - 1 + kPeriod, true},
      {"a reset still ahead", std::to_string(kT + 3 * kHour), kT + 3 * kHour, false},
      {"a reset due this very second", std::to_string(kT), kT, false},
      {"a reset further than one period ahead is not on the grid", std::to_string(kT + 30 * kHour), kT + kPeriod,
       false},
      {"a damaged reset time is absent", "soon", kT + kPeriod, false},
      {"a negative reset time is absent", "-5", kT + kPeriod, false},
  };
  load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both lists are cleared and the same progress made again, so that every case starts alike.
    // The message is blanked too, or the greeting of an earlier case would count as a reset in
    // this one.
    common::reset_my_daily_task();
    common::reset_receive_daily_task();
    someProgress();
    prefs().setString(common::TIME_RESET_DAILY_TASK, c.stored);
    MessageBox::Instance->showMessage("");
    ASSERT_TRUE(canvas().parserData(kT));
    EXPECT_EQ(stored(common::TIME_RESET_DAILY_TASK), std::to_string(c.next));
    EXPECT_FLOAT_EQ(common::count_down_time_daily_task, static_cast<float>(c.next - kT));
    EXPECT_GE(common::count_down_time_daily_task, 0.0f);
    EXPECT_EQ(progressCleared(), c.resets);
    EXPECT_EQ(message() == kHello, c.resets);
  }
}

TEST_F(WorldTime, NoResetRunsBeforeAWorldTimeIsKnown) {
  load();
  someProgress();
  // The countdown is 0 before any answer as well as when it has run out. The reset must therefore
  // depend on a known world time, not on the zero alone.
  ASSERT_EQ(common::count_down_time_daily_task, 0.0f);
  seconds(3.0f);
  EXPECT_TRUE(progressKept());
  EXPECT_FALSE(canvas().reset_daily_task_ads()) << "no early reset without a world time";
  EXPECT_TRUE(progressKept());
  EXPECT_FALSE(prefs().hasKey(common::TIME_RESET_DAILY_TASK));
}

TEST_F(WorldTime, TheCountdownResetsOnceWhenItRunsOutAndMovesTheGridOnePeriod) {
  load();
  storeReset(kT + 2);
  ASSERT_TRUE(canvas().parserData(kT));
  someProgress();
  seconds(1.0f);
  EXPECT_TRUE(progressKept());
  // 2.5 s have now passed on a 2 s countdown. The next reset is counted from the due time, kT + 2
  // + 36000, and not from the frame that noticed it, so late frames do not shift the grid.
  seconds(1.5f);
  EXPECT_TRUE(progressCleared());
  EXPECT_EQ(message(), kHello);
  EXPECT_EQ(stored(common::TIME_RESET_DAILY_TASK), std::to_string(kT + 2 + kPeriod));
  someProgress();
  seconds(2.0f);
  EXPECT_TRUE(progressKept()) << "the next reset is ten hours away";
}

TEST_F(WorldTime, TheEarlyResetMovesTheNextResetTenHoursFromNow) {
  load();
  seconds(4.0f);  // played before the answer: not counted
  ASSERT_TRUE(canvas().parserData(kT));
  // The world time runs on with play after the answer, so now is kT + 10 and the early reset
  // schedules kT + 10 + 36000. The four seconds before the answer would have made it kT + 14.
  seconds(10.0f);
  someProgress();
  ASSERT_TRUE(canvas().reset_daily_task_ads());
  EXPECT_TRUE(progressCleared());
  EXPECT_EQ(stored(common::TIME_RESET_DAILY_TASK), std::to_string(kT + 10 + kPeriod));
  EXPECT_FLOAT_EQ(common::count_down_time_daily_task, static_cast<float>(kPeriod));
}

TEST_F(WorldTime, ImplausibleTimesChangeNothing) {
  load();
  // Zero, a negative number and 2^40 s, some 34,800 years after 1970, are refused before anything
  // is stored: no schedule, no known time and no spin turn.
  for (int64_t t : {int64_t{0}, int64_t{-1}, int64_t{1} << 40}) {
    SCOPED_TRACE(t);
    EXPECT_FALSE(canvas().parserData(t));
  }
  EXPECT_FALSE(canvas().worldTimeKnown());
  EXPECT_FALSE(prefs().hasKey(common::TIME_RESET_DAILY_TASK));
  EXPECT_EQ(prefs().getInt(common::Save_Turn_Daily), 0);
}

// ---------------------------------------------------------------- the day

TEST_F(WorldTime, TheDayDecidesTheStreakAndAddsOneSpinTurnPerNewDay) {
  // The full date decides when there is one: 2025-12-01 and 2026-01-01 share day 1 but count as
  // different days. Without a stored date the day of the month alone is compared, so 1 against 1
  // is the same day and 28 against 1 a new one.
  struct Case {
    const char* what;
    int storedDay;
    const char* storedDate;  // nullptr: none stored (a save from before the full date)
    int64_t t;
    bool newDay;
  } cases[] = {
      {"the first answer ever", 0, nullptr, kT, true},
      {"the same day", 1, "2026-01-01", kT + 5 * kHour, false},
      {"the next day", 1, "2026-01-01", kT + 24 * kHour, true},
      {"a month later on the same day of the month", 1, "2025-12-01", kT, true},
      {"weeks away", 3, "2025-11-03", kT, true},
      {"an older save on the same day of the month", 1, nullptr, kT, false},
      {"an older save on another day", 28, nullptr, kT, true},
  };
  load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefs().setInt(common::SaveDayWinSteack, c.storedDay);
    // Each answer writes the full date, so a case without one has to delete what the previous case
    // left behind.
    if (c.storedDate)
      prefs().setString(common::SaveDateWinSteack, c.storedDate);
    else
      prefs().deleteKey(common::SaveDateWinSteack);
    prefs().setInt(common::Save_Number_Winsteack, 3);
    prefs().setInt(common::Save_WinSteak_Receive, 2);
    // The turns are set in memory and in the preferences, because both are checked. A new day
    // takes 4 to 5 and sets the streak and its received count to 0; the same day leaves 4, 3 and
    // 2.
    common::num_turn_daily = 4;
    prefs().setInt(common::Save_Turn_Daily, 4);
    ASSERT_TRUE(canvas().parserData(c.t));
    EXPECT_EQ(common::num_turn_daily, c.newDay ? 5 : 4);
    EXPECT_EQ(prefs().getInt(common::Save_Turn_Daily), c.newDay ? 5 : 4);
    EXPECT_EQ(common::save_win_steake, c.newDay ? 0 : 3);
    EXPECT_EQ(prefs().getInt(common::Save_Number_Winsteack), c.newDay ? 0 : 3);
    EXPECT_EQ(common::save_number_steake_receive, c.newDay ? 0 : 2);
    const int day = c.t >= kT + 24 * kHour ? 2 : 1;
    EXPECT_EQ(canvas().save_day_get, day);
    EXPECT_EQ(prefs().getInt(common::SaveDayWinSteack), day);
    EXPECT_EQ(stored(common::SaveDateWinSteack), day == 2 ? "2026-01-02" : "2026-01-01");
    // A new day (not the first) opens the lucky spin over the free character.
    const bool spinOpens = c.newDay && c.storedDay != 0;
    EXPECT_EQ(panelShown("TaySpinDaily"), spinOpens);
    // The open spin occupies the character. Freeing it here lets the next case's new day open the
    // panel again.
    if (spinOpens) character()->BackToNormal("mission");
  }
}

TEST_F(WorldTime, ARestartOnTheSameDayAddsNoSecondTurn) {
  load();
  ASSERT_TRUE(canvas().parserData(kT));
  ASSERT_TRUE(canvas().parserData(kT + kHour));  // a second gym entry the same day
  EXPECT_EQ(common::num_turn_daily, 1);
  EXPECT_EQ(prefs().getInt(common::Save_Turn_Daily), 1);
}

TEST_F(WorldTime, TheSubscriptionDayIsTheWorldDay) {
  load();
  canvas().saveReceiveSub();
  EXPECT_FALSE(prefs().hasKey(common::SaveDayReceiveSub)) << "no world day yet";
  ASSERT_TRUE(canvas().parserData(kT + 24 * kHour));
  canvas().saveReceiveSub();
  EXPECT_EQ(prefs().getInt(common::SaveDayReceiveSub), 2);
}

// ---------------------------------------------------------------- the request

class WorldTimeRequest : public WorldTime {
 protected:
  // The host has to be set before load(), because the scene sends its first request by itself. The
  // server member already exists when this body runs.
  WorldTimeRequest() { CanvasManager::world_time_host = server.host(); }
  // Frames (with a little real time for the loopback) until `done`; false if it never came.
  // Bounded by the wall clock, not a frame count: a loaded machine may take seconds to connect.
  bool until(const std::function<bool()>& done, float dt = kFrame) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp) {
      if (done()) return true;
      engine.frame(dt);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // The request out, then its outcome.
  bool nextOutcome() {
    const int hits = server.hits;
    return until([&] { return server.hits > hits; }, 0.1f) && until([&] { return !canvas().worldTimeWaiting(); });
  }

  gr::test::WorldTimeServer server;
};

TEST_F(WorldTimeRequest, AnAnswerAppliesItsTime) {
  server.answer(kT);
  load();
  ASSERT_TRUE(until([&] { return canvas().worldTimeKnown(); }));
  EXPECT_EQ(canvas().save_unixtime, kT);
  EXPECT_EQ(canvas().data.unixtime, std::to_string(kT));
  EXPECT_EQ(stored(common::TIME_RESET_DAILY_TASK), std::to_string(kT + kPeriod));
  EXPECT_TRUE(logs.has("Bangkok:\nReceived: " + std::to_string(kT)));
  EXPECT_EQ(server.hits, 1);
}

TEST_F(WorldTimeRequest, NoHostMakesNoRequest) {
  CanvasManager::world_time_host.clear();
  server.answer(kT);
  load();
  seconds(3.0f);
  EXPECT_EQ(server.hits, 0);
  EXPECT_FALSE(canvas().worldTimeKnown());
}

TEST_F(WorldTimeRequest, BadAnswersAreRetriedWithABackOffAndNeverApplied) {
  // A usable answer needs status 200, a JSON object and a whole, plausible "unixtime". The last
  // case carries a good time under status 500, which shows that the status is enough to refuse it.
  struct Case {
    const char* what;
    int status;
    std::string body;
    const char* logged;
  } cases[] = {
      {"not JSON", 200, "<html>busy</html>", "Bangkok: Error: the answer is not JSON"},
      {"no unixtime", 200, R"({"datetime":"2026-01-01"})", "has no \"unixtime\""},
      {"not an object", 200, "[1767268800]", "has no \"unixtime\""},
      {"a text that is no number", 200, R"({"unixtime":"soon"})", "\"unixtime\" is not a whole number"},
      {"a fraction", 200, R"({"unixtime":1767268800.5})", "\"unixtime\" is not a whole number"},
      {"null", 200, R"({"unixtime":null})", "\"unixtime\" is not a whole number"},
      {"negative", 200, R"({"unixtime":-5})", "is not a plausible time"},
      {"beyond 64 bits", 200, R"({"unixtime":"99999999999999999999999"})", "\"unixtime\" is not a whole number"},
      {"nested too deep", 200, std::string(5000, '[') + std::string(5000, ']'), "Bangkok: Error: "},
      {"an error status", 500, R"({"unixtime":1767268800})", "Bangkok: HTTP Error: 500"},
  };
  server.respond(cases[0].status, cases[0].body);
  load();
  float expectedDelay = 1.0f;
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first request goes out during load(), so waiting for another hit could wait for the
    // retry instead. The raised delay is the sign that this first try has failed.
    if (first) {  // the scene's own first request
      ASSERT_TRUE(until([&] { return canvas().worldTimeRetryDelay() > 1.0f; }));
      first = false;
    } else {
      logs.clear();
      server.respond(c.status, c.body);
      ASSERT_TRUE(nextOutcome());
    }
    EXPECT_TRUE(logs.has(c.logged)) << (logs.lines().empty() ? "" : logs.lines().back().text);
    EXPECT_FALSE(canvas().worldTimeKnown());
    // The delay after the cases runs 2, 4, 8, 16, 32 and then 60, since 64 is cut to the limit,
    // and it stays at 60 for the rest.
    expectedDelay = std::min(expectedDelay * 2.0f, 60.0f);
    EXPECT_EQ(canvas().worldTimeRetryDelay(), expectedDelay) << "1 s doubling up to 60 s";
  }
  EXPECT_FALSE(prefs().hasKey(common::TIME_RESET_DAILY_TASK));
  server.answer(kT);
  ASSERT_TRUE(nextOutcome());
  EXPECT_TRUE(canvas().worldTimeKnown());
  EXPECT_EQ(canvas().worldTimeRetryDelay(), 1.0f) << "an answer starts the back-off again";
}

TEST_F(WorldTimeRequest, TheRetryWaitsItsDelayInGameTime) {
  server.respond(503, "");
  load();
  ASSERT_TRUE(until([&] { return canvas().worldTimeRetryDelay() > 1.0f; }));
  ASSERT_FALSE(canvas().worldTimeWaiting());
  const int hits = server.hits;
  frames(30);  // half of the 1 s wait
  // Real time for a request sent too early to reach the server, which would otherwise go unseen.
  // The 31 frames that follow bring the total to 61, just past the 1 s wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(server.hits, hits);
  EXPECT_FALSE(canvas().worldTimeWaiting());
  frames(31);
  EXPECT_TRUE(canvas().worldTimeWaiting()) << "the second try is out";
}

// Each case in a process of its own: a given-up trickle still holds one of the client's
// workers until its wall-clock deadline, which a second case in the same run would queue behind.
class WorldTimeDeadline : public WorldTimeRequest, public ::testing::WithParamInterface<bool> {};

TEST_P(WorldTimeDeadline, AnAnswerThatNeverEndsOrNeverComesIsGivenUpAtTheDeadline) {
  GetParam() ? server.trickle() : server.hold();
  load();
  // No game time passes until the server has it: a loaded machine may take a while to connect.
  ASSERT_TRUE(until([&] { return server.hits > 0; }, 0.0f));
  // The deadline is game time: 15 s of frames, whatever the wall clock did meanwhile.
  ASSERT_TRUE(until([&] { return !canvas().worldTimeWaiting(); }, 0.1f));
  EXPECT_TRUE(logs.has("Bangkok: Error: no whole answer within 15 s"));
  EXPECT_FALSE(canvas().worldTimeKnown());
  // Giving up at the deadline counts as a failed try, so the delay doubles from 1 s to 2 s just as
  // after a bad answer.
  EXPECT_EQ(canvas().worldTimeRetryDelay(), 2.0f);
  server.answer(kT);  // lets a held one go; a late answer to a given-up request is ignored
  ASSERT_TRUE(until([&] { return canvas().worldTimeKnown(); }, 0.1f));
  EXPECT_EQ(canvas().save_unixtime, kT);
}

INSTANTIATE_TEST_SUITE_P(Server, WorldTimeDeadline, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Trickles" : "NeverAnswers");
                         });

TEST_F(WorldTimeRequest, ANewSceneIgnoresTheAnswerToTheOldOne) {
  server.hold();
  load();
  // The request must have reached the server before the scene goes, or there would be no held
  // answer to deliver late.
  ASSERT_TRUE(until([&] { return server.hits > 0; }));
  engine.scene().clear(false);
  frames(1);
  server.respond(200, R"({"unixtime":1767268800})");  // the held request answers now, to nobody
  // Twenty frames with 2 ms of real time each give the late answer a chance to arrive. A stored
  // reset time would mean that it had still been applied.
  for (int i = 0; i < 20; ++i) {
    engine.frame(kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(prefs().hasKey(common::TIME_RESET_DAILY_TASK));
}

}  // namespace
}  // namespace gym::test
