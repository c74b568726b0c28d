// Control_dayly: paying a prize exactly once, the stored prize of a spin cut short, and the
// new day's opening.
#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EventAnimation.h"
#include "game/progression/Control_dayly.h"
#include "game/state/counters.h"

using Ultility::addClamped;
using Ultility::common;

namespace {

// Opened by the player meanwhile: the day's opening is done.
gr::Routine openWhenFree(CanvasManager& canvas) {
  const gr::Node* panel = canvas.panel("TaySpinDaily");
  bool shown = panel && panel->activeSelf();
  co_await gr::waitUntil([&canvas, &shown] {
    const gr::Node* now = canvas.panel("TaySpinDaily");
    shown = shown || (now && now->activeSelf());
    return shown || Control_dayly::characterFree(canvas);
  });
  if (!shown) canvas.openLuckySpin();
}

}  // namespace

// The values the prize changes and the cleared prize go to the store in one transaction, then
// the game shows them: a kill on either side of it grants the prize once.
bool Control_dayly::grant(int index, int coins, bool visible) {
  const Prize* prize = prizeByIndex(index);
  gr::PrefsBatch save;
  save.setInt(Save_Spin_Prize, -1);
  if (!prize) {
    if (index != -1)
      gr::log::error("spin", "Dropping the stored spin prize " + std::to_string(index) + ": no such sector");
    common::saveTogether(save);
    return false;
  }
  CanvasManager* canvas = CanvasManager::Instants;
  switch (prize->grant) {
    case Grant::Coins: {
      const int total = addClamped(common::TotalCoin, coins);
      const int lifetime = addClamped(common::TotalCoinFullGame, coins);
      save.setInt(common::Total_Coin, total);
      save.setInt(common::Total_Coin_Full_Game, lifetime);
      common::saveTogether(save);
      // The label and the credit: addItemEarn stores the same totals again, which writes nothing.
      if (visible && EventAnimation::Instants) {
        EventAnimation::Instants->addItemEarn(0, coins, 0.0f);
      } else {
        common::TotalCoin = total;
        common::TotalCoinFullGame = lifetime;
      }
      break;
    }
    case Grant::Tickets:
      common::num_ticket = addClamped(std::max(0, common::num_ticket), prize->amount);
      save.setInt(common::Save_Ticket, common::num_ticket);
      common::saveTogether(save);
      break;
    case Grant::Meal:
      common::save_hungry = common::config_time_hungry;
      save.setInt(common::Save_Hungry, static_cast<int>(common::save_hungry));
      common::saveTogether(save);
      break;
    case Grant::Skin:
      if (!canvas) {
        gr::log::warning("spin", "The spin's hat waits for the gym: no scene controller");
        return false;  // kept stored: the next gym start pays it
      }
      canvas->randowmSkinInto(save);
      common::saveTogether(save);
      break;
  }
  gr::log::info("spin", "Granted the spin prize " + std::to_string(index) + " (" + captionOf(*prize, coins) + ")");
  return true;
}

bool Control_dayly::grantStoredPrize() {
  gr::Prefs* prefs = common::prefs();
  if (!prefs || !prefs->hasKey(Save_Spin_Prize)) return false;
  const int index = prefs->getInt(Save_Spin_Prize, -1);
  if (index == -1) return false;
  const int coins = std::max(0, prefs->getInt(Save_Spin_Prize_Coin, 0));
  gr::log::info("spin", "A spin was cut short: granting its prize now");
  return grant(index, coins, true);
}

// ---------------------------------------------------------------- the new day

bool Control_dayly::characterFree(const CanvasManager& canvas) {
  const CharacterScript* c = CharacterScript::Instance();
  if (!c || c->_status != STATUS::WAIT || c->is_stop_move || c->isChangeBody) return false;
  if (common::isTutorial || canvas.isOpenTab) return false;
  if (!canvas.TopMain || !canvas.TopMain->activeInHierarchy()) return false;  // a date, a flight
  for (const gr::Node* p : canvas.list_UI)
    if (p && p->activeSelf()) return false;
  return true;
}

void Control_dayly::openOnNewDay(CanvasManager& canvas) {
  if (Instant && Instant->node().activeInHierarchy()) Instant->refreshLabels();  // the new turn
  if (characterFree(canvas)) {
    canvas.openLuckySpin();
    return;
  }
  gr::log::info("spin", "A new day's spin opens once the character is free");
  canvas.startRoutine(openWhenFree(canvas));
}
