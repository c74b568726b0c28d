#pragma once
// itemDailyTask: one row of the daily-task panel, the task of `index` (its place among the
// rows, set by ControlDailyTask).
// - refresh(): the reward label is money_target_daily_task[index] through FormatMoneyKVN; below
//   the target the button is not collectable; at or past it the progress shown stops at the
//   target and the button is collectable while the task's received count is 0 or less, else
//   not collectable with "DONE" for the reward. The progress label reads "progress/target".
// - onTouchReceiveTask(index): only while canReceive and the task is still collectable (a reset
//   since the last refresh finds it counting): pays the reward in coins through addItemEarn
//   and records the collection, the coins and the count in one store transaction, then turns
//   not collectable. Nothing is paid without a player to credit (logged).
// Binds (below its node): "Icon/Glyph" (Image), "Title" (Text), "Bar/Fill" (Image, horizontal
//   fill), "Bar/lb_process", "Reward/lb_money_earn" (Text), the button "onTouchReceiveTask"
//   with the pictures "btn_receive", "btn_not_receive" and "btn_done" (optional: shown instead of
//   the not-collectable picture once the reward was taken).
#include "engine/scene/behaviour.h"

namespace gr {
class Image;
class Text;
}  // namespace gr

class itemDailyTask : public gr::Behaviour {
 public:
  int index = 0;
  bool canReceive = false;
  gr::Text* lb_money_earn = nullptr;
  gr::Text* lb_process = nullptr;
  gr::Node* img_btn = nullptr;
  gr::Node* btn_receive = nullptr;
  gr::Node* btn_not_receive = nullptr;
  gr::Node* btn_done = nullptr;

  void refresh();
  void onTouchReceiveTask(int index);
  void changeBtnReceive();
  void changeBtnNotReceive();
  bool showsDone() const { return done_; }

  // True when task `index` has reached its target and was not collected this period.
  static bool collectable(int index);

  void awake() override;

 private:
  void bindParts();
  void showDone(bool done);
  bool bound_ = false;
  bool done_ = false;
  gr::Text* title_ = nullptr;
  gr::Image* glyph_ = nullptr;
  gr::Image* fill_ = nullptr;
};
