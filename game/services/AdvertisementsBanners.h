#pragma once
// AdvertisementsBanners: the banner and app-open half of the ad-policy controller. The policy
// (Advertisements) derives from it, so every operation here is an operation of the policy
// ("Advertisements::Instance()->showCollapBannerWithOption(1)").
// - Three banner modes, chosen by the remote switches in `common`: adaptive
//   (config_banner_adaptive) and collapsible (showCollapsibleBanner) banners of the second
//   network, otherwise the mediation manager's plain banner.
// - The first banner of a run waits banner_ad_capping_time_first seconds from the gym's load;
//   collapsible and adaptive requests are capped (capping_collapse_banner after an expansion,
//   Adaptive_Banner_Capping after a request). Failed requests retry after 2^min(6, n) s, in
//   one chain: while a request is loading or a retry waits, further requests are dropped, so no
//   number of placements asking multiplies the requests of a network with no fill.
// - The second network is started (initAdmod, once) by whichever needs it: the adaptive or
//   collapsible banner mode, or its app-open ad.
// - Panels that cover the gym swap the banner for the MREC and back (ChangeBannerMrec). While
//   the MREC stands in (isTypeBanner false) the second network's banner is removed every frame.
// - The second network's app-open ad is held for APPOPEN_TIMEOUT_SECONDS of the device clock
//   (which runs on while the game is in the background, unlike the frame clock; a clock set
//   back before the load counts as expired too) and
//   reloaded 1 s after it closes or fails to show.
// - The clocks run in lateUpdate, which leaves update to the policy's own clocks.
// - Instance(): the first one created (the policy on the persistent service node).
// - Every banner request is ignored while the policy's is_offBanner (ads removed) holds.
// - The collapsible banner expands only while no panel of the gym is open: no collapsible
//   request then, and one expanded when a panel opens is removed (the overlay's own layout rule,
//   platform/ads/ad_overlay.h, keeps any view off the controls besides).
// Topics: AdvertisementsBanners.cpp (modes, requests, swap, clocks),
// AdvertisementsBanners_appopen.cpp (the second network's app-open ad, its revenue),
// AdvertisementsBanners_automation.cpp.
#include <memory>
#include <string>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"
#include "platform/ads/ad_types.h"

namespace gr::automation {
class Registry;
}
namespace platform {
class SecondBannerView;
class SecondAppOpenAd;
class SecondNetworkSdk;
}  // namespace platform

class AdvertisementsBanners : public gr::Behaviour {
 public:
  static constexpr const char* kSecondNetworkName = "SecondAdNetwork";  // "ad_platform" of its revenue
  static constexpr const char* kAdaptiveKeyword = "brolvane_android";
  static constexpr double APPOPEN_TIMEOUT_SECONDS = 4 * 3600.0;
  static constexpr float kReloadAppOpenSeconds = 1.0f;

  AdvertisementsBanners();
  ~AdvertisementsBanners() override;

  static AdvertisementsBanners* Instance();

  // -- data model
  std::shared_ptr<platform::SecondBannerView> bannerView;
  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define ADVERTISEMENTSBANNERS_FIELDS(X)                                                                                \
  X(bool, bannerShowing, false)                                                                                        \
  X(int, bannerRetryAttempt, 0)                                                                                        \
  X(bool, isTypeBanner, true)                                                                                          \
  X(bool, canShowBannerFirst, false)                                                                                   \
  X(bool, start_countdown_banner_first, false) /* set when the gym scene is loaded */                                  \
  X(float, count_time_show_banner_fisrt, 0.0f)                                                                         \
  X(bool, canShowCollap, true)                                                                                         \
  X(bool, start_countdown_collap, false)                                                                               \
  X(float, count_collap, 0.0f)                                                                                         \
  X(bool, canShowAdaptive, true)                                                                                       \
  X(bool, start_countdown_adaptive, false)                                                                             \
  X(float, count_adaptive, 0.0f)                                                                                       \
  X(bool, start_countdown_app_open, false)                                                                             \
  X(float, count_app_open, 0.0f)                                                                                       \
  X(std::string, adUnitBannerCollapsive, {})                                                                           \
  X(std::string, adUnitBannerAdaptive, {})                                                                             \
  X(std::string, adUnitAppOpen, {})                                                                                    \
  X(bool, is_test, true)            /* the test unit ids of the settings replace the collapsible and app-open units */ \
  X(double, appOpenExpireTime, 0.0) /* device-clock unix seconds */                                                    \
  X(std::string, appOpenStatus, {}) /* the last app-open status line (set on the main thread) */
  ADVERTISEMENTSBANNERS_FIELDS(GR_DECLARE_FIELD)
  std::shared_ptr<platform::SecondAppOpenAd> appOpenAd;

  // -- banners
  void ShowBanner();
  void showBannerAdaptive();
  void showCollapBannerWithOption(int opt);
  void RequestBannerAdaptive();
  void RequestBannerCollapsiveAd();
  void ManuallyLoadBanner();  // a new banner of the current mode, ignoring the cappings

  // -- banner and MREC swap, removal
  void changeToShowMrecHideBanner();
  void changeToShowBannerHideMrec();
  void DestroyBannerAd();
  void hideBannerAd();
  void DestroyBannerAdaptive();
  void ShowMrec();
  void DestroyMrec();
  void hideMrec();

  // -- the second network's app-open ad (AdvertisementsBanners_appopen.cpp)
  void initAdmod();
  void RequestAndLoadAppOpenAd();
  void ShowAppOpenAd();
  bool IsAppOpenAdAvailable() const;
  void startCountAppOpen();

  // The second network's paid events (banners: isBanner; the app-open ad: not).
  void OnSecondNetworkPaid(const platform::AdValue& value, bool isBanner);

  void lateUpdate() override;

  // Registers the members above under `target` (the policy registers them with its own).
  static void registerBannerAutomation(gr::automation::Registry& registry, const std::string& target);

 protected:
  // Unit ids from the settings file of the run, once; the test units when is_test holds.
  void resolveUnits();

 private:
  bool bannersRemoved() const;  // the policy's is_offBanner
  platform::SecondNetworkSdk* secondNetwork() const;
  void wireBanner(const std::shared_ptr<platform::SecondBannerView>& view, bool adaptive);
  void bannerLoadFailed(const std::string& message);
  void tickFirstBanner(float dt);
  void tickCappings(float dt);
  void appOpenLoaded(std::shared_ptr<platform::SecondAppOpenAd> ad);
  void appOpenStatusLine(const std::string& line);
  double now() const;
  double deviceNow() const;  // the device clock, unix seconds

  bool requestBlockedByChain(const char* kind) const;
  void scheduleBannerRetry();

  double appOpenLoadTime_ = 0.0;
  bool unitsResolved_ = false;
  bool admodStarted_ = false;
  bool bannerLoading_ = false;       // a request of the chain is out
  bool bannerRetryPending_ = false;  // the chain waits out its delay
  static inline AdvertisementsBanners* instant_ = nullptr;
};
