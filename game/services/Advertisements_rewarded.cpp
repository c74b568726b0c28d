// Advertisements: the rewarded call and the dispatch of the reward to its success operation.
#include <memory>

#include "engine/core/log.h"
#include "game/services/AdManager.h"
#include "game/services/Advertisements.h"
#include "game/services/AttributionEvents.h"

namespace {
constexpr const char* kLog = "Advertisements";
}

void Advertisements::ShowRewardedAd() {
  AttributionEvents::sendEvent(engine(), AttributionEvents::af_rewarded_ad_call_show);
  Vondra::AdManager* manager = Vondra::AdManager::Instant();
  if (!manager) {
    gr::log::error(
        kLog, "Failed to show rewarded ad for reward " + std::to_string(TYPE_REWARD) + ": no ad mediation manager");
    return;
  }
  // One show grants once: a network that reports the reward twice finds this flag set.
  auto granted = std::make_shared<bool>(false);
  manager->ShowRewardVideo(
      [granted](Vondra::RewardVideoState state) {
        if (state != Vondra::RewardVideoState::Watched || *granted) return;
        *granted = true;
        if (Advertisements* self = instant) self->onRewardWatched();
      },
      true);
}

void Advertisements::ShowRewardedAd(std::function<void()> complele, std::function<void()> fail) {
  Vondra::AdManager* manager = Vondra::AdManager::Instant();
  if (!manager) {
    gr::log::error(kLog, "Failed to show rewarded ad: no ad mediation manager");
    if (fail) fail();
    return;
  }
  auto answered = std::make_shared<bool>(false);
  manager->ShowRewardVideo(
      [answered, complele = std::move(complele), fail = std::move(fail)](Vondra::RewardVideoState state) {
        if (*answered) return;
        *answered = true;
        if (state == Vondra::RewardVideoState::Watched) {
          if (complele) complele();
        } else if (fail) {
          fail();
        }
      },
      false);
}

void Advertisements::onRewardWatched() {
  AttributionEvents::sendEvent(engine(), AttributionEvents::af_rewarded_ad_rewarded);
  ++rewardsPending_;
  startRoutine(endofReward());
}

// The reward lands after the ad has closed: game time stands still while it covers the game.
gr::Routine Advertisements::endofReward() {
  co_await gr::wait(0.5f);
  co_await gr::endOfFrame();
  --rewardsPending_;
  runRewardHandler();
}
