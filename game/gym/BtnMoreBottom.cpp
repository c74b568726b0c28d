/*
 * Runs a bar of two reward buttons and an optional auto-click button. Each bar joins a shared list
 * in awake and leaves it in onDestroy, so code that holds no pointer to a bar can reach it through
 * all(). Taps go on to the current CharacterScript. Whenever the bar is enabled, the character's
 * status picks the counters in common that decide which reward buttons show.
 */
#include "game/gym/BtnMoreBottom.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/gym/CharacterScript.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

// The list is built on first use, so it does not depend on the order in which globals are
// initialised.
std::vector<BtnMoreBottom*>& bars() {
  static std::vector<BtnMoreBottom*> list;
  return list;
}

}  // namespace

const std::vector<BtnMoreBottom*>& BtnMoreBottom::all() { return bars(); }

// Returns the address of the live counter, not a copy, so a caller sees later changes. Check for
// null before using it with an arbitrary status.
int* BtnMoreBottom::coinCounter(STATUS s) {
  switch (s) {
    case STATUS::BOXING:
    case STATUS::BOXING_SPEED:
    case STATUS::BOXING_THREE: return &common::number_can_coin_each_open_boxing;
    case STATUS::RUNNING:
    case STATUS::RUNNING_SPEED:
    case STATUS::RUNNING_THREE: return &common::number_can_coin_each_open_running;
    case STATUS::SWAT:
    case STATUS::SWAT_SPEED:
    case STATUS::SWAT_THREE: return &common::number_can_coin_each_open_swaping;
    case STATUS::LIFT:
    case STATUS::LIFTING_SPEED:
    case STATUS::LIFT_THREE: return &common::number_can_coin_each_open_lifting;
    default: return nullptr;
  }
}

// Must group the statuses exactly as coinCounter does, or the two buttons of one bar would follow
// different stations.
int* BtnMoreBottom::muscleCounter(STATUS s) {
  switch (s) {
    case STATUS::BOXING:
    case STATUS::BOXING_SPEED:
    case STATUS::BOXING_THREE: return &common::number_can_muscle_each_open_boxing;
    case STATUS::RUNNING:
    case STATUS::RUNNING_SPEED:
    case STATUS::RUNNING_THREE: return &common::number_can_muscle_each_open_running;
    case STATUS::SWAT:
    case STATUS::SWAT_SPEED:
    case STATUS::SWAT_THREE: return &common::number_can_muscle_each_open_swaping;
    case STATUS::LIFT:
    case STATUS::LIFTING_SPEED:
    case STATUS::LIFT_THREE: return &common::number_can_muscle_each_open_lifting;
    default: return nullptr;
  }
}

void BtnMoreBottom::awake() {
  bars().push_back(this);
  btnMoreCoin = bind("onTouchMoreCoin");
  btnMoreMuscle = bind("onTouchMoreMuscle");
  txtMoreCoin = bind<gr::Text>("onTouchMoreCoin/Value");
  txtMoreMuscle = bind<gr::Text>("onTouchMoreMuscle/Value");
  // The listeners capture nothing and look the character up at each tap, so they hold no pointer
  // that could go stale; with no character a tap does nothing.
  if (auto* b = btnMoreCoin ? btnMoreCoin->getComponent<gr::Button>() : nullptr)
    b->onClick.addListener([] {
      if (CharacterScript* c = CharacterScript::Instance()) c->onTouchMoreCoin();
    });
  if (auto* b = btnMoreMuscle ? btnMoreMuscle->getComponent<gr::Button>() : nullptr)
    b->onClick.addListener([] {
      if (CharacterScript* c = CharacterScript::Instance()) c->onTouchMoreMuscle();
    });
  btnAutoClick = node().find("onTouchAutoClick");
  if (auto* b = btnAutoClick ? btnAutoClick->getComponent<gr::Button>() : nullptr)
    b->onClick.addListener([] {
      if (CharacterScript* c = CharacterScript::Instance()) c->onTouchAutoClick();
    });
  if (CharacterScript* c = CharacterScript::Instance())
    setLabels("+" + common::FormatMoneyK(static_cast<float>(static_cast<long long>(c->coin_can_get_more))),
              "+" + common::FormatMoneyK(static_cast<float>(static_cast<long long>(c->muscle_can_get_more))));
}

void BtnMoreBottom::onDestroy() {
  auto& list = bars();
  // Without this, anyone walking all() would reach a destroyed bar. The remaining bars keep their
  // order.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void BtnMoreBottom::onEnable() { CheckShowBtnMoreBottom(); }

void BtnMoreBottom::CheckShowBtnMoreBottom() {
  CharacterScript* c = CharacterScript::Instance();
  if (!c) return;
  const STATUS s = c->_status;
  // Only the resting statuses decide; mid-repetition the bar keeps what it showed.
  if (s != STATUS::BOXING && s != STATUS::RUNNING && s != STATUS::LIFT && s != STATUS::SWAT) return;
  // The four statuses let through above each have a case in both lookups, so neither pointer is
  // null here.
  if (btnMoreCoin) btnMoreCoin->setActive(*coinCounter(s) > 0);
  if (btnMoreMuscle) btnMoreMuscle->setActive(*muscleCounter(s) > 0);
}

void BtnMoreBottom::setLabels(const std::string& coin, const std::string& muscle) {
  if (txtMoreCoin) txtMoreCoin->setText(coin);
  if (txtMoreMuscle) txtMoreMuscle->setText(muscle);
}
