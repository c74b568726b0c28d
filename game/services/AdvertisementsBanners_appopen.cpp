// AdvertisementsBanners: the second network's app-open ad and the second network's revenue.
#include "engine/core/log.h"
#include "engine/engine.h"
#include "game/services/AdManager.h"
#include "game/services/AdvertisementsBanners.h"
#include "game/services/VondraLog.h"
#include "game/state/common.h"
#include "platform/ads/second_network_sdk.h"
#include "platform/analytics/analytics_service.h"
#include "platform/services.h"

using Ultility::common;

namespace {
// Loads, holds and shows one app-open ad of the second network, and reports that network's revenue
// for banners as well. initAdmod starts the network, whose callback loads the first ad if the
// switch allows; appOpenLoaded stores the ad, stamps its lifetime and wires its handlers. Closing
// or failing to show schedules the next load, which destroys the held ad first. Callbacks given to
// the network look the object up again through Instance() and do nothing when it is gone.
constexpr const char* kLog = "Advertisements";
}

void AdvertisementsBanners::initAdmod() {
  if (admodStarted_) return;
  platform::SecondNetworkSdk* sdk = secondNetwork();
  if (!sdk) return;
  // Set only once the network is found, so a call made without one can be repeated, while later
  // calls after a start do nothing.
  admodStarted_ = true;
  resolveUnits();
  sdk->initialize([] {
    if (AdvertisementsBanners* self = Instance(); self && common::AOA_Admob_on_off) self->RequestAndLoadAppOpenAd();
  });
}

// Each line is logged and handed to the network's main-thread executor, which keeps the last one.
void AdvertisementsBanners::appOpenStatusLine(const std::string& line) {
  gr::log::info(kLog, line);
  // Asks the services directly instead of through secondNetwork(), which would log an error for
  // each status line in a run without the network.
  if (platform::SecondNetworkSdk* sdk = platform::services(engine()).secondNetwork()) {
    sdk->runOnMainThread([line] {
      if (AdvertisementsBanners* self = Instance()) self->appOpenStatus = line;
    });
  }
}

void AdvertisementsBanners::RequestAndLoadAppOpenAd() {
  platform::SecondNetworkSdk* sdk = secondNetwork();
  if (!sdk) return;
  resolveUnits();
  appOpenStatusLine("Requesting App Open ad.");
  // The held ad goes before the new one is asked for, so none is available until the load answers.
  if (appOpenAd) {
    appOpenAd->destroy();
    appOpenAd.reset();
  }
  platform::SecondAdRequest request;
  request.extras["max_ad_content_rating"] = "1";
  request.extras["collapsible"] = "bottom";
  sdk->loadAppOpenAd(adUnitAppOpen, platform::ScreenOrientation::Portrait, request,
                     [](std::shared_ptr<platform::SecondAppOpenAd> ad, const std::string& error) {
                       AdvertisementsBanners* self = Instance();
                       if (!self) return;
                       // The error text is tested first, so an answer that carries one counts as
                       // failed even if an ad came with it. A failed load only leaves its status
                       // line, and appOpenAd stays as it is.
                       if (!error.empty()) {
                         self->appOpenStatusLine("App open ad failed to load with error: " + error);
                       } else if (!ad) {
                         self->appOpenStatusLine("App open ad failed to load.");
                       } else {
                         self->appOpenLoaded(std::move(ad));
                       }
                     });
}

void AdvertisementsBanners::appOpenLoaded(std::shared_ptr<platform::SecondAppOpenAd> ad) {
  appOpenStatusLine("App Open ad loaded. Please background the app and return.");
  appOpenAd = std::move(ad);
  // Both ends of the lifetime come from a single clock reading. An ad loaded at 1000 expires at
  // 15400, as 4 * 3600 is 14400.
  appOpenLoadTime_ = deviceNow();
  appOpenExpireTime = appOpenLoadTime_ + APPOPEN_TIMEOUT_SECONDS;
  std::weak_ptr<platform::SecondAppOpenAd> weak = appOpenAd;
  // Tested against the stored ad, so a replaced or destroyed ad can neither schedule a reload nor
  // report revenue. The expired test keeps a dead ad from matching an empty appOpenAd.
  auto current = [this, weak] { return !weak.expired() && weak.lock() == appOpenAd; };
  appOpenAd->onAdFullScreenContentOpened = [this, current] {
    if (current()) appOpenStatusLine("App open ad opened.");
  };
  appOpenAd->onAdFullScreenContentClosed = [this, current] {
    if (!current()) return;
    appOpenStatusLine("App open ad closed.");
    // Scheduled before the callback is looked at, so the reload happens even when there is no
    // callback or it throws.
    invoke(kReloadAppOpenSeconds, [this] { RequestAndLoadAppOpenAd(); });
    Vondra::AdManager* m = Vondra::AdManager::registered();
    if (!m || !m->_callbackOpenAD) return;
    // Taken out and cleared before the call, so it runs once, and a new callback installed from
    // inside it is not wiped afterwards.
    Vondra::AdManager::AdOpenCallback callback = std::move(m->_callbackOpenAD);
    m->_callbackOpenAD = nullptr;
    try {
      callback(false);
    } catch (const std::exception& e) {
      Vondra::LogError(std::string("[3rdLib]==>Callback ad open error: ") + e.what() + "<==");
    }
  };
  appOpenAd->onAdFullScreenContentFailed = [this, current](const std::string& message) {
    if (!current()) return;
    appOpenStatusLine("App open ad failed to show with error: " + message);
    invoke(kReloadAppOpenSeconds, [this] { RequestAndLoadAppOpenAd(); });
  };
  appOpenAd->onAdImpressionRecorded = [this, current] {
    if (current()) appOpenStatusLine("App open ad recorded an impression.");
  };
  appOpenAd->onAdClicked = [this, current] {
    if (current()) appOpenStatusLine("App open ad recorded a click.");
  };
  appOpenAd->onAdPaid = [this, current](const platform::AdValue& value) {
    if (current()) OnSecondNetworkPaid(value, false);
  };
}

bool AdvertisementsBanners::IsAppOpenAdAvailable() const {
  const double t = deviceNow();
  // The start of the window is included and its end is not: for a load at 1000, a clock of 999 or
  // 15400 fails and 15399 passes. The null test comes first and guards canShowAd().
  return appOpenAd && appOpenAd->canShowAd() && t >= appOpenLoadTime_ && t < appOpenExpireTime;
}

void AdvertisementsBanners::ShowAppOpenAd() {
  const Vondra::AdManager* m = Vondra::AdManager::registered();
  // A missing manager does not block the ad; only one that reports ads as removed does.
  if (m && m->adsRemoved()) return;
  if (IsAppOpenAdAvailable()) appOpenAd->show();
}

void AdvertisementsBanners::OnSecondNetworkPaid(const platform::AdValue& value, bool isBanner) {
  // The network reports millionths of a currency unit: 2500 becomes 0.0025. Dividing as double
  // keeps the fraction. The same amount and currency then go to analytics, attribution and ad
  // quality, and only the last is told whether a banner earned it.
  const double revenue = static_cast<double>(value.valueMicros) / 1000000.0;
  platform::services(engine()).send(
      "ad_impression",
      {{"ad_platform", std::string(kSecondNetworkName)}, {"value", revenue}, {"currency", value.currencyCode}});
  Vondra::AdManager::SendAttributionAdRevenue(*this, kSecondNetworkName, revenue, value.currencyCode, {});
  Vondra::AdManager::SendAdQualityRevenue(engine(), isBanner ? "banner" : "none", kSecondNetworkName, revenue,
                                          value.currencyCode);
}
