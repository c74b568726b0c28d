/*
 * Paints a row of win milestones from two saved counters, wins reached and rewards claimed, and
 * pays out rewards on touch. ResetRoad is the one place that decides which milestones are
 * touchable; it leaves the answer in each item_streak, and claimable reads it back. A successful
 * claim raises the claimed counter, stores it and repaints the road, so the looks and the touch
 * state follow the counters.
 */
#include "game/fights/reward_info_boxing.h"

#include <nlohmann/json.hpp>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_json.h"
#include "game/fights/item_streak.h"
#include "game/gym/EventAnimation.h"
#include "game/state/common.h"

using Ultility::common;

void reward_info_boxing::deserialize(const nlohmann::json& data) {
  gr::UiJson in(data);
  in.readColor("sf_current", sf_current);
  in.readColor("sf_win", sf_win);
  in.readColor("sf_current_big", sf_current_big);
  in.readColor("sf_win_big", sf_win_big);
  if (auto it = data.find("list_reward"); it != data.end()) {
    // Each element is checked before the conversion, which would throw on a string and cut a
    // fraction short. A list of the wrong type is reported and the default rewards stay.
    if (it->is_array() &&
        std::all_of(it->begin(), it->end(), [](const nlohmann::json& v) { return v.is_number_integer(); }))
      list_reward = it->get<std::vector<int>>();
    else
      in.wrongType("list_reward", "array of whole numbers", *it);
  }
  in.finish();
}

void reward_info_boxing::awake() {
  Instance = this;
  ListRoad = bind("ListRoad");
  if (ListRoad) {
    const auto& items = ListRoad->children();
    // The captured index is the child's position in ListRoad, so reordering the children changes
    // which milestone a button stands for.
    for (size_t i = 0; i < items.size(); ++i)
      if (auto* b = items[i]->getComponent<gr::Button>())
        b->onClick.addListener([this, i] { OnTouchItemStreak(static_cast<int>(i)); });
  }
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void reward_info_boxing::onDestroy() {
  // If a newer panel has taken over Instance, destroying the older one must not remove the newer
  // one's registration.
  if (Instance != this) return;
  Instance = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("reward_info_boxing");
}

void reward_info_boxing::onEnable() { ResetRoad(); }

// Gives null for a missing road or an id out of range, so claimable can take any id.
gr::Node* reward_info_boxing::milestone(int id) const {
  if (!ListRoad || id < 0 || static_cast<size_t>(id) >= ListRoad->children().size()) return nullptr;
  return ListRoad->children()[static_cast<size_t>(id)];
}

void reward_info_boxing::ResetRoad() {
  if (!ListRoad) return;
  const int count = static_cast<int>(ListRoad->children().size());
  for (int i = 0; i < count; ++i) {
    gr::Node* m = milestone(i);
    const bool last = i == count - 1;
    auto* streak = m->getComponent<item_streak>();
    if (streak) streak->isCanTouch = false;
    gr::Node* mark = m->children().size() > 2 ? m->children()[2] : nullptr;
    auto* image = m->getComponent<gr::Image>();
    const bool reached = i < common::save_win_steake;
    const bool claimed = i < common::save_number_steake_receive;
    // With 4 wins and 2 claims, milestones 0 and 1 are claimed and marked, 2 and 3 are claimable,
    // and 4 onwards are still ahead. Ahead and claimed share a colour; only the mark tells them
    // apart.
    if (!reached || claimed) {
      if (image) image->color = last ? sf_current_big : sf_current;
      if (mark) mark->setActive(reached && claimed);
    } else {
      if (image) image->color = last ? sf_win_big : sf_win;
      if (mark) mark->setActive(false);
      // Only as many milestones as there are rewards can be claimed.
      if (streak) streak->isCanTouch = i < static_cast<int>(list_reward.size());
    }
  }
}

bool reward_info_boxing::claimable(int id) const {
  gr::Node* m = milestone(id);
  const auto* streak = m ? m->getComponent<item_streak>() : nullptr;
  return streak && streak->isCanTouch;
}

bool reward_info_boxing::OnTouchItemStreak(int id) {
  if (!claimable(id)) return false;
  // The touched id only opens the claim; the counter picks the reward. With 2 claimed and 4
  // reached, touching milestone 3 pays list_reward[2], 3000 by default, and milestone 2 becomes
  // the claimed one while 3 stays touchable.
  const int next = common::save_number_steake_receive;
  if (next < 0 || next >= static_cast<int>(list_reward.size())) return false;
  if (EventAnimation::Instants) EventAnimation::Instants->addItemEarn(0, list_reward[static_cast<size_t>(next)], 0.0f);
  common::save_number_steake_receive = next + 1;
  if (gr::Prefs* prefs = common::prefs())
    prefs->setInt(common::Save_WinSteak_Receive, common::save_number_steake_receive);
  // Repainting clears the touch flag of the milestone just claimed.
  ResetRoad();
  return true;
}

void reward_info_boxing::registerAutomation(gr::automation::Registry& registry) {
  using C = reward_info_boxing;
  // The registry receives the address of Instance, not its current value.
  auto c = registry.controller("reward_info_boxing", &C::Instance);
  c.method("ResetRoad", &C::ResetRoad);
  c.method("OnTouchItemStreak", [](C& m, int id) { return m.OnTouchItemStreak(id); });
}
