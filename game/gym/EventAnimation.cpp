// EventAnimation: tables, the per-loop values, event dispatch and the idle timer.
#include "game/gym/EventAnimation.h"
#include "engine/core/content_fields.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/anim/animator.h"
#include "engine/automation/context.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/engine.h"
#include "engine/tween/tweens.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/PendingCall.h"
#include "game/gym/Sound_Manager.h"
#include "game/services/Advertisements.h"
#include "game/state/common.h"
#include "game/state/counters.h"

using Ultility::addClamped;
using Ultility::clampToInt;
using Ultility::common;

static_assert(EventAnimation::kStationLevels == common::kStationLevelCount, "the load checks station levels");

namespace {

// The last entry is first + step * (count - 1), so (50, 4, 2) ends at 4 + 2 * 49 = 102. `count`
// must not be negative, because it is cast to an unsigned size.
std::vector<int> arithmetic(int count, int first, int step) {
  std::vector<int> out(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out[static_cast<size_t>(i)] = first + step * i;
  return out;
}

// "25,50,75" -> {25, 50, 75}; an entry that is not a number counts as 0 (logged).
std::vector<int> parseRates(const std::string& text) {
  // An empty text gives an empty list, while an empty entry between commas fails to parse and
  // becomes 0, which keeps the later rates in their own blocks.
  std::vector<int> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    try {
      size_t used = 0;
      out.push_back(std::stoi(part, &used));
    } catch (const std::exception&) {
      gr::log::error("gym", "Failed to read 'rate_gold_require': entry '" + part + "' is not a number; using 0");
      out.push_back(0);
    }
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------- life cycle

void EventAnimation::deserialize(const nlohmann::json& data) {
  gr::ContentFields in(data);
  in.read("isPlayer", isPlayer);
  in.finish();
}

// The tables are filled before the isPlayer test, so models of other characters have them too. The
// first player instance to wake keeps Instants; a later one does not displace it.
void EventAnimation::awake() {
  list_rate_InCome_And_Exp_level = arithmetic(kStationLevels, 1, 1);
  list_rate_Attack_level = arithmetic(50, 4, 2);
  list_rate_HP_level = arithmetic(50, 10, 5);
  if (!isPlayer) return;
  if (!Instants) Instants = this;
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void EventAnimation::onDestroy() {
  // Only the registered instance clears the pointer, so destroying another model leaves the
  // player's accounting reachable.
  if (Instants == this) Instants = nullptr;
}

// ---------------------------------------------------------------- tables

long long EventAnimation::sumEntries(const std::vector<int>& table, int count) {
  // A count of zero or less gives 0. The sum is a long long so that callers can multiply or add
  // before clamping to int.
  long long sum = 0;
  for (int i = 0; i < count; ++i) sum += entry(table, i);
  return sum;
}

int EventAnimation::entry(const std::vector<int>& table, int index) {
  if (index < 0 || table.empty()) return 0;
  if (index < static_cast<int>(table.size())) return table[static_cast<size_t>(index)];
  // Station levels run past the 50 entries of the damage and health tables: each entry beyond
  // the end keeps the table's last step, so a level keeps adding what the levels before it did.
  const int n = static_cast<int>(table.size());
  // Example with the damage table (50 entries, last 102, step 2): index 52 gives 102 + 2 * (52 -
  // 50 + 1) = 108. A table with one entry repeats it.
  const int step = n >= 2 ? table[static_cast<size_t>(n - 1)] - table[static_cast<size_t>(n - 2)] : 0;
  return table.back() + step * (index - n + 1);
}

void EventAnimation::prepareTrainingTables() {
  // Item 0 always gets 1.0; with an increase of 0.5, item 3 gets 2.5.
  for (size_t i = 0; i < scale_training.size(); ++i)
    scale_training[i] = common::value_increase_item * static_cast<float>(i) + 1.0f;
  const std::vector<int> rates = parseRates(common::rate_gold_require);
  // Cleared first because this runs again at every scene start and would otherwise append a second
  // set of prices.
  gold_need_update.clear();
  for (int i = 0; i < kStationLevels; ++i) {
    // Ten levels share one rate, and the last rate covers the blocks beyond the list. With rates
    // 25, 50, 75, entry 12 is in block 1 and costs 50 * (1 + ... + 13) = 50 * 91 = 4550; entry 69
    // is in block 6 and costs 75 * 2485 = 186375.
    const size_t block = static_cast<size_t>(i / 10);
    const long long rate = block < rates.size() ? rates[block] : (rates.empty() ? 0 : rates.back());
    gold_need_update.push_back(clampToInt(rate * sumEntries(list_rate_InCome_And_Exp_level, i + 1)));
  }
  // One curve for the whole game: the remote one, else the built-in copy of the shipped document.
  list_rank_level = common::rankExpOrDefault();
  // Must come last: the level bar it draws is computed from list_rank_level, assigned just above.
  StartDrawPlayer();
}

int EventAnimation::currentThreshold() const {
  const int level = common::save_current_level;
  if (level < 0 || level >= static_cast<int>(list_rank_level.size())) return -1;
  return list_rank_level[static_cast<size_t>(level)];
}

float EventAnimation::levelFill() const {
  const int threshold = currentThreshold();
  // This also catches a threshold of 0, which would otherwise be a division by zero.
  if (threshold <= 0) return 1.0f;  // the end of the table: the bar stays full
  // Not clamped here: strength left over after a level-up can exceed the next threshold, giving a
  // value above 1.
  return common::save_current_exp / static_cast<float>(threshold);
}

void EventAnimation::StartDrawPlayer() {
  if (CanvasManager* canvas = CanvasManager::Instants) canvas->updateScrollInfoLevel(levelFill());
  // With no station the per-loop strength becomes 0, while the totals over all four stations are
  // still refreshed.
  updateInfoPlayer(kNone);
}

// ---------------------------------------------------------------- per-loop values

void EventAnimation::updateInfoPlayer(int type) {
  // `type` decides only Unit_Exp. Income, damage and health add up all four stations whatever the
  // type, so a call after any level change refreshes them.
  if (!isPlayer) return;
  int level = -1;
  float m = 1.0f;
  auto scale = [this](int item) {
    return item >= 0 && item < static_cast<int>(scale_training.size()) ? scale_training[static_cast<size_t>(item)]
                                                                       : 1.0f;
  };
  switch (type) {
    // This station has no item, so its multiplier stays 1.
    case kSwat: level = common::save_level_Swat; break;
    case kLift:
      level = common::save_level_Lift;
      m = scale(common::save_item_lift);
      break;
    case kRun:
      level = common::save_level_Run;
      m = scale(common::save_item_run);
      break;
    case kBoxing:
      level = common::save_level_Boxing;
      m = scale(common::save_item_box);
      break;
    default: break;
  }
  // Income counts the 70 bought levels; damage and health every level up to the top one. A
  // level set from outside the load (automation, a later controller) is held to the same range.
  const auto paid = [](int L) { return std::clamp(L, 0, kStationLevels); };
  const auto held = [](int L) { return std::clamp(L, 0, common::kTopStationLevel); };
  // Example: lift level 3 with a multiplier of 2.0 gives (1 + 2 + 3) * 2 = 12 per loop. The
  // default level of -1 is raised to 0 and gives 0.
  Unit_Exp = m * static_cast<float>(sumEntries(list_rate_InCome_And_Exp_level, paid(level)));
  // endOfAnimation credits from this shared copy, not from the member, so the two must be set
  // together.
  common::Unit_Exp = Unit_Exp;

  // With all four stations at level 2, income is 4 * (1 + 2) = 12, damage 4 * (4 + 6) = 40 and
  // health 4 * (10 + 15) = 100.
  long long income = 0, damage = 0, health = 0;
  for (int L : {common::save_level_Swat, common::save_level_Lift, common::save_level_Run, common::save_level_Boxing}) {
    income += sumEntries(list_rate_InCome_And_Exp_level, paid(L));
    damage += sumEntries(list_rate_Attack_level, held(L));
    health += sumEntries(list_rate_HP_level, held(L));
  }
  Unit_InCome = clampToInt(income);
  Unit_Dame = clampToInt(damage);
  Unit_HP = clampToInt(health);
  common::Unit_InCome = Unit_InCome;
  // Health is rebuilt rather than increased, so a bonus survives only if it is also in
  // save_other_my_hp; addItemHP adds to both for this reason.
  common::save_my_health = addClamped(common::save_other_my_hp, Unit_HP);
  common::save_dame = Unit_Dame;
  if (CanvasManager* canvas = CanvasManager::Instants) canvas->checkMoneyInCome();
  if (CharacterScript* c = CharacterScript::Instance()) {
    c->getCoinCanAddMore();
    c->getMuscleCanAddMore();
  }
}

// ---------------------------------------------------------------- idle timer

void EventAnimation::startCountTimeNoTouchInTraining() {
  // Both switches must be on. Calling this while the timer runs restarts the count from zero.
  if (!common::show_inter_after_3minute || !common::ad_inter_3_on_off) return;
  count_no_touch = 0.0f;
  is_start_count_no_touch = true;
}

void EventAnimation::stopCountTimeNoTouchInTraining() {
  is_start_count_no_touch = false;
  if (common::ad_inter_3_on_off) count_no_touch = 0.0f;
}

void EventAnimation::update() {
  if (!isPlayer || !is_start_count_no_touch) return;
  count_no_touch += time().deltaTime;
  if (count_no_touch < common::ad_inter_3_capping_time) return;
  // The timer stops itself before the request, so one start leads to at most one request and
  // another needs a new startCountTimeNoTouchInTraining call.
  is_start_count_no_touch = false;
  if (Advertisements* ads = Advertisements::Instance()) ads->ShowInterstitialAdOption3();
  count_no_touch = 0.0f;
}

// ---------------------------------------------------------------- animation events

void EventAnimation::onAnimationEvent(const gr::AnimationEvent& e) {
  if (!isPlayer) return;
  // Events are matched by exact name, so a function renamed in a clip must be renamed here too; an
  // unknown name is ignored.
  const std::string& f = e.function;
  if (f == "endOfAnimation")
    endOfAnimation(e.stringParameter);
  else if (f == "endOfAnimationJump")
    endOfAnimationJump();
  else if (f == "SfxSupper")
    SfxSupper();
  else if (f == "soundStepRunMain")
    soundStepRunMain(e.stringParameter);
  else if (f == "soundRunTraining")
    soundRunTraining(e.stringParameter);
  else if (f == "throwBaseBall")
    throwBaseBall();
  else if (f == "StrikeBall")
    StrikeBall();
  else if (f == "HammerEvent")
    HammerEvent();
  else if (f == "EndSuperHummer")
    EndSuperHummer();
}

void EventAnimation::endOfAnimationJump() {
  if (CharacterScript* c = CharacterScript::Instance()) c->endOfJump();
}

void EventAnimation::SfxSupper() {
  if (CharacterScript* c = CharacterScript::Instance()) c->showSfxSupper();
}

void EventAnimation::soundStepRunMain(const std::string&) {
  if (Sound_Manager::Instance) Sound_Manager::play(Sound_Manager::Instance->clip_footstep);
}

void EventAnimation::soundRunTraining(const std::string&) {
  if (Sound_Manager::Instance) Sound_Manager::play(Sound_Manager::Instance->clip_treadmill);
}

void EventAnimation::throwBaseBall() { gym::pendingCall("CharacterScript: baseball throw"); }
void EventAnimation::StrikeBall() { gym::pendingCall("CharacterScript: baseball strike"); }
void EventAnimation::HammerEvent() { gym::pendingCall("the hammer ball"); }

void EventAnimation::EndSuperHummer() {
  CharacterScript* c = CharacterScript::Instance();
  if (!c) return;
  if (c->animator()) c->animator()->setBool("is_idle", true);
  gr::Node& n = c->node();
  // The target is fixed at the moment of the call: a local z of 1.0 moves to 1.5. The body's own
  // offset is eased back to zero with a start 0.1 s later, so the two moves overlap.
  gr::tween::moveLocalZ(n, n.localPosition().z + 0.5f, 0.2f);
  if (gr::Node* body = c->body()) gr::tween::moveLocal(*body, glm::vec3(0.0f), 0.2f).delay(0.1f);
}
