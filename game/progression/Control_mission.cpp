/*
 * Pays out a ladder of missions, each with a live game counter, a rung, and target and reward
 * lists indexed by that rung. A static row table ties these to scene nodes, a store key and a
 * video kind, so most code here works from a mission number alone. A claim press pays at once when
 * the target is reached and otherwise shows a video, whose registered callback leads to the same
 * onSuccessReceive, where the reward is credited and the rung moves. Rungs are reloaded from the
 * store each time the panel is enabled, before the rows are drawn.
 */
#include "game/progression/Control_mission.h"

#include <algorithm>
#include <climits>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EventAnimation.h"
#include "game/gym/Sound_Manager.h"
#include "game/progression/GrantTransaction.h"
#include "game/services/Advertisements.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

constexpr const char* kLog = "mission";

// One row per mission, in mission order.
struct MissionRow {
  const char* row;      // the row node under "Box/List"
  const char* handler;  // the claim button's name
  // Pointers to members, because the table is static and shared while the rung and the lists
  // belong to a panel instance. The accessors below apply them to `this`.
  int Control_mission::*rung;
  std::vector<int> Control_mission::*targets;
  std::vector<int> Control_mission::*rewards;
  // 0 credits coins, the same value Control_dayly::grant passes for a coin prize.
  int type;  // addItemEarn's Type
  const std::string& key;
  int adKind;
  // Points at the game's own variable, so every read gives the current value and no copy here can
  // go stale.
  int* counter;
};

const MissionRow& row(int mission) {
  using M = Control_mission;
  using A = Advertisements;
  // An entry's position is its mission number, which also indexes the list_ arrays, so reordering
  // entries would pair missions with other rungs and callbacks. The index is not checked here:
  // callers test valid() or loop up to kMissions.
  static const MissionRow rows[M::kMissions] = {
      {"income", "ReceiveIncomeGold", &M::level_reward_income, &M::rank_income_reward, &M::receive_reward_income, 0,
       common::Level_Reward_Rank_Income, A::TYPE_REWARD_MISSON_INCOME, &common::Unit_InCome},
      {"total_gold", "ReceiveTotalGold", &M::level_reward_totalgold, &M::rank_total_gold_reward,
       &M::receive_reward_totalgold, 0, common::Level_Reward_Rank_Total_Gold, A::TYPE_REWARD_MISSON_TOTALCOIN,
       &common::TotalCoinFullGame},
      {"level_character", "ReceiveLevelCharacter", &M::level_reward_lvl_character, &M::rank_level_character,
       &M::receive_exp_level_character, 1, common::Level_Reward_Rank_Level_Character,
       A::TYPE_REWARD_MISSON_LEVEL_CHARACTOR, &common::save_current_level},
      {"buy_weapon", "ReceiveBuyWeapon", &M::level_reward_buy_weapon, &M::rank_buy_weapon, &M::receive_exp_buy_weapon,
       1, common::Level_Reward_Rank_Buy_Weapon, A::TYPE_REWARD_MISSON_BUY_WEAPON, &common::save_number_weapon_buy},
      {"eat_food", "ReceiveEatFood", &M::level_reward_eat_food, &M::rank_eat_food, &M::receive_exp_eat_food, 1,
       common::Level_Reward_Rank_Eat_Food, A::TYPE_REWARD_MISSON_EAT_FOOD, &common::save_number_eat_food},
      {"goto_wc", "ReceiveGotoWC", &M::level_reward_gotoilet, &M::rank_gotoToilet, &M::receive_reward_goto_toilet, 0,
       common::Level_Reward_Rank_Goto_WC, A::TYPE_REWARD_MISSON_GOTO_WC, &common::save_number_goto_toilet},
  };
  return rows[mission];
}

bool valid(int mission) { return mission >= 0 && mission < Control_mission::kMissions; }

void buttonSound() {
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
}

// The claim button's colours per state: ready green, video orange, done grey.
void paintButton(gr::Button* button, Control_mission::State s) {
  if (!button) return;
  // An unreached mission stays pressable, since that press is what asks for the video; only a
  // finished one is disabled.
  button->interactable = s != Control_mission::State::Finished;
  auto* image = button->node().getComponent<gr::Image>();
  if (!image) return;
  switch (s) {
    case Control_mission::State::Reached:
      image->color = {0.263f, 0.827f, 0.420f, 1.0f};
      image->gradientTo = {0.137f, 0.639f, 0.290f, 1.0f};
      break;
    case Control_mission::State::NotReached:
      image->color = {1.0f, 0.690f, 0.125f, 1.0f};
      image->gradientTo = {0.941f, 0.486f, 0.0f, 1.0f};
      break;
    case Control_mission::State::Finished:
      image->color = {0.541f, 0.580f, 0.651f, 1.0f};
      image->gradientTo = {0.420f, 0.451f, 0.522f, 1.0f};
      break;
  }
}

}  // namespace

std::vector<int> Control_mission::steps(int count, int first, int step) {
  std::vector<int> out;
  // An even ladder: steps(4, 10, 5) gives 10, 15, 20, 25. A count of 0 or less gives an empty
  // list, which finished() then treats as a completed mission.
  for (int i = 0; i < count; ++i) out.push_back(first + i * step);
  return out;
}

void Control_mission::awake() {
  Instant = this;
  for (int i = 0; i < kMissions; ++i) {
    gr::Node* r = bind(std::string("Box/List/") + row(i).row);
    // A row missing from the scene is skipped, and refreshRow tests each pointer before using it,
    // so the other missions keep working.
    if (!r) continue;
    if (gr::Node* bar = r->find("Progress")) list_scrollbar[i] = bar->getComponent<gr::Scrollbar>();
    if (gr::Node* label = r->find("Progress/Value")) list_text[i] = label->getComponent<gr::Text>();
    if (gr::Node* value = r->find("Reward/Value")) list_reward_value[i] = value->getComponent<gr::Text>();
    gr::Node* button = bind(std::string("Box/List/") + row(i).row + "/" + row(i).handler);
    if (!button) continue;
    list_text_receive[i] = button->find("Receive");
    list_img_reward[i] = button->find("Video");
    list_done[i] = button->find("Done");
    list_button[i] = button->getComponent<gr::Button>();
    if (list_button[i]) list_button[i]->onClick.addListener([this, i] { claim(i); });
  }
  if (auto* close = bind<gr::Button>("Box/btn_Close")) close->onClick.addListener([this] { onTouchClose(); });
  // The callback captures only the mission number and looks up Instant when the reward arrives,
  // because the panel may be gone by then and a captured `this` would dangle. With no panel the
  // reward is logged and not credited.
  for (int i = 0; i < kMissions; ++i)
    Advertisements::registerReward(row(i).adKind, [i] {
      if (Instant)
        Instant->onSuccessReceive(i);
      else
        gr::log::error(kLog, "Failed to pay mission " + std::to_string(i) + " after its video: no mission panel");
    });
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void Control_mission::onEnable() {
  closing_ = false;  // hiding the panel stopped a waiting close
  loadRungs();
  refreshView();
}

void Control_mission::onDestroy() {
  // A panel that is no longer the published one must not clear the pointer or the registration of
  // its successor.
  if (Instant != this) return;
  Instant = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("Control_mission");
}

// ---------------------------------------------------------------- where a mission stands

int Control_mission::counter(int mission) { return valid(mission) ? *row(mission).counter : 0; }

// A reference has to refer to something, so a bad mission number gets spareRung_, where a write
// touches no real mission. rungOf is the read-only twin and gives 0 instead.
int& Control_mission::rung(int mission) { return valid(mission) ? this->*row(mission).rung : spareRung_; }

int Control_mission::rungOf(int mission) const { return valid(mission) ? this->*row(mission).rung : 0; }

// Neither accessor checks the mission number; call them only after valid().
const std::vector<int>& Control_mission::targets(int mission) const { return this->*row(mission).targets; }
const std::vector<int>& Control_mission::rewards(int mission) const { return this->*row(mission).rewards; }

int Control_mission::rewardKind(int mission) { return valid(mission) ? row(mission).type : 0; }

bool Control_mission::finished(int mission) const {
  if (!valid(mission)) return false;
  const int r = rungOf(mission);
  // The shorter list decides: with 10 targets and 8 rewards the mission ends at rung 8, so
  // reward() cannot index past its list. An invalid mission returns false above, which is why
  // callers test valid() as well.
  return r < 0 || r >= static_cast<int>(targets(mission).size()) || r >= static_cast<int>(rewards(mission).size());
}

int Control_mission::target(int mission) const {
  if (!valid(mission) || targets(mission).empty()) return 0;
  const auto& list = targets(mission);
  // The clamp lets a finished row still show its last target: for targets 10, 20, 30 and rung 3
  // the index becomes 2 and the result 30.
  const int r = std::clamp(rungOf(mission), 0, static_cast<int>(list.size()) - 1);
  return list[static_cast<size_t>(r)];
}

int Control_mission::reward(int mission) const {
  // finished() also rules out a negative rung and one past the end, so the index below is in
  // range.
  if (!valid(mission) || finished(mission)) return 0;
  return rewards(mission)[static_cast<size_t>(rungOf(mission))];
}

// Whole numbers compared as such: a float ratio rounds near the int's top.
Control_mission::State Control_mission::state(int mission) const {
  // Must come first: target() keeps returning the last target once the ladder is done, so the
  // comparison alone would report Reached again.
  if (finished(mission)) return State::Finished;
  return counter(mission) >= target(mission) ? State::Reached : State::NotReached;
}

// ---------------------------------------------------------------- the store

// A rung only grows, so one stored past the lists' end stays as it is (finished), never cut.
void Control_mission::loadRungs() {
  for (int i = 0; i < kMissions; ++i) rung(i) = common::loadInt(row(i).key, 0, 0, INT_MAX);
}

// Writes every rung, not only the one that moved. Without a store it does nothing and the rungs
// stay in memory only.
void Control_mission::saveRungs() {
  gr::Prefs* prefs = common::prefs();
  if (!prefs) return;
  for (int i = 0; i < kMissions; ++i) prefs->setInt(row(i).key, rungOf(i));
}

// ---------------------------------------------------------------- the view

void Control_mission::refreshView() {
  for (int i = 0; i < kMissions; ++i) refreshRow(i);
}

void Control_mission::refreshRow(int i) {
  const State s = state(i);
  const int c = counter(i), t = target(i);
  if (list_text[i]) list_text[i]->setText(std::to_string(c) + "/" + std::to_string(t));
  // A counter of 15 with target 20 gives 0.75. A target of 0, as from an empty list, shows a full
  // bar and avoids the division by zero.
  if (list_scrollbar[i]) list_scrollbar[i]->setSize(t > 0 ? static_cast<float>(c) / static_cast<float>(t) : 1.0f);
  if (list_text_receive[i]) list_text_receive[i]->setActive(s == State::Reached);
  if (list_img_reward[i]) list_img_reward[i]->setActive(s == State::NotReached);
  if (list_done[i]) list_done[i]->setActive(s == State::Finished);
  if (list_reward_value[i]) {
    list_reward_value[i]->setText(s == State::Finished ? ""
                                                       : "+" + common::FormatMoneyK(static_cast<float>(reward(i))));
    // The label sits at "Reward/Value", so its parent is the whole reward box; hiding that removes
    // everything in it and not just the number.
    if (gr::Node* reward = list_reward_value[i]->node().parent()) reward->setActive(s != State::Finished);
  }
  paintButton(list_button[i], s);
}

// ---------------------------------------------------------------- claims

void Control_mission::claim(int mission) {
  // Both tests are needed, because finished() is false for an invalid number.
  if (!valid(mission) || finished(mission)) return;
  buttonSound();
  if (state(mission) == State::Reached) {
    onSuccessReceive(mission);
    return;
  }
  Advertisements* ads = Advertisements::Instance();
  if (!ads) {
    gr::log::error(kLog, "Failed to show the video of mission " + std::to_string(mission) + ": no ad policy object");
    return;
  }
  // Set before the video is shown: it is the kind under which awake registered this mission's
  // callback, so the reward goes to the mission that was pressed.
  ads->TYPE_REWARD = row(mission).adKind;
  ads->ShowRewardedAd();
}

// Does not compare the counter with the target, since a watched video pays a rung that is not
// reached yet. claim() makes that choice for the button; other callers get the rung paid as it
// stands.
void Control_mission::onSuccessReceive(int mission) {
  if (valid(mission) && !finished(mission)) {
    EventAnimation* pay = EventAnimation::Instants;
    // With nobody to credit, the rung stays where it is, so the same reward can still be claimed
    // later.
    if (!pay) {
      gr::log::error(kLog, "Failed to pay mission " + std::to_string(mission) + ": no character to credit");
      refreshView();
      return;
    }
    // Groups the credit and the new rung until commit(). Stored apart, a kill between them could
    // leave the reward paid and the old rung in place, to be paid again.
    GrantTransaction together;
    // The credit has to precede the increment, because reward() reads the current rung: at rung 2
    // it pays rewards[2], and only then does the rung become 3.
    pay->addItemEarn(row(mission).type, reward(mission), 0.0f);
    ++rung(mission);
    saveRungs();
    together.commit();
  } else {
    saveRungs();
  }
  // All rows are redrawn, because a coin reward also raises the lifetime coin total that another
  // mission counts.
  refreshView();
}

// The character ignores a return while its body changes (a strength reward can raise the
// level): the panel stays until the change is over, so the gym is never left without a way back.
void Control_mission::onTouchClose() {
  buttonSound();
  CharacterScript* c = CharacterScript::Instance();
  if (c && c->isChangeBody) {
    // closing_ keeps repeated presses during one body change from starting a second waiting
    // routine.
    if (!closing_) startRoutine(closeAfterBodyChange());
    return;
  }
  close();
}

gr::Routine Control_mission::closeAfterBodyChange() {
  closing_ = true;
  // The character is looked up again at each check instead of being held across the wait; if it
  // disappears, the wait ends and the panel closes.
  co_await gr::waitWhile([] {
    CharacterScript* c = CharacterScript::Instance();
    return c && c->isChangeBody;
  });
  closing_ = false;
  close();
}

void Control_mission::close() {
  // Needed when a press closes the panel directly, after the body change has ended but before the
  // waiting routine has resumed. Hiding the panel stops that routine, so it would not clear the
  // flag itself.
  closing_ = false;
  node().setActive(false);
  if (CharacterScript* c = CharacterScript::Instance()) c->BackToNormal("mission");
}

void Control_mission::registerAutomation(gr::automation::Registry& registry) {
  using M = Control_mission;
  auto c = registry.controller("Control_mission", &M::Instant);
  GR_REGISTER_FIELDS(c, CONTROL_MISSION_FIELDS);
  c.method("claim", &M::claim);
  // Callable without a press or a video, so a call pays the current rung whatever the counter
  // says; claim follows the button's rules.
  c.method("onSuccessReceive", &M::onSuccessReceive);
  c.method("onTouchClose", &M::onTouchClose);
  c.method("refreshView", &M::refreshView);
}
