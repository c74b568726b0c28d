// CanvasManager: the boost clocks (doubling boosts, the skate pickup and ride) and the grants.
#include <cmath>

#include "engine/ui/image.h"
#include "game/boosts/ItemSkate.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EventAnimation.h"
#include "game/state/common.h"
#include "game/state/counters.h"

using Ultility::common;

namespace {

// An item with time left shows with its share of the full time; otherwise it hides, empty.
void showBoostItem(gr::Node* item, gr::Image* fill, float left, float full) {
  const bool on = left > 0.0f;
  if (item && item->activeSelf() != on) item->setActive(on);
  if (fill) fill->fillAmount = on && full > 0.0f ? std::fmin(left / full, 1.0f) : 0.0f;
}

}  // namespace

// ---------------------------------------------------------------- frame step

void CanvasManager::runSkate(float dt) {
  if (startCountSkate) {
    countTimeSkate += dt;
    if (countTimeSkate >= maxTimeShowSkate) {
      stoptCountTimeShowSkate();
      startCountHideSkate = true;
      countTimeHideSkate = 0.0f;
      if (CharacterScript* c = CharacterScript::Instance()) c->calculatorPosEnableItemSkate();
    }
  }
  if (startCountHideSkate) {
    countTimeHideSkate += dt;
    if (countTimeHideSkate >= maxTimeHideSkate) {
      stopCountTimeHideSkate();
      if (ItemSkate::Instant) ItemSkate::Instant->hide();
      startCountTimeShowSkate();
    }
  }
  if (common::is_use_skate && time_use_skate > 0.0f) {
    time_use_skate -= dt;
    common::time_use_skate = time_use_skate;
    // The ride ends when its clock runs out, also when it began on the other map.
    if (time_use_skate <= 0.0f) startCountTimeShowSkate();
  }
  showBoostItem(item_skate, fill_skate, common::is_use_skate ? time_use_skate : 0.0f, config_time_skate);
}

void CanvasManager::runBoostClocks(float dt) {
  struct Boost {
    float* left;
    gr::Node* item;
    gr::Image* fill;
  };
  for (const Boost& b :
       {Boost{&time_x2_coin, item_x2_coin, fill_x2_coin}, Boost{&time_x2_energy, item_x2_energy, fill_x2_energy},
        Boost{&time_x2_dame, item_x2_dame, fill_x2_dame}}) {
    if (*b.left > 0.0f) *b.left -= dt;
    showBoostItem(b.item, b.fill, *b.left, config_time);
  }
}

// ---------------------------------------------------------------- grants

void CanvasManager::onShowItemSupport(TYPE_ITEM_FLY type) {
  // A boost taken while it runs restarts at its full time; boosts never add up. Any unknown
  // kind counts as double damage, as the pickups always have.
  switch (type) {
    case TYPE_ITEM_FLY::GOLD:
      if (EventAnimation::Instants)
        EventAnimation::Instants->addItemEarn(0, Ultility::mulClamped(5, common::Unit_InCome), 0.0f);
      break;
    case TYPE_ITEM_FLY::GOLD_X2: time_x2_coin = config_time; break;
    case TYPE_ITEM_FLY::ENERGY: time_x2_energy = config_time; break;
    default: time_x2_dame = config_time; break;
  }
}

// ---------------------------------------------------------------- skate

void CanvasManager::startCountTimeShowSkate() {
  if (common::is_use_skate) {
    if (CharacterScript* c = CharacterScript::Instance())
      c->use_skete(false);
    else
      common::is_use_skate = false;
  }
  time_use_skate = 0.0f;
  common::time_use_skate = 0.0f;
  countTimeSkate = 0.0f;
  startCountSkate = true;
}

void CanvasManager::stoptCountTimeShowSkate() {
  startCountSkate = false;
  countTimeSkate = 0.0f;
}

void CanvasManager::stopCountTimeHideSkate() {
  startCountHideSkate = false;
  countTimeHideSkate = 0.0f;
}

// The ride's clock; the frame step ends the ride when it runs out.
void CanvasManager::startCountTimeUsingSkate() {
  time_use_skate = config_time_skate;
  common::time_use_skate = config_time_skate;
}

void CanvasManager::onReceivSkate() {
  if (gr::Node* offer = panel("TapSkate")) offer->setActive(false);
  if (CharacterScript* c = CharacterScript::Instance())
    c->use_skete(true);
  else
    common::is_use_skate = true;
  startCountTimeUsingSkate();
  stoptCountTimeShowSkate();
  // The pickup's lifetime ends with the ride's start: left running, its end would restart the
  // appearance timer and so end a ride that was paid for with a video.
  stopCountTimeHideSkate();
  if (ItemSkate::Instant) ItemSkate::Instant->hide();
}
