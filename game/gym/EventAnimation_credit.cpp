// EventAnimation: the training-loop credit, reward credits and their floating labels.
#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Control_Boxing.h"
#include "game/gym/EventAnimation.h"
#include "game/gym/Sound_Manager.h"
#include "game/state/common.h"
#include "game/state/counters.h"
#include "game/widgets/earn_spread.h"
#include "game/widgets/item_strength.h"

using Ultility::addClamped;
using Ultility::common;

namespace {

constexpr float kRise = 150.0f;
constexpr float kRiseSeconds = 2.0f;
// The values are the picture indices handed to item_strength::updateItem, so their order matters.
enum Icon { kFoot = 0, kHand = 1, kBody = 2 };

// Without a store the write is skipped and the value lives only in memory.
void writeInt(const std::string& key, int value) {
  if (gr::Prefs* prefs = common::prefs()) prefs->setInt(key, value);
}

// The pointer to member lets one test serve both timers; without a canvas no boost counts as
// running.
bool boostRuns(float CanvasManager::*seconds) {
  return CanvasManager::Instants && CanvasManager::Instants->*seconds > 0.0f;
}

}  // namespace

// ---------------------------------------------------------------- one training loop

void EventAnimation::endOfAnimation(const std::string& name) {
  if (!isPlayer) return;
  // Loops that end in these two states earn nothing at all. Without a character instance the
  // credit still goes through.
  if (CharacterScript* c = CharacterScript::Instance())
    if (c->_status == STATUS::FIGHTING || c->_status == STATUS::SLAPING) return;
  // 1. coins
  const int coins = boostRuns(&CanvasManager::time_x2_coin) ? Ultility::mulClamped(2, Unit_InCome) : Unit_InCome;
  // Credited before the label is made, so a scene without the "Effect_earn" layer loses the label
  // but not the coins.
  creditCoins(coins);
  if (gr::Node* label = spawnLabel("pre_coin", "+" + common::FormatMoneyK(static_cast<float>(coins))))
    riseAndVanish(*label, 0.0f);
  // 2-3. the station's sound, daily task and icon
  int icon = kFoot;
  // Running plays nothing here, since its treadmill sound comes from the separate soundRunTraining
  // event. A name that matches no branch still earns coins and strength, with the foot icon and no
  // daily task.
  Sound_Manager* sound = Sound_Manager::Instance;
  if (name == "lifting") {
    if (sound) sound->playSound(sound->clip_lift);
    common::save_my_daily_task(2);
    icon = kHand;
  } else if (name == "running") {
    common::save_my_daily_task(3);
  } else if (name == "boxing") {
    if (sound) sound->playSound(engine().random().range(0, 2) == 0 ? sound->clip_punch : sound->clip_punch2);
    common::save_my_daily_task(5);
    icon = kHand;
    if (Control_Boxing::Instant) Control_Boxing::Instant->addForceBaocat();
  } else if (name == "swating") {
    if (sound) sound->playSound(sound->clip_squat);
    common::save_my_daily_task(6);
    icon = kBody;
  }
  flyStrengthIcon(icon);
  // 4. strength, doubled by the energy boost; the +20 % boost adds its whole part only
  float e = common::Unit_Exp;
  // The order matters: with 12 per loop, doubling gives 24 and the second boost adds trunc(4.8) =
  // 4, so 28 in all. An amount below 5 gains nothing from the second boost.
  if (boostRuns(&CanvasManager::time_x2_energy)) e *= 2.0f;
  if (common::up_20_percent_exp) e += std::trunc(e * 0.2f);
  common::save_current_exp += e;
  // 5-6. at most one level per loop; the rest waits for the next loop
  raiseLevelIfReached(true);
  // Stored after the level check, so the saved level and the saved remainder belong together.
  storeProgress();
}

// Both totals stop at the int's limit (the store's type) instead of wrapping negative. A
// negative amount is a charge: it lowers the balance, never below 0, and never the lifetime total.
void EventAnimation::creditCoins(int coins) {
  if (coins >= 0) {
    common::TotalCoin = addClamped(common::TotalCoin, coins);
    common::TotalCoinFullGame = addClamped(common::TotalCoinFullGame, coins);
  } else {
    // A charge of 50 against a balance of 30 leaves 0, and the caller is not told about the
    // shortfall.
    common::TotalCoin = std::max(0, addClamped(common::TotalCoin, coins));
  }
  common::Update_Gold_Coin();
}

bool EventAnimation::raiseLevelIfReached(bool fromTraining) {
  const int threshold = currentThreshold();
  // The -1 from currentThreshold marks the end of the table, where strength keeps growing but the
  // level stays.
  if (threshold < 0 || common::save_current_exp < static_cast<float>(threshold)) return false;
  ++common::save_current_level;
  if (fromTraining) common::recomputeDailyTaskMoney();
  // `threshold` was read before the level rose, so the finished level's price is taken off: 130
  // strength against 100 leaves 30 towards the next level.
  common::save_current_exp -= static_cast<float>(threshold);
  CharacterScript* player = CharacterScript::Instance();
  if (player) player->showEffectBoomAndChangeBody();
  if (fromTraining && player && CanvasManager::Instants && CanvasManager::Instants->time_three_person > 0.0f) {
    // The copies change body together with the player, but only while their timer runs; empty
    // entries and nodes without a CharacterScript are skipped.
    for (gr::Node* copy : player->list_player_three)
      if (auto* c = copy ? copy->getComponent<CharacterScript>() : nullptr) c->showEffectBoomAndChangeBody();
  }
  return true;
}

void EventAnimation::storeProgress() {
  // Only the stored value loses its fraction: 30.5 stays 30.5 in memory and is saved as 30.
  writeInt(common::Save_EXP, Ultility::truncToInt(common::save_current_exp));  // stored truncated
  writeInt(common::Save_Level, common::save_current_level);
  if (CanvasManager* canvas = CanvasManager::Instants) canvas->updateScrollInfoLevel(levelFill());
}

// ---------------------------------------------------------------- rewards

void EventAnimation::addItemEarn(int Type, int Value, float time) {
  if (Value == 0) return;
  // Widened before the sign is turned, because negating the lowest int would overflow.
  const float shown = static_cast<float>(Value < 0 ? -static_cast<long long>(Value) : Value);
  const std::string text = (Value < 0 ? "-" : "+") + common::FormatMoneyK(shown);
  // Type 0 means coins and every other value means strength. `time` delays only the label; the
  // balance changes at once in both cases.
  if (Type == 0) {
    if (gr::Node* label = spawnLabel("pre_reward_coin", text)) {
      label->setLocalScale(glm::vec3(0.0f));
      gr::tween::scale(*label, 1.0f, 0.3f).ease(gr::Ease::OutBack).delay(time);
      riseAndVanish(*label, time);
    }
    creditCoins(Value);
    return;
  }
  if (gr::Node* label = spawnLabel("pre_reward_strength", text)) {
    label->setLocalScale(glm::vec3(0.0f));
    gr::tween::scale(*label, 1.0f, 0.0f).delay(time);
    riseAndVanish(*label, time);
  }
  // A negative reward stops at 0 strength and never takes a level away.
  common::save_current_exp = std::max(0.0f, common::save_current_exp + static_cast<float>(Value));
  raiseLevelIfReached(false);  // the coin targets and the crowd copies wait for a training loop
  storeProgress();
}

void EventAnimation::addItemHP(int Value, float time) {
  if (Value == 0) return;
  if (gr::Node* label = spawnLabel("pre_hp_reward", "+" + common::FormatMoneyK(static_cast<float>(Value)))) {
    label->setLocalScale(glm::vec3(0.0f));
    gr::tween::scale(*label, 1.0f, 0.0f).delay(time);
    riseAndVanish(*label, time);
  }
  common::save_my_health = addClamped(common::save_my_health, Value);
  common::save_other_my_hp = addClamped(common::save_other_my_hp, Value);
  // Only the bonus part is stored; updateInfoPlayer rebuilds the full health from it and the
  // station levels.
  writeInt(common::Save_My_Heath_Other, common::save_other_my_hp);
}

// ---------------------------------------------------------------- floating labels

gr::Node* EventAnimation::earnLayer() const {
  if (earn_ && earn_->destroyed()) earn_ = nullptr;
  // The scene is searched once per instance, so a missing layer does not cost a search on every
  // loop. A layer destroyed later is dropped and not looked up again.
  if (!earn_ && !earnLooked_) {
    earn_ = scene().findByName("Effect_earn");
    earnLooked_ = true;
  }
  return earn_;
}

gr::Node* EventAnimation::spawnLabel(const std::string& templateName, const std::string& text) {
  gr::Node* layer = earnLayer();
  // The template under the layer acts as a switch: without it no label appears, even though the
  // copy is made from the prefab.
  if (!layer || !layer->find(templateName)) return nullptr;
  // A fresh copy of the template's prefab keeps its icon, glow and spin, which a copy of the
  // template's Image and Text alone would lose.
  gr::Node* label = scene().instantiatePrefab("earn/" + templateName, layer);
  if (!label) return nullptr;
  label->setName(templateName + "(Clone)");
  label->setActive(true);
  if (auto* t = label->getComponentInChildren<gr::Text>(true)) t->setText(text);
  // Spread out from the labels still flying, so quick loops and rewards do not stack.
  gr::RectTransform& rect = label->rectTransform();
  rect.anchoredPosition = earn_spread::pick(*layer, label, rect.sizeDelta, engine().random());
  return label;
}

// The target height is read now, so the label must already be at its final starting position, as
// spawnLabel leaves it. The tween then owns the label and destroys it on completion; the caller
// must not keep the pointer beyond that.
void EventAnimation::riseAndVanish(gr::Node& label, float delay) {
  gr::Node* n = &label;
  gr::tween::anchoredPositionY(label, label.rect->anchoredPosition.y + kRise, kRiseSeconds)
      .delay(delay)
      .onComplete([n] { n->destroy(); });
}

void EventAnimation::flyStrengthIcon(int icon) {
  gr::Node* layer = earnLayer();
  gr::Node* label = spawnLabel("pre_strength", "");
  if (!layer || !label) return;
  if (auto* pictures = label->getComponent<item_strength>()) pictures->updateItem(icon);
  const gr::Node* start = layer->find("Tranfrom_start_strength");
  const gr::Node* end = layer->find("Tranfrom_end");
  // Without the start marker the icon keeps the height it was spawned at; without the end marker
  // it finishes at x = 0 on the starting height.
  const float startY = start && start->rect ? start->rect->anchoredPosition.y : label->rect->anchoredPosition.y;
  const glm::vec2 endAt = end && end->rect ? end->rect->anchoredPosition : glm::vec2(0.0f, startY);
  gr::Node* n = label;
  gr::tween::scale(*label, 1.0f, 2.0f);
  // Two stages: 2 s to a random x on the starting height while the scale tween runs, then 1 s to
  // the end point, where the icon is destroyed. The lambda copies `n` and `endAt` because it runs
  // long after this method has returned.
  gr::tween::anchoredPosition(*label, {static_cast<float>(engine().random().range(-100, 100)), startY}, 2.0f)
      .onComplete([n, endAt] { gr::tween::anchoredPosition(*n, endAt, 1.0f).onComplete([n] { n->destroy(); }); });
}
