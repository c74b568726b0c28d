#include "game/progression/itemDailyTask.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs_batch.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gym/EventAnimation.h"
#include "game/gym/Sound_Manager.h"
#include "game/localization/LanguageManager.h"
#include "game/state/common.h"
#include "game/state/counters.h"

using Ultility::common;

namespace {

struct Task {
  const char* key;
  const char* title;  // shown when the table has no text for the key
  const char* icon;
};

// By task index: what each one counts.
constexpr Task kTasks[] = {
    {"daily_task_boxing", "拳击比赛", "icon/heart"},     {"daily_task_slap", "巴掌比赛", "icon/star"},
    {"daily_task_lifting", "举重训练", "icon/strength"}, {"daily_task_running", "跑步机训练", "icon/arrow_right"},
    {"daily_task_champion", "挑战冠军", "icon/star"},    {"daily_task_boxing_bag", "沙袋训练", "icon/heart"},
    {"daily_task_squat", "深蹲训练", "icon/arrow_up"},
};

int at(const Ultility::IntList& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : 0;
}

bool known(int index) {
  return index >= 0 && index < static_cast<int>(std::size(kTasks)) &&
         index < static_cast<int>(common::daily_task_target.size());
}

void setText(gr::Text* label, const std::string& text) {
  if (label) label->setText(text);
}

}  // namespace

void itemDailyTask::awake() { bindParts(); }

// The panel rebuilds its rows as it opens, before the rows themselves wake: bound on first use.
void itemDailyTask::bindParts() {
  if (bound_) return;
  bound_ = true;
  if (gr::Node* n = node().find("Icon/Glyph")) glyph_ = n->getComponent<gr::Image>();
  if (gr::Node* n = node().find("Title")) title_ = n->getComponent<gr::Text>();
  if (gr::Node* n = node().find("Bar/Fill")) fill_ = n->getComponent<gr::Image>();
  lb_process = bind<gr::Text>("Bar/lb_process");
  lb_money_earn = bind<gr::Text>("Reward/lb_money_earn");
  img_btn = bind("onTouchReceiveTask");
  if (img_btn) {
    btn_receive = img_btn->find("btn_receive");
    btn_not_receive = img_btn->find("btn_not_receive");
    btn_done = img_btn->find("btn_done");
    if (auto* b = img_btn->getComponent<gr::Button>()) b->onClick.addListener([this] { onTouchReceiveTask(index); });
  }
}

bool itemDailyTask::collectable(int index) {
  if (!known(index)) return false;
  return at(common::my_daily_task, index) >= at(common::daily_task_target, index) &&
         at(common::receive_daily_task, index) <= 0;
}

void itemDailyTask::refresh() {
  bindParts();
  if (!known(index)) return;
  const Task& task = kTasks[index];
  if (title_) title_->setText(Vondra::LanguageManager::TextFor(task.key, task.title));
  if (glyph_) glyph_->sprite = task.icon;
  const int target = at(common::daily_task_target, index);
  int progress = std::max(0, at(common::my_daily_task, index));
  setText(lb_money_earn, common::FormatMoneyKVN(static_cast<float>(at(common::money_target_daily_task, index))));
  if (progress < target) {
    changeBtnNotReceive();
  } else {
    progress = target;
    if (at(common::receive_daily_task, index) <= 0) {
      changeBtnReceive();
    } else {
      changeBtnNotReceive();
      showDone(true);
      setText(lb_money_earn, Vondra::LanguageManager::TextFor("daily_done", "DONE"));
    }
  }
  setText(lb_process, std::to_string(progress) + "/" + std::to_string(target));
  if (fill_) fill_->fillAmount = target > 0 ? std::clamp(static_cast<float>(progress) / target, 0.0f, 1.0f) : 1.0f;
}

void itemDailyTask::changeBtnReceive() {
  canReceive = true;
  if (btn_receive) btn_receive->setActive(true);
  showDone(false);
}

void itemDailyTask::changeBtnNotReceive() {
  canReceive = false;
  if (btn_receive) btn_receive->setActive(false);
  showDone(false);
}

// The not-collectable picture, or in its place the collected one.
void itemDailyTask::showDone(bool done) {
  done_ = done;
  const bool picture = !canReceive;
  if (btn_not_receive) btn_not_receive->setActive(picture && !(done && btn_done));
  if (btn_done) btn_done->setActive(picture && done);
}

// The coins and the collection are one transaction: a kill between two separate writes would
// either pay again after the restart or lose the reward. addItemEarn then shows the label and
// credits the totals in memory, writing the values the store already holds.
void itemDailyTask::onTouchReceiveTask(int task) {
  if (!canReceive) return;
  if (!collectable(task)) {  // the lists moved on since the row was built (a reset)
    refresh();
    return;
  }
  EventAnimation* earn = EventAnimation::Instants;
  if (!earn) {
    gr::log::error("progression",
                   "Failed to collect daily task " + std::to_string(task) + ": no player to credit the coins to");
    return;
  }
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
  const int coins = std::max(0, at(common::money_target_daily_task, task));
  gr::PrefsBatch save;
  save.setInt(common::Total_Coin, Ultility::addClamped(common::TotalCoin, coins));
  save.setInt(common::Total_Coin_Full_Game, Ultility::addClamped(common::TotalCoinFullGame, coins));
  save.setInt(common::DAILY_TASK_RECEIVE + std::to_string(task),
              Ultility::addClamped(at(common::receive_daily_task, task), 1));
  common::saveTogether(save);
  earn->addItemEarn(0, coins, 0.0f);
  common::save_receive_task(task);
  changeBtnNotReceive();
}
