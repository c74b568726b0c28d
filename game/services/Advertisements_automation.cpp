// Advertisements as the automation protocol names it. To watch a rewarded video from a script:
// set Advertisements.TYPE_REWARD to a kind (get Advertisements.TYPE_REWARD_MORECOIN), then call
// Advertisements.ShowRewardedAd.
#include "engine/automation/registry.h"
#include "game/services/Advertisements.h"

// Exposes the ad service to automation scripts under one controller name: its state fields, the
// last parsed "config_ingame" record, its methods, and the banner side through
// registerBannerAutomation. Fields and methods work on the current Advertisements object, whereas
// the group at the end holds class-wide data that needs no object. Methods are the game's own, so
// calls from a script have their full side effects, including counters, timers and ads.
void Advertisements::registerAutomation(gr::automation::Registry& registry) {
  using A = Advertisements;
  // The address of the static pointer is passed, not its present value, so registration does not
  // depend on the object existing already.
  auto c = registry.controller("Advertisements", &A::instant);
  GR_REGISTER_FIELDS(c, ADVERTISEMENTS_FIELDS);
  GR_REGISTER_FIELDS(c, ADVERTISEMENTS_AUDIO_FIELDS);
  c.field("rewardPending", [](A& a) { return a.rewardPending(); });
  c.field("rewardsGranted", [](A& a) { return a.rewardsGranted(); });
  c.field("interstitialInFlight", [](A& a) { return a.interstitialInFlight(); });
  c.field("interstitialsClosed", [](A& a) { return a.interstitialsClosed(); });

  // The record "config_ingame" was read into.
  c.field("data.rate_gold_require", [](A& a) { return a.data.rate_gold_require; });
  // These read the record, not the settings in force. After {"ratio_x_coin": 3} this field reads
  // 0, while common::rate_hp_boss keeps its earlier value.
  c.field("data.rate_hp_boss", [](A& a) { return a.data.rate_hp_boss; });
  c.field("data.rate_attack_boss", [](A& a) { return a.data.rate_attack_boss; });
  c.field("data.value_increase_item", [](A& a) { return a.data.value_increase_item; });
  c.field("data.ratio_x_muscle", [](A& a) { return a.data.ratio_x_muscle; });
  c.field("data.ratio_x_coin", [](A& a) { return a.data.ratio_x_coin; });
  c.field("data.number_can_muscle_each_open", [](A& a) { return a.data.number_can_muscle_each_open; });
  c.field("data.number_can_coin_each_open", [](A& a) { return a.data.number_can_coin_each_open; });
  c.field("data.rank_exp_player", [](A& a) { return a.data.rank_exp_player; });
  c.field("data.ratio_hp_recovery", [](A& a) { return a.data.ratio_hp_recovery; });

  c.method("loadRemoteConfig", &A::loadRemoteConfig);
  // A script call counts like one more arrived key and can trigger the completion step.
  c.method("checkAllRemoteGetDone", &A::checkAllRemoteGetDone);
  c.method("applyConfigInGame", &A::applyConfigInGame);
  // ShowRewardedAd is overloaded; the cast picks the version without arguments.
  c.method("ShowRewardedAd", static_cast<void (A::*)()>(&A::ShowRewardedAd));
  c.method("runRewardHandler", &A::runRewardHandler);
  c.method("ShowInterstitialAd", &A::ShowInterstitialAd);
  c.method("ShowInterstitialAdOption3", &A::ShowInterstitialAdOption3);
  c.method("ShowInterstitialAdNow", &A::ShowInterstitialAdNow);
  c.method("checkShowIapPopUpAfterInter", &A::checkShowIapPopUpAfterInter);
  c.method("showPopupRate", &A::showPopupRate);
  c.method("callShowAudioMobAds", &A::callShowAudioMobAds);
  c.method("callShowAudioMobAdsReward", &A::callShowAudioMobAdsReward);
  c.method("callAudioAdsRewardAgain", &A::callAudioAdsRewardAgain);
  c.method("isCanShowAudioAdsReward", &A::isCanShowAudioAdsReward);
  // Counts as one arrived icon-ad key, so a script call can start the icon ad before both keys are
  // in.
  c.method("checkCappingAudioAds", &A::checkCappingAudioAds);
  c.method("restartCountAudioMob", &A::restartCountAudioMob);
  c.field("audioMobPlugin", [](A& a) { return a.audioMobPlugin != nullptr; });  // subscribed to a player
  c.field("audioAdBusy", [](A& a) { return a.audioAdBusy(); });

  registerBannerAutomation(registry, "Advertisements");

  // The reward kinds and what is registered for them; readable without an instance.
  auto kinds = registry.group("Advertisements");
  // The code is copied into each lambda, because the loop variable is gone by the time a script
  // reads the field.
  for (const RewardKind& kind : rewardKinds()) kinds.field(kind.field, [code = kind.code] { return code; });
  kinds.field("registeredRewards", [] { return registeredRewards(); });
  kinds.field("remoteKeys", [] { return remoteKeyNames(); });
}
