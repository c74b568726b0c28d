/*
 * Keeps the daily-task panel in step with the task state held in common. awake collects the rows
 * and labels; from then on update compares common with the copy in built_, rebuilds the rows when
 * they differ and refreshes the labels every frame. An early reset goes from the button through a
 * rewarded video to onResetWatched, which has CanvasManager do the reset and then redraws the
 * rows.
 */
#include "game/progression/ControlDailyTask.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Sound_Manager.h"
#include "game/localization/LanguageManager.h"
#include "game/progression/itemDailyTask.h"
#include "game/services/Advertisements.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

// A missing node, or one without a Button, leaves the action unattached without an error.
void onClick(gr::Node* button, std::function<void()> run) {
  if (!button) return;
  if (auto* b = button->getComponent<gr::Button>()) b->onClick.addListener(std::move(run));
}

// Without a canvas the time counts as unknown, so the panel shows its waiting state.
bool worldTimeKnown() { return CanvasManager::Instants && CanvasManager::Instants->worldTimeKnown(); }

}  // namespace

void ControlDailyTask::awake() {
  Instant = this;
  ContentDailyTask = bind("Box/Tasks/ContentDailyTask");
  if (gr::Node* n = node().find("Box/Timer/txt_time")) txt_time = n->getComponent<gr::Text>();
  if (gr::Node* n = node().find("Box/Balance/txt_coin")) txt_coin = n->getComponent<gr::Text>();
  btn_reset = node().find("Box/onTouchResetNow");
  txt_wait_time = node().find("Box/txt_wait_time");
  onClick(btn_reset, [this] { onTouchResetNow(); });
  onClick(node().find("Box/btn_CloseDailyTask"), [this] { onTouchClose(); });
  list_item.clear();
  if (ContentDailyTask) {
    for (gr::Node* child : ContentDailyTask->children()) {
      auto* item = child->getComponent<itemDailyTask>();
      if (!item) continue;
      // The index is the position among children that have an itemDailyTask, not among all
      // children: if the second of three lacks one, the others get 0 and 1. Reordering the rows in
      // the scene therefore changes which task each one stands for.
      item->index = static_cast<int>(list_item.size());
      list_item.push_back(item);
    }
  }
  rows = static_cast<int>(list_item.size());
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void ControlDailyTask::onDestroy() {
  if (Instant != this) return;
  Instant = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("ControlDailyTask");
}

void ControlDailyTask::onEnable() {
  // Rebuilds without consulting built_, so the rows are current as soon as the panel shows.
  ResetItemList();
  refreshLabels();
}

void ControlDailyTask::update() {
  if (built_.progress != common::my_daily_task || built_.received != common::receive_daily_task ||
      built_.reward != common::money_target_daily_task)
    ResetItemList();
  refreshLabels();
}

// ---------------------------------------------------------------- rows

bool ControlDailyTask::rowShown(int index) const {
  // The range test must come before the array read. Rows beyond kTasks stay hidden.
  return index >= 0 && index < kTasks && rowBuilt[static_cast<size_t>(index)];
}

void ControlDailyTask::ResetItemList() {
  for (itemDailyTask* item : list_item) {
    item->node().setActive(rowShown(item->index));
    item->refresh();
  }
  // Without this copy update would keep finding the same difference and rebuild the rows every
  // frame.
  built_ = {common::my_daily_task, common::receive_daily_task, common::money_target_daily_task};
}

// ---------------------------------------------------------------- countdown, balance, reset button

std::string ControlDailyTask::countdownText(float seconds, bool known) {
  const std::string prefix = Vondra::LanguageManager::TextFor("daily_reset_in", "重置于 ");
  if (!known) return prefix + "--h--m--s";
  // Negative, infinite and NaN values count as 0; the test comes before the cast because
  // converting a non-finite float to an integer is undefined. Fractions are cut off: 3725.9
  // becomes 3725 and prints 1h02m05s. Hours are not wrapped into days, so 90000 gives 25h00m00s.
  const long long whole = std::isfinite(seconds) && seconds > 0.0f ? static_cast<long long>(seconds) : 0;
  char text[48];
  std::snprintf(text, sizeof text, "%lldh%02lldm%02llds", whole / 3600, whole % 3600 / 60, whole % 60);
  return prefix + text;
}

void ControlDailyTask::refreshLabels() {
  const bool known = worldTimeKnown();
  if (txt_time) txt_time->setText(countdownText(common::count_down_time_daily_task, known));
  if (txt_coin) txt_coin->setText(common::FormatMoneyK(static_cast<float>(common::TotalCoin)));
  // The reset button and the waiting text take turns: one shows while the time is known, the other
  // while it is not. As this runs every frame, setActive is called only on a change.
  if (btn_reset && btn_reset->activeSelf() != known) btn_reset->setActive(known);
  if (txt_wait_time && txt_wait_time->activeSelf() == known) txt_wait_time->setActive(!known);
}

void ControlDailyTask::onTouchResetNow() {
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
  if (!worldTimeKnown()) return;  // no button then; a call from elsewhere changes nothing
  Advertisements* ads = Advertisements::Instance();
  if (!ads) {
    gr::log::error("progression", "Failed to show the rewarded video for the early daily-task reset: no ad policy");
    return;
  }
  // The callback holds no pointer to this panel; onResetWatched is static and looks Instant up
  // when it runs.
  ads->ShowRewardedAd([] { onResetWatched(); }, nullptr);
}

// The video may end after the panel or the scene went: each step asks for what it needs.
void ControlDailyTask::onResetWatched() {
  CanvasManager* canvas = CanvasManager::Instants;
  // The reset comes before the look at Instant, so it takes effect even when the panel is gone. If
  // it reports false, the rows are left as they are.
  if (!canvas || !canvas->reset_daily_task_ads()) return;
  if (Instant) Instant->ResetItemList();
}

// ---------------------------------------------------------------- close

void ControlDailyTask::onTouchClose() {
  CharacterScript* c = CharacterScript::Instance();
  // Closing is refused while isChangeBody is set. With no character at all the panel still closes.
  if (c && c->isChangeBody) return;
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
  node().setActive(false);
  if (c) c->BackToNormal("mission");
}

void ControlDailyTask::registerAutomation(gr::automation::Registry& registry) {
  using D = ControlDailyTask;
  auto c = registry.controller("ControlDailyTask", &D::Instant);
  GR_REGISTER_FIELDS(c, CONTROLDAILYTASK_FIELDS);
  c.field("txt_time", [](D& d) { return d.txt_time ? d.txt_time->text : std::string(); });
  c.method("ResetItemList", &D::ResetItemList);
  c.method("onTouchResetNow", &D::onTouchResetNow);
  c.method("onTouchClose", &D::onTouchClose);
  // Goes through the row with that index, as a press would need one; an index without a row does
  // nothing.
  c.method("onTouchReceiveTask", [](D& d, int index) {
    for (itemDailyTask* item : d.list_item)
      if (item->index == index) item->onTouchReceiveTask(index);
  });
}
