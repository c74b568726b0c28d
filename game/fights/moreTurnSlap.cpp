/*
 * Offers an extra turn for a rewarded video, or lets the player decline. awake wires both buttons,
 * show opens the panel, and a decline closes it and reports to the fight controller.
 */
#include "game/fights/moreTurnSlap.h"

#include "engine/ui/button.h"
#include "game/fights/Control_Fighting.h"
#include "game/gym/Sound_Manager.h"
#include "game/services/Advertisements.h"

void moreTurnSlap::awake() {
  nothanks = bind("Box/nothanks");
  if (auto* b = bind<gr::Button>("Box/onTouchMoreTurn")) b->onClick.addListener([this] { onTouchMoreTurn(); });
  if (auto* b = nothanks ? nothanks->getComponent<gr::Button>() : nullptr)
    b->onClick.addListener([this] { onTouchNoThanks(); });
}

void moreTurnSlap::show() {
  node().setActive(true);
  if (!nothanks) return;
  nothanks->setActive(false);
  // Drops the wait of an earlier show; otherwise a second show within the delay would reveal the
  // button too soon.
  cancelInvoke();
  invoke(kNoThanksDelay, [this] { nothanks->setActive(true); });
}

void moreTurnSlap::onTouchMoreTurn() {
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
  Advertisements* ads = Advertisements::Instance();
  if (!ads) return;
  // Set before the ad opens, so the request carries this reward type.
  ads->TYPE_REWARD = Advertisements::TYPE_REWARD_MORETURNSLAP;
  ads->ShowRewardedAd();
}

void moreTurnSlap::onTouchNoThanks() {
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
  node().setActive(false);
  if (Control_Fighting::Instants) Control_Fighting::Instants->onMoreTurnFail();
}
