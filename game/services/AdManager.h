#pragma once
// Vondra::AdManager: the maker library's wrapper around the ad mediation SDK
// (platform::MediationSdk). It starts the SDK, keeps one banner, one MREC, one interstitial,
// one rewarded video and the app-open units loaded, retries failed loads after
// 2^min(6, n) seconds (2, 4, ... 64, 64, ...), shows ads for callers and reports every load,
// show, click and paid impression to analytics (FireBaseManager), attribution and ad quality.
// - The SDK key and unit ids come from the ad settings file of the run (content/ads/
//   settings.json or the command line's); a scene-file field of the same name overrides one.
// - Callers' callbacks run at most once per show and are cleared before they run; a callback
//   that throws is logged with the library's text and the game goes on. A rewarded callback
//   gets Watched when the network grants the reward (before the video closes) and nothing when
//   the video is closed early; rewardShowId (the show a report belongs to) tells a repeated
//   grant from a new show.
// - Off without the SDK (useMaxSdk false, cleared by the remote "config_Sdk_max_levelplay") or
//   when the engine's record has no SDK: interstitials, rewarded videos, banners and the MREC do nothing.
// - SDK reports arrive on the main thread; the start-up waits poll on real time and hand
//   their work to MainThreadWorker.
// - Topics: AdManager.cpp (start-up, retries, events), AdManager_fullscreen.cpp
//   (interstitials, rewarded videos), AdManager_appopen.cpp, AdManager_banner.cpp (banner and
//   MREC), AdManager_revenue.cpp (paid impressions), AdManager_automation.cpp.
// Scene-file fields: "_MaxSdkKey", "_BannerAdUnitID", "_MrecAdUnitID", "_InterstitialAdUnitID",
// "_RewardedAdUnitID", "_OpenAdUnitIDs", "_popUpNoAd" (a node path), "_isBannerAutoShow",
// "useMaxSdk".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/automation/field_list.h"
#include "game/services/IChildLib.h"
#include "game/services/Singleton.h"
#include "game/services/VondraEnums.h"
#include "platform/ads/ad_types.h"

namespace gr::automation {
class Registry;
}
namespace platform {
class MediationSdk;
struct AdSettings;
}  // namespace platform

namespace Vondra {

enum class InterVideoState { None = 0, Open = 1, Closed = 2 };
enum class RewardVideoState { None = 0, Open = 1, Watched = 2 };
const char* toString(InterVideoState state);
const char* toString(RewardVideoState state);

class AdManager : public Singleton<AdManager>, public IChildLib {
 public:
  using InterCallback = std::function<void(InterVideoState)>;
  using RewardCallback = std::function<void(RewardVideoState)>;
  using AdOpenCallback = std::function<void(bool)>;
  using ClickCallback = std::function<void()>;

  static constexpr const char* kPlatformName = "MaxMediation";  // "ad_platform" of paid events
  static constexpr const char* kCurrency = "USD";
  static constexpr int kMaxRetryExponent = 6;
  static constexpr float kInitPollSeconds = 0.5f;
  static constexpr float kAttributionPollSeconds = 0.1f;
  static constexpr const char* kPopUpNoAdContent = "ads/popup_no_ad.json";

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define ADMANAGER_FIELDS(X)                                                             \
  /* -- settings */                                                                     \
  X(std::string, _MaxSdkKey, {})                                                        \
  X(std::string, _BannerAdUnitID, {})                                                   \
  X(std::string, _MrecAdUnitID, {})                                                     \
  X(std::string, _InterstitialAdUnitID, {})                                             \
  X(std::string, _RewardedAdUnitID, {})                                                 \
  X(std::vector<std::string>, _OpenAdUnitIDs, {})                                       \
  X(std::vector<std::string>, _NativeAdID, {}) /* not used */                           \
  X(platform::BannerPosition, _bannerPosition, platform::BannerPosition::BottomCenter)  \
  X(bool, _isBannerAutoShow, false)                                                     \
  X(bool, useMaxSdk, true)                                                              \
  /* -- switches */                                                                     \
  X(bool, _isOffBanner, false)                                                          \
  X(bool, _isOffMrec, false)                                                            \
  X(bool, _isOffInter, false)                                                           \
  X(bool, _isOffReward, false)                                                          \
  X(bool, _isOffAdsResume, false)                                                       \
  X(bool, _isOffAdsOpen, false)                                                         \
  /* -- retries (failed loads in a row) */                                              \
  X(int, bannerRetryAttempt, 0)                                                         \
  X(int, mrecRetryAttempt, 0)                                                           \
  X(int, interstitialRetryAttempt, 0)                                                   \
  X(int, rewardedRetryAttempt, 0)                                                       \
  X(std::vector<int>, AdOpenRetryAttemp, {})                                            \
  /* -- state */                                                                        \
  X(bool, isShowingAd, false)                                                           \
  X(bool, isShowingInter, false)                                                        \
  X(bool, _isSDKMaxInitDone, false)                                                     \
  X(bool, _isBannerInitDone, false)                                                     \
  X(bool, _isMrecInitDone, false)                                                       \
  X(bool, _isBannerCurrentlyAllow, false)                                               \
  X(bool, _isMrecCurrentlyAllow, false)                                                 \
  X(bool, istartCappingMrec, false)                                                     \
  X(float, countTimeMrec, 0.0f)                                                         \
  X(bool, canShowAOA, true)                                                             \
  X(std::string, _paid_ad_revenue, "paid_ad_impression_value")                          \
  /* The rewarded show the last report to _callbackReward belonged to (0: none yet). */ \
  X(std::int64_t, rewardShowId, 0)
  ADMANAGER_FIELDS(GR_DECLARE_FIELD)
  gr::Node* _popUpNoAd = nullptr;  // a setting too: the no-ad popup

  // -- callers waiting for the ad on screen
  InterCallback _callbackInter;
  RewardCallback _callbackReward;
  AdOpenCallback _callbackOpenAD;
  ClickCallback _bannerClickCallback;
  ClickCallback _mRecClickCallback;
  ClickCallback _interClickCallback;
  ClickCallback _rewardClickCallback;
  ClickCallback _adOpenClickCallback;

  // -- start-up (AdManager.cpp)
  void Init(std::function<void()> onInitDone) override;
  bool InitSDKMaxDone() const { return _isSDKMaxInitDone; }
  bool CheckInternetConnection() const;
  // Seconds before reload after `attempts` failed loads in a row: 2^min(6, attempts).
  static float retryDelay(int attempts);
  // The bought "no ads": every ad the player did not choose goes for good (banners, MREC,
  // interstitials, app-open and resume ads, and, through the policy, skippable audio ads and
  // the icon ad); rewarded videos and rewarded audio ads stay. Start applies it when stored.
  void applyAdRemoval();
  bool adsRemoved() const { return adsRemoved_; }

  // -- interstitials and rewarded videos (AdManager_fullscreen.cpp)
  void ShowInterstitial(InterCallback callback, bool showNoAds);
  void ShowRewardVideo(RewardCallback callback, bool showNoAds);
  bool InterstitialIsLoaded() const;
  bool VideoRewardIsLoaded() const;
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void LoadInterstitial();
  void LoadRewardedAd();

  // -- app-open ads (AdManager_appopen.cpp)
  void InitAdOpen();
  void ShowAdOpen(int ID, bool isAdOpen, AdOpenCallback callback);
  void ShowAdOpen(AdOpenCallback callback);  // the last unit, as a resume ad
  bool AdsOpenIsLoaded(int ID) const;
  void LoadAdOpen(int ID);

  // -- banner and MREC (AdManager_banner.cpp)
  void InitializeBannerAds();
  void InitializeMrecAds();
  void ShowBanner();
  void DestroyBanner();
  void ShowMrec();
  void DestroyMrec();
  void NewCreateMrec();
  bool isAdBanner() const { return _isBannerCurrentlyAllow; }

  // -- one-shot click callbacks
  AdManager& AssignClickCallBackBanner(ClickCallback callback);
  AdManager& AssignClickCallBackInter(ClickCallback callback);
  AdManager& AssignClickCallBackReward(ClickCallback callback);
  AdManager& AssignClickCallBackAdOpne(ClickCallback callback);

  // -- paid impressions (AdManager_revenue.cpp), also for the second network's ads
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
  // The attribution service's ad-revenue call: waits (100 ms polls of real time, a routine of
  // `owner`) until the service exists, then posts the event to the main thread.
  static void SendAttributionAdRevenue(gr::Behaviour& owner, const std::string& network, double revenue,
                                       const std::string& currency,
                                       std::vector<std::pair<std::string, std::string>> values);
  // The ad-quality service's custom mediation revenue ("banner", "interstitial", "rewarded",
  // "none").
  static void SendAdQualityRevenue(gr::Engine& engine, const std::string& adType, const std::string& network,
                                   double revenue, const std::string& currency);

  // -- no-ad popup
  void ShowPopUpNoAd();
  bool popUpNoAdShown() const;

  void deserialize(const nlohmann::json& data) override;
  void start() override;
  void update() override;

  static void registerAutomation(gr::automation::Registry& registry);

 protected:
  void onAwake() override;
  void onDestroyed() override;

 private:
  platform::MediationSdk* sdk() const;
  void applySettings(const platform::AdSettings& settings);
  void buildPopUpNoAd();
  void onSdkInitialized();
  void onApplicationForeground();
  // Runs `fn` after the retry delay of `attempts` (game time, like every delayed call).
  void retryAfter(int attempts, std::function<void()> fn);
  // Polls every 500 ms of real time until the SDK is up, then hands `then` to the main thread.
  gr::Routine waitSdkInitThen(std::function<void()> then);
  void runOnMainThread(std::function<void()> job);
  bool adsRemoved_ = false;
  bool bannerShowWaiting_ = false;
  bool mrecShowWaiting_ = false;
  // One retry chain per view: a failure while a retry already waits (the view's own refresh, a
  // re-created MREC) counts toward the back-off but schedules nothing more.
  bool bannerRetryPending_ = false;
  bool mrecRetryPending_ = false;
  gr::Routine showBannerWhenReady();
  gr::Routine showMrecWhenReady();
  void setUpBanner();
  void setUpMrec();

  // events (AdManager.cpp)
  void logEvent(const std::string& name);
  void logEvent(const std::string& name, const std::string& key, const std::string& value);
  void logEventWithParameters(const std::string& name, std::vector<std::pair<std::string, std::string>> params);
  static void attribution(const char* name);

  // listeners (one per topic file)
  void registerInterstitialEvents();
  void registerRewardedEvents();
  void registerAdOpenEvents();
  void registerBannerEvents();
  void registerMrecEvents();
  void invokeInter(InterVideoState state);
  void invokeReward(RewardVideoState state, std::int64_t showId);
  void invokeAdOpen(bool shown, const char* errorText);
  static void invokeClick(ClickCallback& callback, const char* errorText);
  void createMrecView();

  // The unit id of app-open index `ID`; empty when out of range.
  const std::string& openUnit(int ID) const;

  std::vector<std::string> overridden_;  // fields the scene file set
  std::string popUpPath_;
  bool appOpenEventsRegistered_ = false;
};

}  // namespace Vondra
