// AdManager as the automation protocol names it. Operations that take callbacks are registered
// with a callback that records what it was told in "AdManager.lastReport" ("inter:None",
// "reward:Watched", "adopen:true", "click:banner").
#include "engine/automation/registry.h"
#include "game/services/AdManager.h"

namespace Vondra {
namespace {

// Exposes AdManager to the automation protocol, with state as readable fields and operations as
// named methods. Operations that need a callback get one that writes its outcome into a single
// static string, which the client reads back as the "lastReport" field. Each report replaces the
// one before, whatever operation it came from, and starting an operation does not clear it, so old
// text stays until a new callback runs.
std::string& lastReport() {
  static std::string text;
  return text;
}

// Builds a callback without arguments that owns its text, so it can run long after the registering
// call has returned. It fits Init and the click callbacks; the shows need their own lambdas
// because their text depends on the result.
auto report(std::string what) {
  return [what = std::move(what)] { lastReport() = what; };
}

}  // namespace

void AdManager::registerAutomation(gr::automation::Registry& registry) {
  using A = AdManager;
  // The registry gets a lookup, not a pointer, so the registration is not tied to one instance.
  auto c = registry.controller("AdManager", [] { return A::registered(); });
  // Expands the same list that declares the members, so a field added to ADMANAGER_FIELDS appears
  // here by itself. Members declared outside that list need their own line, as below.
  GR_REGISTER_FIELDS(c, ADMANAGER_FIELDS);
  c.field("_popUpNoAd", [](A& a) { return a._popUpNoAd ? a._popUpNoAd->path() : std::string(); });
  // A std::function has no readable value, so these fields tell only whether a callback is
  // waiting.
  c.field("_callbackInter", [](A& a) { return static_cast<bool>(a._callbackInter); });
  c.field("_callbackReward", [](A& a) { return static_cast<bool>(a._callbackReward); });
  c.field("_callbackOpenAD", [](A& a) { return static_cast<bool>(a._callbackOpenAD); });
  c.field("_bannerClickCallback", [](A& a) { return static_cast<bool>(a._bannerClickCallback); });
  c.field("_mRecClickCallback", [](A& a) { return static_cast<bool>(a._mRecClickCallback); });
  c.field("_interClickCallback", [](A& a) { return static_cast<bool>(a._interClickCallback); });
  c.field("_rewardClickCallback", [](A& a) { return static_cast<bool>(a._rewardClickCallback); });
  c.field("_adOpenClickCallback", [](A& a) { return static_cast<bool>(a._adOpenClickCallback); });
  // Ignores the instance it is given: the text is static and outlives any one manager.
  c.field("lastReport", [](A&) { return lastReport(); });

  c.method("Init", [](A& a) { a.Init(report("init:done")); });
  c.method("InitSDKMaxDone", &A::InitSDKMaxDone);
  c.method("CheckInternetConnection", &A::CheckInternetConnection);
  // retryDelay is static, so a lambda drops the instance; 3 attempts give 8 seconds, 6 or more
  // give 64.
  c.method("retryDelay", [](A&, int attempts) { return A::retryDelay(attempts); });
  c.method("ShowInterstitial", [](A& a, bool showNoAds) {
    a.ShowInterstitial([](InterVideoState s) { lastReport() = std::string("inter:") + toString(s); }, showNoAds);
  });
  c.method("ShowRewardVideo", [](A& a, bool showNoAds) {
    // A video closed early reports nothing, so an earlier text remains; compare with rewardShowId
    // to tell a new grant from an old one.
    a.ShowRewardVideo([](RewardVideoState s) { lastReport() = std::string("reward:") + toString(s); }, showNoAds);
  });
  c.method("InterstitialIsLoaded", &A::InterstitialIsLoaded);
  c.method("VideoRewardIsLoaded", &A::VideoRewardIsLoaded);
  c.method("InitializeInterstitialAds", &A::InitializeInterstitialAds);
  c.method("InitializeRewardedAds", &A::InitializeRewardedAds);
  c.method("LoadInterstitial", &A::LoadInterstitial);
  c.method("LoadRewardedAd", &A::LoadRewardedAd);
  c.method("InitAdOpen", &A::InitAdOpen);
  // ShowAdOpen is overloaded, so it cannot be passed as a plain member pointer; the two forms get
  // lambdas and separate protocol names. "adopen:false" can be there as soon as the call returns,
  // when no ad is loaded.
  c.method("ShowAdOpen", [](A& a, int id, bool isAdOpen) {
    a.ShowAdOpen(id, isAdOpen, [](bool shown) { lastReport() = std::string("adopen:") + (shown ? "true" : "false"); });
  });
  c.method("ShowAdOpenResume", [](A& a) {
    a.ShowAdOpen([](bool shown) { lastReport() = std::string("adopen:") + (shown ? "true" : "false"); });
  });
  c.method("AdsOpenIsLoaded", &A::AdsOpenIsLoaded);
  c.method("LoadAdOpen", &A::LoadAdOpen);
  c.method("InitializeBannerAds", &A::InitializeBannerAds);
  c.method("InitializeMrecAds", &A::InitializeMrecAds);
  c.method("ShowBanner", &A::ShowBanner);
  c.method("DestroyBanner", &A::DestroyBanner);
  c.method("ShowMrec", &A::ShowMrec);
  c.method("DestroyMrec", &A::DestroyMrec);
  c.method("NewCreateMrec", &A::NewCreateMrec);
  c.method("isAdBanner", &A::isAdBanner);
  // Click callbacks are one-shot, so each call arms one report and must be repeated for the next
  // click.
  c.method("AssignClickCallBackBanner", [](A& a) { a.AssignClickCallBackBanner(report("click:banner")); });
  c.method("AssignClickCallBackInter", [](A& a) { a.AssignClickCallBackInter(report("click:inter")); });
  c.method("AssignClickCallBackReward", [](A& a) { a.AssignClickCallBackReward(report("click:reward")); });
  c.method("AssignClickCallBackAdOpne", [](A& a) { a.AssignClickCallBackAdOpne(report("click:adopen")); });
  c.method("ShowPopUpNoAd", &A::ShowPopUpNoAd);
  c.method("popUpNoAdShown", &A::popUpNoAdShown);
}

}  // namespace Vondra
