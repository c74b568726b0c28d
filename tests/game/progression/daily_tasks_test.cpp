// The daily-task panel: counting from the stations, the rows' states, collecting once, the
// countdown label, the resets (scheduled and for a video), the level at collecting, a restart.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "game/needs/needs_fixture.h"
#include "game/platform/ads_test_support.h"
#include "game/progression/ControlDailyTask.h"
#include "game/progression/itemDailyTask.h"
#include "game/services/Advertisements.h"
#include "game/services/MasterLib.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/local_ads.h"
#include "platform/services.h"
#include "support/recording_prefs.h"

namespace progression::test {
namespace {

using needs::test::NeedsScene;
using Ultility::common;

constexpr int64_t kT = 1767268800;  // 2026-01-01 12:00 UTC
constexpr int kLift = 2, kRun = 3, kBag = 5, kSquat = 6;

class DailyTasks : public NeedsScene {
 protected:
  void SetUp() override {
    common::isTutorialFirstToilet = 1;
    common::isTutorialFirstEating = 1;
  }
  ~DailyTasks() override { ControlDailyTask::rowBuilt = {false, false, true, true, false, true, true}; }

  void open() {
    click("onTouchDailyTask", "MidMain");
    seconds(0.3f);  // the box has popped in
    ASSERT_TRUE(panelShown("TapDailyTask"));
    ASSERT_NE(ControlDailyTask::Instant, nullptr);
  }
  void closeWithBackKey() {
    run({{"cmd", "key"}, {"key", "Escape"}, {"down", true}});
    frames(2);
    run({{"cmd", "key"}, {"key", "Escape"}, {"down", false}});
    frames(2);
  }
  ControlDailyTask& panel() const { return *ControlDailyTask::Instant; }
  itemDailyTask& row(int i) const { return *panel().list_item.at(static_cast<size_t>(i)); }
  std::string progressText(int i) const { return row(i).lb_process->text; }
  std::string rewardText(int i) const { return row(i).lb_money_earn->text; }
  bool offered(int i) const { return row(i).canReceive && row(i).btn_receive->activeSelf(); }
  void collect(int i) { click("onTouchReceiveTask", "itemDailyTask_" + std::to_string(i)); }
  static void progress(int task, int count) {
    common::my_daily_task[task] = count;
    common::recomputeDailyTaskMoney();
  }
  int reward(int task) const { return common::money_target_daily_task_base[task] * common::save_current_level; }
};

// ---------------------------------------------------------------- the panel

TEST_F(DailyTasks, TheHudButtonOpensThePanelAndItsCloseGivesTheGymBack) {
  load();
  ASSERT_TRUE(canvas().bt_daily_task->activeInHierarchy());
  open();
  EXPECT_TRUE(character()->is_stop_move);
  EXPECT_FALSE(canvas().TopMain->activeSelf());
  EXPECT_TRUE(canvas().fullPanelOpen());
  click("btn_CloseDailyTask", "TapDailyTask");
  frames(2);
  EXPECT_FALSE(panelShown("TapDailyTask"));
  EXPECT_TRUE(canvas().TopMain->activeInHierarchy());
  EXPECT_TRUE(canvas().bt_daily_task->activeInHierarchy());
  EXPECT_EQ(character()->_status, STATUS::WAIT);
  EXPECT_FALSE(character()->is_stop_move);
  // The back key takes the same way out.
  open();
  closeWithBackKey();
  EXPECT_FALSE(panelShown("TapDailyTask"));
  EXPECT_FALSE(character()->is_stop_move);
}

// Rows whose counting is not built yet are hidden by the one switch list; flipping it shows them.
TEST_F(DailyTasks, RowsFollowTheSwitchList) {
  load();
  open();
  ASSERT_EQ(panel().rows, ControlDailyTask::kTasks);
  for (int i = 0; i < ControlDailyTask::kTasks; ++i)
    EXPECT_EQ(row(i).node().activeSelf(), i != 0 && i != 1 && i != 4) << "row " << i;
  ControlDailyTask::rowBuilt[0] = ControlDailyTask::rowBuilt[1] = true;
  click("btn_CloseDailyTask", "TapDailyTask");
  open();
  EXPECT_TRUE(row(0).node().activeSelf());
  EXPECT_TRUE(row(1).node().activeSelf());
  EXPECT_FALSE(row(4).node().activeSelf());
}

bool inside(const gr::UiRect& in, const gr::UiRect& r) {
  constexpr float e = 0.5f;
  return r.min.x >= in.min.x - e && r.min.y >= in.min.y - e && r.max().x <= in.max().x + e &&
         r.max().y <= in.max().y + e;
}
bool overlap(const gr::UiRect& a, const gr::UiRect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// On the screens players have, the box stays on screen, the rows shown today fit the list
// without scrolling, and with every row on the list scrolls to the last one.
TEST_F(DailyTasks, ThePanelFitsFromFourThirdsToWidePhones) {
  load();
  ASSERT_TRUE(canvas().parserData(kT));  // the reset button shows
  open();
  seconds(0.5f);
  auto rectOf = [&](const std::string& path) { return gr::screenRectOf(*panel().node().find(path)); };
  auto rowsFitTheList = [&](const char* what) {
    SCOPED_TRACE(what);
    const gr::UiRect list = rectOf("Box/Tasks");
    std::vector<gr::UiRect> shown;
    for (itemDailyTask* item : panel().list_item)
      if (item->node().activeSelf()) shown.push_back(gr::screenRectOf(item->node()));
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_TRUE(inside(list, shown[i])) << "row " << i << " of " << shown.size() << " is cut off";
      for (size_t j = i + 1; j < shown.size(); ++j) EXPECT_FALSE(overlap(shown[i], shown[j])) << i << ", " << j;
    }
  };
  for (const auto& [w, h] :
       {std::pair{1920, 1080}, std::pair{1024, 768}, std::pair{2400, 1080}, std::pair{1280, 720}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine.ui().setScreenSize(w, h);
    frames(1);
    const gr::UiRect screen{{0.0f, 0.0f}, {static_cast<float>(w), static_cast<float>(h)}};
    for (const char* part :
         {"Box", "Box/Title", "Box/btn_CloseDailyTask", "Box/onTouchResetNow", "Box/Timer", "Box/Balance"})
      EXPECT_TRUE(inside(screen, rectOf(part))) << part;
    EXPECT_FALSE(overlap(rectOf("Box/Tasks"), rectOf("Box/onTouchResetNow")));
    EXPECT_FALSE(overlap(rectOf("Box/Timer"), rectOf("Box/Balance")));
    rowsFitTheList("the rows built today");
  }
  ControlDailyTask::rowBuilt.fill(true);
  panel().ResetItemList();
  frames(1);
  auto* scroll = panel().node().find("Box/Tasks")->getComponent<gr::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  scroll->setVerticalNormalizedPosition(0.0f);
  EXPECT_TRUE(inside(rectOf("Box/Tasks"), gr::screenRectOf(row(6).node()))) << "the last row scrolls into view";
}

// Each station's loop counts its own task, stored at once, and the panel shows it.
TEST_F(DailyTasks, TheStationsLoopsCountTheirTasks) {
  load();
  const std::pair<const char*, int> loops[] = {{"lifting", kLift},
                                               {"running", kRun},
                                               {"boxing", kBag},
                                               {"swating", kSquat}};
  for (const auto& [loop, task] : loops) events().endOfAnimation(loop);
  events().endOfAnimation("lifting");
  open();
  EXPECT_EQ(progressText(kLift), "2/100");
  EXPECT_EQ(progressText(kRun), "1/150");
  EXPECT_EQ(progressText(kBag), "1/120");
  EXPECT_EQ(progressText(kSquat), "1/120");
  for (const auto& [loop, task] : loops) {
    EXPECT_EQ(prefs().getInt(common::DAILY_TASK_PROCESS + std::to_string(task)), common::my_daily_task[task]) << loop;
    EXPECT_FALSE(offered(task)) << loop;
  }
}

TEST_F(DailyTasks, ARowShowsItsStateFromProgressAndCollections) {
  struct Case {
    const char* what;
    int progress, received;
    const char* shown;
    bool offered, done;
  } cases[] = {
      {"nothing yet", 0, 0, "0/100", false, false},
      {"one short", 99, 0, "99/100", false, false},
      {"just reached", 100, 0, "100/100", true, false},
      {"past the target: shown at the target", 130, 0, "100/100", true, false},
      {"collected", 130, 1, "100/100", false, true},
      {"a damaged negative count", -4, 0, "0/100", false, false},
  };
  load();
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    common::my_daily_task[kLift] = c.progress;
    common::receive_daily_task[kLift] = c.received;
    panel().ResetItemList();
    EXPECT_EQ(progressText(kLift), c.shown);
    EXPECT_EQ(offered(kLift), c.offered);
    EXPECT_EQ(row(kLift).btn_not_receive->activeSelf(), !c.offered && !c.done);
    EXPECT_EQ(row(kLift).btn_done->activeSelf(), c.done);
    EXPECT_EQ(rewardText(kLift), c.done ? "DONE" : common::FormatMoneyKVN(static_cast<float>(reward(kLift))));
  }
}

// ---------------------------------------------------------------- collecting

// 130 of 120 shows 120/120 and pays once: the second press finds the row not collectable.
TEST_F(DailyTasks, ATaskPastItsTargetPaysOnceAndShowsDone) {
  load();
  progress(kSquat, 130);
  open();
  EXPECT_EQ(progressText(kSquat), "120/120");
  ASSERT_TRUE(offered(kSquat));
  const int before = common::TotalCoin;
  collect(kSquat);
  collect(kSquat);
  row(kSquat).onTouchReceiveTask(kSquat);
  EXPECT_EQ(common::TotalCoin, before + 2980);
  EXPECT_EQ(common::receive_daily_task[kSquat], 1);
  EXPECT_FALSE(row(kSquat).canReceive);
  EXPECT_EQ(prefs().getInt(common::Total_Coin), common::TotalCoin);
  EXPECT_EQ(prefs().getInt(common::DAILY_TASK_RECEIVE + std::to_string(kSquat)), 1);
  frames(1);  // the row is rebuilt from the changed lists
  EXPECT_EQ(rewardText(kSquat), "DONE");
  EXPECT_EQ(progressText(kSquat), "120/120");
  EXPECT_EQ(common::my_daily_task[kSquat], 130) << "progress keeps its count";
}

// The reward is base x the level of the moment of collecting, not of the opening.
TEST_F(DailyTasks, TheRewardFollowsTheLevelAtCollecting) {
  load();
  progress(kRun, 150);
  open();
  EXPECT_EQ(rewardText(kRun), common::FormatMoneyKVN(3050.0f));
  common::save_current_level = 4;
  common::recomputeDailyTaskMoney();  // as a training loop does when it raises the level
  frames(1);
  EXPECT_EQ(rewardText(kRun), common::FormatMoneyKVN(12200.0f));
  const int before = common::TotalCoin;
  collect(kRun);
  EXPECT_EQ(common::TotalCoin, before + 12200);
}

// The store as a kill would leave it after any write: coins and the collection mark move together.
class SnapshotPrefs final : public gr::test::RecordingPrefs {
 public:
  std::string receivedKey;
  std::vector<std::pair<int, int>> states;  // (coins, received) after each write that touched one

 protected:
  void written(const std::vector<std::string>& keys) override {
    for (const std::string& key : keys)
      if (key == common::Total_Coin || key == receivedKey) {
        states.emplace_back(inner().getInt(common::Total_Coin), inner().getInt(receivedKey));
        return;
      }
  }
};

TEST_F(DailyTasks, CollectingStoresTheCoinsAndTheMarkTogether) {
  auto owned = std::make_unique<SnapshotPrefs>();
  SnapshotPrefs* store = owned.get();
  store->receivedKey = common::DAILY_TASK_RECEIVE + std::to_string(kBag);
  engine.setPrefs(std::move(owned));
  common::attachPrefs(&engine.prefs());
  load();
  common::TotalCoin = 1000;
  common::Update_Gold_Coin();
  progress(kBag, 120);
  open();
  store->states.clear();
  collect(kBag);
  ASSERT_FALSE(store->states.empty());
  for (const auto& [coins, received] : store->states)
    EXPECT_TRUE((coins == 1000 && received == 0) || (coins == 1000 + 2980 && received == 1))
        << "a kill here would leave " << coins << " coins with the mark " << received;
  EXPECT_EQ(store->states.back(), std::make_pair(1000 + 2980, 1));
}

// A restart keeps progress and collection marks: the collected row stays done, the rest counts on.
TEST_F(DailyTasks, ARestartKeepsProgressAndCollections) {
  load();
  for (int i = 0; i < 150; ++i) common::save_my_daily_task(kRun);
  for (int i = 0; i < 7; ++i) common::save_my_daily_task(kLift);
  open();
  collect(kRun);
  const int coins = common::TotalCoin;
  restart();
  open();
  EXPECT_EQ(common::TotalCoin, coins);
  EXPECT_EQ(rewardText(kRun), "DONE");
  EXPECT_FALSE(offered(kRun));
  EXPECT_EQ(progressText(kRun), "150/150");
  EXPECT_EQ(progressText(kLift), "7/100");
  const int before = common::TotalCoin;
  collect(kRun);
  EXPECT_EQ(common::TotalCoin, before) << "collected before the restart: not again";
}

// ---------------------------------------------------------------- countdown

TEST_F(DailyTasks, TheCountdownText) {
  struct Case {
    float seconds;
    const char* shown;
  } cases[] = {
      {3725.4f, "重置于 1h02m05s"},
      {3725.99f, "重置于 1h02m05s"},
      {36000.0f, "重置于 10h00m00s"},
      {549.0f, "重置于 0h09m09s"},
      {600.0f, "重置于 0h10m00s"},
      {59.9f, "重置于 0h00m59s"},
      {0.4f, "重置于 0h00m00s"},
      {-3.0f, "重置于 0h00m00s"},
      {std::numeric_limits<float>::quiet_NaN(), "重置于 0h00m00s"},
  };
  for (const Case& c : cases) EXPECT_EQ(ControlDailyTask::countdownText(c.seconds), c.shown) << c.seconds;
  EXPECT_EQ(ControlDailyTask::countdownText(0.0f, false), "重置于 --h--m--s");
}

// Every frame, from the scene's count; without a world time the count means nothing and there
// is no early reset to offer.
TEST_F(DailyTasks, ThePanelShowsTheCountEveryFrameAndOffersTheResetOnceTheTimeIsKnown) {
  load();
  open();
  EXPECT_EQ(panel().txt_time->text, "重置于 --h--m--s");
  EXPECT_FALSE(panel().btn_reset->activeSelf());
  EXPECT_TRUE(panel().txt_wait_time->activeSelf());
  ASSERT_TRUE(canvas().parserData(kT));
  frames(1);
  EXPECT_TRUE(panel().btn_reset->activeInHierarchy());
  EXPECT_FALSE(panel().txt_wait_time->activeSelf());
  common::count_down_time_daily_task = 3725.5f;
  frames(1);
  EXPECT_EQ(panel().txt_time->text, "重置于 1h02m05s");
  seconds(2.0f);
  EXPECT_EQ(panel().txt_time->text, "重置于 1h02m03s");
}

// The scheduled reset, while the panel is open: rows count again, and a row built before the
// reset pays nothing.
TEST_F(DailyTasks, AResetOnTheGridReturnsEveryRowToCounting) {
  load();
  ASSERT_TRUE(canvas().parserData(kT));
  progress(kLift, 100);
  progress(kSquat, 120);
  common::receive_daily_task[kSquat] = 1;
  open();
  ASSERT_TRUE(offered(kLift));
  common::count_down_time_daily_task = 0.5f;
  seconds(1.0f);
  EXPECT_EQ(prefs().getString(common::TIME_RESET_DAILY_TASK), std::to_string(kT + 2 * 36000));
  for (int task : {kLift, kSquat}) {
    EXPECT_FALSE(offered(task)) << task;
    EXPECT_EQ(progressText(task), task == kLift ? "0/100" : "0/120");
    EXPECT_NE(rewardText(task), "DONE");
  }
  // A press on a row still showing the old state finds the task counting.
  progress(kLift, 100);
  panel().ResetItemList();
  common::reset_my_daily_task();
  const int before = common::TotalCoin;
  row(kLift).onTouchReceiveTask(kLift);
  EXPECT_EQ(common::TotalCoin, before);
  EXPECT_EQ(common::receive_daily_task[kLift], 0);
}

// ---------------------------------------------------------------- the early reset, for a video

class DailyTasksWithAds : public DailyTasks {
 protected:
  void SetUp() override {
    DailyTasks::SetUp();
    prefs().setInt("LAN", 0);  // chosen at the loading scene (the chooser would cover the HUD)
    localAds_ =
        &platform::services(engine).setAds(std::make_unique<platform::LocalAds>(engine, gr::test::testAdSettings()));
    load();
    engine.scene().instantiatePrefab("Services", nullptr)->setPersistent(true);
    frames(1);
    Vondra::MasterLib::registered()->InitChildLib({});
    Advertisements::instant->loadRemoteConfig();
    seconds(3.0f);
    ASSERT_TRUE(canvas().parserData(kT));
    progress(kLift, 100);
    progress(kRun, 150);
    common::receive_daily_task[kRun] = 1;
    seconds(20.0f);  // play time before the reset
    open();
  }
  platform::AdOverlay& overlay() { return localAds_->overlay(); }
  void playOut() {
    for (int i = 0; i < 3000 && overlay().fullScreenShowing(); ++i) frames(1);
    seconds(1.0f);
  }

  platform::LocalAds* localAds_ = nullptr;
};

TEST_F(DailyTasksWithAds, AWatchedVideoResetsTenHoursFromNowAndRebuildsTheRows) {
  click("onTouchResetNow", "TapDailyTask");
  ASSERT_TRUE(overlay().fullScreenShowing());
  playOut();
  // 10 hours from now: the answer's time plus the 20 s and more played since, not the old grid.
  const int64_t next = std::stoll(prefs().getString(common::TIME_RESET_DAILY_TASK));
  EXPECT_GE(next, kT + 36000 + 20);
  EXPECT_LE(next, kT + 36000 + 60);
  EXPECT_NEAR(common::count_down_time_daily_task, 36000.0f, 2.0f);
  EXPECT_EQ(common::my_daily_task[kLift], 0);
  EXPECT_EQ(common::receive_daily_task[kRun], 0);
  EXPECT_FALSE(offered(kLift));
  EXPECT_EQ(progressText(kRun), "0/150");
  EXPECT_NE(rewardText(kRun), "DONE");
  ASSERT_TRUE(panelShown("TapDailyTask"));
  closeWithBackKey();  // and the gym is free again after the video
  EXPECT_FALSE(panelShown("TapDailyTask"));
  EXPECT_EQ(character()->_status, STATUS::WAIT);
  EXPECT_FALSE(character()->is_stop_move);
  EXPECT_TRUE(canvas().TopMain->activeInHierarchy());
}

// A video not watched to its reward (the player closes it, the network ends it early, it fails
// to show) changes nothing.
TEST_F(DailyTasksWithAds, AVideoNotWatchedChangesNothing) {
  struct Case {
    const char* what;
    platform::RewardedOutcome outcome;
    bool playerCloses;
  } cases[] = {
      {"the player closes it early", platform::RewardedOutcome::Watch, true},
      {"the network ends it early", platform::RewardedOutcome::CloseEarly, false},
      {"it fails to show", platform::RewardedOutcome::Fail, false},
  };
  const std::string stored = prefs().getString(common::TIME_RESET_DAILY_TASK);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    localAds_->network().simulation().rewarded = c.outcome;
    const float countdown = common::count_down_time_daily_task;
    MessageBox::Instance->showMessage("");
    click("onTouchResetNow", "TapDailyTask");
    if (c.playerCloses) {
      ASSERT_TRUE(overlay().fullScreenShowing());
      frames(30);
      EXPECT_TRUE(overlay().pressClose());
    }
    playOut();
    EXPECT_EQ(prefs().getString(common::TIME_RESET_DAILY_TASK), stored);
    EXPECT_LE(common::count_down_time_daily_task, countdown);
    EXPECT_EQ(common::my_daily_task[kLift], 100);
    EXPECT_EQ(common::receive_daily_task[kRun], 1);
    EXPECT_TRUE(offered(kLift));
    EXPECT_EQ(rewardText(kRun), "DONE");
    EXPECT_NE(message(), "很高兴见到您!");
    seconds(2.0f);  // the next video loads
  }
}

}  // namespace
}  // namespace progression::test
