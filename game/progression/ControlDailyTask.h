#pragma once
// ControlDailyTask: the daily-task panel ("TapDailyTask" under the HUD's "Panels"), one
// itemDailyTask row per task below "Box/Tasks/ContentDailyTask", in task order. Published in
// Instant once the panel has been shown.
// - Opening the panel (onEnable) and an early reset rebuild every row (ResetItemList); so does
//   any change of the task lists while it is open (a scheduled reset, a level that moves the
//   rewards), so a row never offers what the lists no longer hold.
// - Rows of features not built yet are hidden (rowBuilt).
// - Every frame "txt_time" shows countdownText(count_down_time_daily_task), and "txt_coin" the
//   balance, so a collection shows where it went (the HUD's bars are hidden under the panel).
// - onTouchResetNow(): the early reset, for a rewarded video through the form with callbacks. The
//   button shows only once a world time is known (before that the reset could not be placed on
//   the grid); a video not watched to its reward changes nothing.
// - onTouchClose() ("btn_CloseDailyTask", the back key's button) hides the panel and gives the
//   gym back; ignored during a body change (the panel stays up to be closed again).
// Binds (below its node): "Box/Tasks/ContentDailyTask" (required), "Box/Timer/txt_time",
//   "Box/Balance/txt_coin", "Box/onTouchResetNow", "Box/txt_wait_time" (shown instead of the
//   reset button until the world time is known), "Box/btn_CloseDailyTask".
#include <array>
#include <string>
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"

namespace gr {
class Text;
namespace automation {
class Registry;
}
}  // namespace gr
class itemDailyTask;

class ControlDailyTask : public gr::Behaviour {
 public:
  static inline ControlDailyTask* Instant = nullptr;
  static constexpr int kTasks = 7;

  // Which rows the panel shows: a row whose counting is not built yet would sit at 0 for good.
  // 4 the champion arena (with the arena scene).
  static inline std::array<bool, kTasks> rowBuilt = {true, true, true, true, false, true, true};

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define CONTROLDAILYTASK_FIELDS(X) X(int, rows, 0) /* rows found below ContentDailyTask */
  CONTROLDAILYTASK_FIELDS(GR_DECLARE_FIELD)

  gr::Node* ContentDailyTask = nullptr;
  gr::Text* txt_time = nullptr;
  gr::Text* txt_coin = nullptr;
  gr::Node* btn_reset = nullptr;
  gr::Node* txt_wait_time = nullptr;
  std::vector<itemDailyTask*> list_item;

  void ResetItemList();
  void onTouchResetNow();
  void onTouchClose();
  // What a watched early-reset video does: the scene controller's early reset, then the rows.
  static void onResetWatched();
  // "重置于 1h02m05s" for 3725.x s: hours unpadded, minutes and seconds two digits. Before a
  // world time is known the count means nothing: "重置于 --h--m--s".
  static std::string countdownText(float seconds, bool known = true);
  bool rowShown(int index) const;

  void awake() override;
  void onEnable() override;
  void update() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void refreshLabels();
  // The lists the rows were built from.
  struct Snapshot {
    std::vector<int> progress, received, reward;
    bool operator==(const Snapshot&) const = default;
  };
  static Snapshot current();
  Snapshot built_;
};
