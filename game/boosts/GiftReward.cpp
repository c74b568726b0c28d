/*
 * Works out and pays the gift coins. collectGift tests the character's flag before doing anything
 * and clears it once paid; giving it back is left to the caller's timer.
 */
#include "game/boosts/GiftReward.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/engine.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EventAnimation.h"
#include "game/services/Advertisements.h"
#include "game/state/common.h"

using Ultility::common;

namespace boosts {

int giftCoins(float r, int income) {
  // With r 2.5 and income 101 the product 252.5 becomes 252.
  const double coins = std::trunc(static_cast<double>(r) * static_cast<double>(income));
  // Written as a negated test so that NaN also pays 0.
  if (!(coins > 0.0)) return 0;
  // The cap keeps the cast within int range.
  return coins >= 2.0e9 ? 2000000000 : static_cast<int>(coins);
}

bool collectGift(gr::Engine& engine, CharacterScript& character) {
  if (!character.canTriggerGift) return false;
  if (Advertisements* ads = Advertisements::Instance()) ads->ShowInterstitialAd(common::ad_inter_1_on_off);
  if (gr::Animator* a = character.animator())
    for (const char* p : {"is_idle_hungry", "is_walk", "is_walk_hungry"}) a->setBool(p, false);
  const int coins = giftCoins(engine.random().range(kGiftLow, kGiftHigh), common::Unit_InCome);
  if (EventAnimation::Instants) EventAnimation::Instants->addItemEarn(0, coins, 0.0f);
  character.canTriggerGift = false;
  return true;
}

}  // namespace boosts
