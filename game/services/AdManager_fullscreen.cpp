// AdManager: interstitials and rewarded videos.
#include "game/services/AdManager.h"
#include "game/services/AttributionEvents.h"
#include "game/services/FireBaseManager.h"
#include "game/services/VondraLog.h"
#include "game/state/common.h"
#include "platform/ads/mediation_sdk.h"
#include "platform/analytics/analytics_service.h"
#include "platform/services.h"

namespace Vondra {

using platform::AdFormat;
using Ultility::common;

namespace {
std::string codeText(const platform::AdError& e) { return std::to_string(e.code); }
}  // namespace

// ---------------------------------------------------------------- interstitials

void AdManager::InitializeInterstitialAds() {
  // Handlers first, load second: a quick result would otherwise be reported to nobody.
  registerInterstitialEvents();
  LoadInterstitial();
}

// Runs at set-up, after the retry delay, after a failed display and after a close. A shown ad is
// used up, so asking again at those points keeps one ready for the next placement.
void AdManager::LoadInterstitial() {
  LogDebug("[3rdLib]==>Start load Interstitial " + _InterstitialAdUnitID + " <==");
  if (FireBaseManager* fb = FireBaseManager::registered()) fb->LogADEvent(AD_TYPE::inter, AD_STATE::load, "");
  if (platform::MediationSdk* s = sdk()) s->load(AdFormat::Interstitial, _InterstitialAdUnitID);
  attribution(AttributionEvents::af_inters_ad_loaded);
}

bool AdManager::InterstitialIsLoaded() const {
  const platform::MediationSdk* s = sdk();
  return s && s->isReady(AdFormat::Interstitial, _InterstitialAdUnitID);
}

void AdManager::ShowInterstitial(InterCallback callback, bool showNoAds) {
  // With interstitials switched off or the SDK unused, the callback is not called at all. A caller
  // that waits for an answer must test these conditions before it calls.
  if (_isOffInter || !useMaxSdk) return;
  // A true InterstitialIsLoaded also proves that sdk() is not null, which is why the show call
  // below uses the pointer without a test.
  if (CheckInternetConnection() && InterstitialIsLoaded()) {
    ++common::count_number_show_inters;
    // The callback and the flags are stored before show(), so a handler that runs during that call
    // finds them and its changes are not overwritten.
    _callbackInter = std::move(callback);
    isShowingAd = isShowingInter = true;
    sdk()->show(AdFormat::Interstitial, _InterstitialAdUnitID);
    attribution(AttributionEvents::af_inters_ad_available);
    return;
  }
  // With no ad to show the answer comes within this call. The callback is called directly rather
  // than stored, and an exception from it is logged so that the popup can still open.
  if (callback) {
    try {
      callback(InterVideoState::None);
    } catch (const std::exception& e) {
      LogError(std::string("[3rdLib]==> Faild invoke callback inter, error: ") + e.what() + " <==");
    }
  }
  if (showNoAds) ShowPopUpNoAd();
}

void AdManager::registerInterstitialEvents() {
  platform::MediationSdk* s = sdk();
  if (!s) return;
  platform::AdListener l;
  l.onLoaded = [](const std::string&, const platform::AdInfo&) {
    AdManager* self = registered();
    if (!self) return;
    Log("[3rdLib]==> Interstitial loaded <==");
    self->logEvent("ad_inter_load");
    self->interstitialRetryAttempt = 0;
  };
  l.onLoadFailed = [](const std::string&, const platform::AdError& error) {
    AdManager* self = registered();
    if (!self) return;
    ++self->interstitialRetryAttempt;
    LogError("[3rdLib]==> Interstitial failed to load with error code: " + codeText(error) + " <==");
    self->logEvent("ad_inter_fail", "errormsg", error.message);
    attribution(AttributionEvents::af_inters_ad_load_failed);
    // The count has already been raised, so the first failure asks for the delay of attempt 1. The
    // retry goes through LoadInterstitial and is therefore reported as a load like the first one.
    self->retryAfter(self->interstitialRetryAttempt, [self] { self->LoadInterstitial(); });
  };
  l.onDisplayed = [](const std::string&, const platform::AdInfo&) {
    AdManager* self = registered();
    if (!self) return;
    Log("[3rdLib]==> Interstitial show! <==");
    self->logEvent("ad_inter_show");
    attribution(AttributionEvents::af_inters_ad_displayed);
  };
  l.onDisplayFailed = [](const std::string&, const platform::AdError& error, const platform::AdInfo&) {
    AdManager* self = registered();
    if (!self) return;
    LogError("[3rdLib]==> Interstitial failed to display with error code: " + codeText(error) + " <==");
    self->logEvent("ad_inter_show_fail", "errormsg", error.message);
    // The ad that could not be displayed is replaced at once, without the delay used for failed
    // loads.
    self->LoadInterstitial();
    // Nothing covers the game any more; without this a failed show would block app-open ads.
    self->isShowingAd = false;
    // Comes after isShowingAd is cleared, so code in the callback that tests the flag sees a free
    // screen.
    self->invokeInter(InterVideoState::None);
  };
  l.onClicked = [](const std::string&, const platform::AdInfo&) {
    AdManager* self = registered();
    if (!self) return;
    Log("[3rdLib]==> Inter ad clicked <==");
    self->logEvent("ad_inter_click");
    invokeClick(self->_interClickCallback, "[3rdLib]==> Faild invoke click inter callback, error: ");
  };
  l.onHidden = [](const std::string&, const platform::AdInfo&) {
    AdManager* self = registered();
    if (!self) return;
    Log("[3rdLib]==> Interstitial dismissed <==");
    // A normal close reports None, the same state as a missing ad or a failed display, so the
    // callback learns that the attempt is over but not whether an ad was seen.
    self->invokeInter(InterVideoState::None);
    self->LoadInterstitial();
    self->isShowingAd = false;
  };
  l.onRevenuePaid = [](const std::string& unit, const platform::AdInfo& info) {
    AdManager* self = registered();
    if (!self) return;
    // Each impression is reported twice: this call covers analytics and attribution, and
    // SendAdQualityRevenue below sends the ad-quality event.
    self->OnAdRevenuePaidEvent(unit, info);
    Log("[3rdLib]==> Interstitial revenue paid <==");
    SendAdQualityRevenue(self->engine(), "interstitial", info.networkName, info.revenue, kCurrency);
  };
  s->setListener(AdFormat::Interstitial, std::move(l));
}

// ---------------------------------------------------------------- rewarded videos

void AdManager::InitializeRewardedAds() {
  // Same order as for interstitials, so the first load's result already has its handlers.
  registerRewardedEvents();
  LoadRewardedAd();
}

// Each rewarded load goes through here: the first, the delayed retries, and the replacement after
// a failed display or a close.
void AdManager::LoadRewardedAd() {
  LogDebug("[3rdLib]==> Load reward Ad " + _RewardedAdUnitID + " ! <==");
  if (FireBaseManager* fb = FireBaseManager::registered()) fb->LogADEvent(AD_TYPE::reward, AD_STATE::load, "");
  attribution(AttributionEvents::af_rewarded_ad_loaded);
  if (platform::MediationSdk* s = sdk()) s->load(AdFormat::Rewarded, _RewardedAdUnitID);
}

bool AdManager::VideoRewardIsLoaded() const {
  const platform::MediationSdk* s = sdk();
  return s && s->isReady(AdFormat::Rewarded, _RewardedAdUnitID);
}

void AdManager::ShowRewardVideo(RewardCallback callback, bool showNoAds) {
  // As in ShowInterstitial, this return leaves the callback unanswered.
  if (_isOffReward || !useMaxSdk) return;
  // VideoRewardIsLoaded is false without an SDK, so sdk() is not null inside this block.
  if (CheckInternetConnection() && VideoRewardIsLoaded()) {
    _callbackReward = std::move(callback);
    isShowingAd = true;
    sdk()->show(AdFormat::Rewarded, _RewardedAdUnitID);
    attribution(AttributionEvents::af_rewarded_ad_available);
    return;
  }
  if (callback) {
    // No video ran, so the show id is cleared before the callback can read it; otherwise it could
    // still hold the id of an earlier video.
    rewardShowId = 0;
    try {
      callback(RewardVideoState::None);
    } catch (const std::exception& e) {
      LogError(std::string("[3rdLib]==> Faild invoke callback reward, error: ") + e.what() + " <==");
    }
  }
  if (showNoAds) ShowPopUpNoAd();
}

void AdManager::registerRewardedEvents() {
  platform::MediationSdk* s = sdk();
  if (!s) return;
  platform::AdListener l;
  l.onLoaded = [](const std::string&, const platform::AdInfo& info) {
    AdManager* self = registered();
    if (!self) return;
    self->logEvent("ad_reward_offer", "placement", info.placement);
    // The next failure counts as the first again and waits the delay of attempt 1.
    self->rewardedRetryAttempt = 0;
  };
  l.onLoadFailed = [](const std::string&, const platform::AdError& error) {
    AdManager* self = registered();
    if (!self) return;
    ++self->rewardedRetryAttempt;
    LogError("[3rdLib]==> Rewarded ad failed to load with error code: " + codeText(error) + " <==");
    // Sent straight to the service: a failed load is worth knowing even before the fetch.
    platform::services(self->engine()).send("ad_reward_fail", {{"errormsg", error.message}});
    attribution(AttributionEvents::af_rewarded_ad_load_failed);
    self->retryAfter(self->rewardedRetryAttempt, [self] { self->LoadRewardedAd(); });
  };
  l.onDisplayed = [](const std::string&, const platform::AdInfo& info) {
    AdManager* self = registered();
    if (!self) return;
    Log("[3rdLib]==> Reward display success! <==");
    self->logEvent("ad_reward_show", "placement", info.placement);
  };
  l.onDisplayFailed = [](const std::string&, const platform::AdError& error, const platform::AdInfo& info) {
    AdManager* self = registered();
    if (!self) return;
    LogError("[3rdLib]==> Rewarded ad failed to display with error code: " + codeText(error) + " <==");
    self->logEventWithParameters("ad_reward_show_fail", {{"placement", info.placement}, {"errormsg", error.message}});
    self->LoadRewardedAd();
    // Cleared before the caller is told, so a callback that tests the flag does not take the
    // failed video for one still on screen.
    self->isShowingAd = false;
    // The show id travels with the outcome, tying the answer to this video rather than to an
    // earlier or later one.
    self->invokeReward(RewardVideoState::None, info.showId);
  };
  l.onClicked = [](const std::string&, const platform::AdInfo& info) {
    AdManager* self = registered();
    if (!self) return;
    Log("[3rdLib]==> Reward clicked! <==");
    self->logEvent("ad_reward_click", "placement", info.placement);
    invokeClick(self->_rewardClickCallback, "[3rdLib]==> Faild invoke click reward callback, error: ");
  };
  l.onRewardReceived = [](const std::string&, const platform::AdReward&, const platform::AdInfo& info) {
    AdManager* self = registered();
    if (!self) return;
    // Watched is reported while the video may still be on screen, so isShowingAd stays true until
    // onHidden. The reward has to come before the close, because onHidden drops the callback.
    self->invokeReward(RewardVideoState::Watched, info.showId);
    Log("[3rdLib]==> Reward recived!! <==");
    self->logEvent("ad_reward_complete", "placement", info.placement);
  };
  l.onHidden = [](const std::string&, const platform::AdInfo& info) {
    AdManager* self = registered();
    if (!self) return;
    // Asks for the next video as soon as this one closes, whether or not the reward was earned.
    self->LoadRewardedAd();
    self->_callbackReward = nullptr;  // closed before the reward: the caller hears nothing
    self->isShowingAd = false;
    Log("[3rdLib]==> Reward closed! <==");
    self->logEvent("ad_reward_close", "placement", info.placement);
  };
  l.onRevenuePaid = [](const std::string& unit, const platform::AdInfo& info) {
    AdManager* self = registered();
    if (!self) return;
    self->OnAdRevenuePaidEvent(unit, info);
    Log("[3rdLib]==> Reward paid event! <==");
    SendAdQualityRevenue(self->engine(), "rewarded", info.networkName, info.revenue, kCurrency);
  };
  s->setListener(AdFormat::Rewarded, std::move(l));
}

}  // namespace Vondra
