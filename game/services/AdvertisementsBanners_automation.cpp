// AdvertisementsBanners as the automation protocol names it (under the policy's name).
#include "engine/automation/registry.h"
#include "game/services/AdvertisementsBanners.h"
#include "platform/ads/second_network_sdk.h"

// Publishes the banner, MREC and app-open side of AdvertisementsBanners under whatever controller
// name the caller passes; Advertisements::registerAutomation passes its own name, so scripts find
// both sets in one place. The object is handed over as a lambda around B::Instance(), not as a
// pointer taken at registration. Field lambdas reduce state to plain values, while methods are
// bound by member pointer, so a script call runs the same code as a call from the game.
void AdvertisementsBanners::registerBannerAutomation(gr::automation::Registry& registry, const std::string& target) {
  using B = AdvertisementsBanners;
  auto c = registry.controller(target, [] { return B::Instance(); });
  // Only whether a view is held is reported; the handle itself is not handed to scripts.
  c.field("bannerView", [](B& b) { return static_cast<bool>(b.bannerView); });
  GR_REGISTER_FIELDS(c, ADVERTISEMENTSBANNERS_FIELDS);
  c.field("appOpenAd", [](B& b) { return static_cast<bool>(b.appOpenAd); });
  c.field("APPOPEN_TIMEOUT", [](B&) { return B::APPOPEN_TIMEOUT_SECONDS; });
  // The handle is tested first: without a banner view this reads false and isExpanded() is not
  // called.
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
