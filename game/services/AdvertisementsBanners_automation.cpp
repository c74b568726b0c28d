// AdvertisementsBanners as the automation protocol names it (under the policy's name).
#include "engine/automation/registry.h"
#include "game/services/AdvertisementsBanners.h"
#include "platform/ads/second_network_sdk.h"

// Publishes the banner and app-open state and operations under a given target name, so automation
// can reach them on the live controller. Fields and methods are mostly bound straight to the
// members, so a call passes through the same cappings and removal checks as one from the game. The
// registered strings are the interface: a renamed member must keep its old string, odd spellings
// included, or scripts that use it stop matching.
void AdvertisementsBanners::registerBannerAutomation(gr::automation::Registry& registry, const std::string& target) {
  using B = AdvertisementsBanners;
  // A lookup function is given rather than a pointer, so the registry can ask for the instance
  // itself.
  auto c = registry.controller(target, [] { return B::Instance(); });
  // True from the moment a view is created; bannerShowing is the one that waits for the load
  // report.
  c.field("bannerView", [](B& b) { return static_cast<bool>(b.bannerView); });
  c.field("bannerShowing", &B::bannerShowing);
  c.field("bannerRetryAttempt", &B::bannerRetryAttempt);
  c.field("isTypeBanner", &B::isTypeBanner);
  c.field("canShowBannerFirst", &B::canShowBannerFirst);
  c.field("start_countdown_banner_first", &B::start_countdown_banner_first);
  c.field("count_time_show_banner_fisrt", &B::count_time_show_banner_fisrt);
  c.field("canShowCollap", &B::canShowCollap);
  c.field("start_countdown_collap", &B::start_countdown_collap);
  c.field("count_collap", &B::count_collap);
  c.field("canShowAdaptive", &B::canShowAdaptive);
  c.field("start_countdown_adaptive", &B::start_countdown_adaptive);
  c.field("count_adaptive", &B::count_adaptive);
  c.field("start_countdown_app_open", &B::start_countdown_app_open);
  c.field("count_app_open", &B::count_app_open);
  c.field("adUnitBannerCollapsive", &B::adUnitBannerCollapsive);
  c.field("adUnitBannerAdaptive", &B::adUnitBannerAdaptive);
  c.field("adUnitAppOpen", &B::adUnitAppOpen);
  c.field("is_test", &B::is_test);
  // Tells only that an ad is held; it may have expired, which IsAppOpenAdAvailable checks.
  c.field("appOpenAd", [](B& b) { return static_cast<bool>(b.appOpenAd); });
  c.field("appOpenExpireTime", &B::appOpenExpireTime);
  c.field("appOpenStatus", &B::appOpenStatus);
  // In seconds: 4 * 3600 = 14400.
  c.field("APPOPEN_TIMEOUT", [](B&) { return B::APPOPEN_TIMEOUT_SECONDS; });
  // The pointer is tested first, so with no view the answer is false.
  c.field("bannerExpanded", [](B& b) { return b.bannerView && b.bannerView->isExpanded(); });

  c.method("ShowBanner", &B::ShowBanner);
  c.method("showBannerAdaptive", &B::showBannerAdaptive);
  c.method("showCollapBannerWithOption", &B::showCollapBannerWithOption);
  c.method("RequestBannerAdaptive", &B::RequestBannerAdaptive);
  c.method("RequestBannerCollapsiveAd", &B::RequestBannerCollapsiveAd);
  c.method("ManuallyLoadBanner", &B::ManuallyLoadBanner);
  c.method("changeToShowMrecHideBanner", &B::changeToShowMrecHideBanner);
  c.method("changeToShowBannerHideMrec", &B::changeToShowBannerHideMrec);
  c.method("DestroyBannerAd", &B::DestroyBannerAd);
  c.method("hideBannerAd", &B::hideBannerAd);
  c.method("DestroyBannerAdaptive", &B::DestroyBannerAdaptive);
  c.method("ShowMrec", &B::ShowMrec);
  c.method("DestroyMrec", &B::DestroyMrec);
  c.method("hideMrec", &B::hideMrec);
  c.method("initAdmod", &B::initAdmod);
  c.method("RequestAndLoadAppOpenAd", &B::RequestAndLoadAppOpenAd);
  c.method("ShowAppOpenAd", &B::ShowAppOpenAd);
  c.method("IsAppOpenAdAvailable", &B::IsAppOpenAdAvailable);
  c.method("startCountAppOpen", &B::startCountAppOpen);
}
