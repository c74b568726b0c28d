// AdvertisementsBanners: banner modes, requests, the MREC swap and the per-frame clocks.
#include "game/services/AdvertisementsBanners.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "game/gym/CanvasManager.h"
#include "game/services/AdManager.h"
#include "game/services/Advertisements.h"
#include "game/state/common.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/second_network_sdk.h"
#include "platform/services.h"

using Ultility::common;

namespace {

// Picks one of three banner kinds from the switches in `common`, asks the second network for its
// kinds and leaves the plain one to the mediation manager. The show methods either reuse the live
// view or go on to a request method, which passes the chain check, drops the old view, creates and
// wires a new one and starts its load. The view's handlers then feed bannerShowing, bannerLoading_
// and the retry chain, which later requests consult. lateUpdate advances the first-banner delay
// and the cappings that open the canShow flags, and enforces removal while the MREC stands in or a
// panel covers an expanded banner. isTypeBanner links the swap to both the requests and the
// clocks, so it has to be set before a request is made.
constexpr const char* kLog = "Advertisements";

Vondra::AdManager* manager() { return Vondra::AdManager::registered(); }

bool adaptiveMode() { return common::config_banner_adaptive; }
// Adaptive wins when both switches are on, so at most one of these two modes holds; with neither,
// the plain mediation banner is used.
bool collapsibleMode() { return !common::config_banner_adaptive && common::showCollapsibleBanner; }

// A panel of the gym's canvas is up (a station, a popup, the settings): the collapsible banner
// must not expand over it.
bool panelOpen() {
  // Without a canvas nothing counts as open, so the collapsible banner is not held back by a
  // missing gym.
  const CanvasManager* canvas = CanvasManager::Instants;
  if (!canvas) return false;
  if (canvas->isOpenTab) return true;
  for (const gr::Node* p : canvas->list_UI)
    if (!p->destroyed() && p->activeInHierarchy()) return true;
  return false;
}

}  // namespace

AdvertisementsBanners::AdvertisementsBanners() {
  // A later instance leaves the first one registered, and the destructor clears the pointer only
  // for the registered one, so destroying a duplicate does not unregister it.
  if (!instant_) instant_ = this;
}

AdvertisementsBanners::~AdvertisementsBanners() {
  if (instant_ == this) instant_ = nullptr;
}

AdvertisementsBanners* AdvertisementsBanners::Instance() {
  if (instant_) return instant_;
  // With no registered instance the policy object is asked for instead; the cast gives null when
  // there is none, so callers have to check the result.
  return dynamic_cast<AdvertisementsBanners*>(Advertisements::Instance());
}

bool AdvertisementsBanners::bannersRemoved() const {
  const Advertisements* policy = Advertisements::instant;
  // With no policy object yet, banners count as not removed.
  return policy && policy->is_offBanner;
}

platform::SecondNetworkSdk* AdvertisementsBanners::secondNetwork() const {
  platform::SecondNetworkSdk* sdk = platform::services(engine()).secondNetwork();
  if (!sdk) gr::log::error(kLog, "Failed to reach the second ad network: this run has none");
  return sdk;
}

double AdvertisementsBanners::now() const { return engine().time().unscaledTime; }

double AdvertisementsBanners::deviceNow() const { return engine().deviceClock().unixSeconds(); }

void AdvertisementsBanners::resolveUnits() {
  if (unitsResolved_) return;
  // Set before the load, so the settings file is read once whatever the outcome. is_test therefore
  // has to be final before the first request: changing it afterwards does not change the units.
  unitsResolved_ = true;
  platform::AdSettings settings;
  platform::loadAdSettings(platform::adSettingsFile(engine()), settings);
  const platform::SecondNetworkSettings& s = settings.secondNetwork;
  // Only empty ids are filled, so an id assigned beforehand survives. The adaptive unit has no
  // test variant and ignores is_test.
  if (adUnitBannerCollapsive.empty())
    adUnitBannerCollapsive = is_test ? s.testCollapsibleBannerUnit : s.collapsibleBannerUnit;
  if (adUnitBannerAdaptive.empty()) adUnitBannerAdaptive = s.adaptiveBannerUnit;
  if (adUnitAppOpen.empty()) adUnitAppOpen = is_test ? s.testAppOpenUnit : s.appOpenUnit;
}

// ---------------------------------------------------------------- modes

void AdvertisementsBanners::ShowBanner() {
  if (bannersRemoved()) return;
  if (adaptiveMode() || collapsibleMode()) {
    // A view that has loaded is shown again without a new request. One that is still loading has
    // bannerShowing false and takes the request path, where the chain check drops the ask.
    if (bannerShowing && bannerView)
      bannerView->show();
    else if (adaptiveMode())
      RequestBannerAdaptive();
    else
      RequestBannerCollapsiveAd();
    // The mediation banner goes even when the request above was dropped, so the two networks'
    // banners do not share the screen.
    if (Vondra::AdManager* m = manager()) m->DestroyBanner();
    return;
  }
  // Plain mode: the second network's banner goes (DestroyBannerAd would hide the very banner
  // shown next), and the mediation banner comes.
  DestroyBannerAdaptive();
  if (Vondra::AdManager* m = manager()) m->ShowBanner();
}

void AdvertisementsBanners::showBannerAdaptive() {
  if (bannersRemoved()) return;
  if (bannerShowing && bannerView)
    bannerView->show();
  else
    RequestBannerAdaptive();
  if (Vondra::AdManager* m = manager()) m->DestroyBanner();
}

// Called by placements with their option number. In adaptive mode opt is ignored and only the
// cappings decide. In collapsible mode the number must also be in list_collap_check: with a list
// of 1 and 3, option 2 asks for nothing. Both modes wait for canShowBannerFirst, which the
// first-banner clock raises.
void AdvertisementsBanners::showCollapBannerWithOption(int opt) {
  if (bannersRemoved()) return;
  if (adaptiveMode()) {
    if (canShowAdaptive && canShowBannerFirst) RequestBannerAdaptive();
    return;
  }
  if (!collapsibleMode() || panelOpen()) return;
  const auto& list = common::list_collap_check;
  if (std::find(list.begin(), list.end(), opt) != list.end() && canShowCollap && canShowBannerFirst)
    RequestBannerCollapsiveAd();
}

void AdvertisementsBanners::ManuallyLoadBanner() {
  if (adaptiveMode())
    RequestBannerAdaptive();
  else if (collapsibleMode())
    RequestBannerCollapsiveAd();
  else
    ShowBanner();
}

// ---------------------------------------------------------------- requests

// While the MREC stands in, a banner asked for would be removed the next frame: none is asked for.
bool AdvertisementsBanners::requestBlockedByChain(const char* kind) const {
  if (!isTypeBanner) return true;
  // Passing needs both flags down: no load in flight and no retry waiting. The retry's own
  // callback lowers its flag first, so it gets through here.
  if (!bannerLoading_ && !bannerRetryPending_) return false;
  gr::log::debug(kLog, std::string("A ") + kind + " banner request waits for the one already on its way");
  return true;
}

void AdvertisementsBanners::RequestBannerCollapsiveAd() {
  // The check has to come before DestroyBannerAdaptive, which clears bannerLoading_; the other way
  // round, each new ask would cancel the load in flight and start another.
  if (bannersRemoved() || requestBlockedByChain("collapsible")) return;
  resolveUnits();
  DestroyBannerAdaptive();
  platform::SecondNetworkSdk* sdk = secondNetwork();
  if (!sdk) return;
  bannerView = sdk->createBannerView(adUnitBannerCollapsive, platform::SecondBannerSize::Standard,
                                     platform::BannerPosition::BottomCenter);
  wireBanner(bannerView, false);
  platform::SecondAdRequest request;
  request.extras["collapsible"] = "bottom";
  // Raised after the old view is destroyed, since that clears it, and before loadAd, so that a
  // handler answering from inside the call finds it set and its own change is not overwritten.
  bannerLoading_ = true;
  bannerView->loadAd(request);
}

void AdvertisementsBanners::RequestBannerAdaptive() {
  if (bannersRemoved() || requestBlockedByChain("adaptive")) return;
  resolveUnits();
  // The capping is spent by the ask, not by a successful load, so it also holds when there is no
  // second network or the load fails. A request dropped by the chain check returns earlier and
  // does not spend it.
  canShowAdaptive = false;
  start_countdown_adaptive = true;
  DestroyBannerAdaptive();
  platform::SecondNetworkSdk* sdk = secondNetwork();
  if (!sdk) return;
  bannerView = sdk->createBannerView(adUnitBannerAdaptive, platform::SecondBannerSize::AdaptiveFullWidth,
                                     platform::BannerPosition::BottomCenter);
  wireBanner(bannerView, true);
  platform::SecondAdRequest request;
  request.keywords.push_back(kAdaptiveKeyword);
  bannerLoading_ = true;
  bannerView->loadAd(request);
}

// Handlers hold the view weakly and act only while it is still the current one, so a late
// report of a replaced view changes nothing.
void AdvertisementsBanners::wireBanner(const std::shared_ptr<platform::SecondBannerView>& view, bool adaptive) {
  std::weak_ptr<platform::SecondBannerView> weak = view;
  // The expired test matters once both views are gone: lock() would give null, which equals a null
  // bannerView, and a dead view would pass as the current one. Capturing the view weakly also
  // keeps it from owning itself through its handlers.
  auto current = [this, weak] { return !weak.expired() && weak.lock() == bannerView; };
  view->onBannerAdLoaded = [this, current] {
    if (!current()) return;
    gr::log::info(kLog, "Banner ad loaded.");
    bannerShowing = true;
    bannerLoading_ = false;
    // A success puts the back-off at its start, so the next failure waits the shortest delay
    // again.
    bannerRetryAttempt = 0;
  };
  view->onBannerAdLoadFailed = [this, current](const std::string& message) {
    if (current()) bannerLoadFailed(message);
  };
  view->onAdImpressionRecorded = [current] {
    if (current()) gr::log::info(kLog, "Banner ad recorded an impression.");
  };
  view->onAdClicked = [current] {
    if (current()) gr::log::info(kLog, "Banner ad recorded a click.");
  };
  view->onAdFullScreenContentOpened = [this, current, adaptive] {
    if (!current()) return;
    // Only a collapsible banner spends the collapsible capping, and it does so on opening, not on
    // request or load.
    if (adaptive) {
      gr::log::info(kLog, "Banner adaptive opening.");
      return;
    }
    canShowCollap = false;
    start_countdown_collap = true;
    gr::log::info(kLog, "Banner ad opening.");
  };
  view->onAdFullScreenContentClosed = [this, current] {
    if (!current()) return;
    gr::log::info(kLog, "Banner ad closed.");
    // The view is kept but no longer counts as showing, so the next ShowBanner requests a fresh
    // one instead of showing this one again.
    bannerShowing = false;
  };
  view->onAdPaid = [this, current](const platform::AdValue& value) {
    if (current()) OnSecondNetworkPaid(value, true);
  };
}

// Either kind retries as a collapsible banner: a failed adaptive banner falls back to one.
void AdvertisementsBanners::bannerLoadFailed(const std::string& message) {
  gr::log::info(kLog, "Banner ad failed to load with error: " + message);
  bannerShowing = false;
  // Cleared before the retry is scheduled; if it stayed set, the retry's request would be dropped
  // as already loading and the chain would stop. The count is raised first too, so by the 2^min(6,
  // n) rule the first failure waits 2 s, the third 8 s, and the sixth and later ones 64 s.
  bannerLoading_ = false;
  ++bannerRetryAttempt;
  scheduleBannerRetry();
}

// While the MREC stands in, the chain keeps its pace without asking: the banner would be
// removed the next frame.
void AdvertisementsBanners::scheduleBannerRetry() {
  if (bannerRetryPending_) return;
  bannerRetryPending_ = true;
  invoke(Vondra::AdManager::retryDelay(bannerRetryAttempt), [this] {
    // Lowered first, because both paths below test it: scheduleBannerRetry would return at once
    // and the request would be dropped. Rescheduling during the MREC leaves bannerRetryAttempt
    // alone, so the delay does not grow.
    bannerRetryPending_ = false;
    if (!isTypeBanner) {
      scheduleBannerRetry();
      return;
    }
    RequestBannerCollapsiveAd();
  });
}

// ---------------------------------------------------------------- swap and removal

void AdvertisementsBanners::changeToShowMrecHideBanner() {
  if (!common::Mrec_Max_On_Off) return;
  // The second network's view is not destroyed here; tickCappings does that on its next run, when
  // it sees this flag down.
  isTypeBanner = false;
  if (Vondra::AdManager* m = manager()) m->ShowMrec();
}

void AdvertisementsBanners::changeToShowBannerHideMrec() {
  if (!common::Mrec_Max_On_Off) return;
  // Has to be raised before the request, which is refused while the flag is down.
  isTypeBanner = true;
  if (adaptiveMode())
    RequestBannerAdaptive();
  else if (collapsibleMode())
    RequestBannerCollapsiveAd();
  else
    ShowBanner();
  if (Vondra::AdManager* m = manager()) m->DestroyMrec();
}

void AdvertisementsBanners::DestroyBannerAd() {
  // The mode switches decide which network loses its banner, so after a switch changes, this acts
  // on the new mode's banner and not on one left from the old mode.
  if (adaptiveMode() || collapsibleMode()) {
    DestroyBannerAdaptive();
  } else if (Vondra::AdManager* m = manager()) {
    m->DestroyBanner();
  }
}

void AdvertisementsBanners::hideBannerAd() { DestroyBannerAd(); }

// Drops the second network's view of either kind; without a view it leaves the flags alone.
// Resetting bannerView also makes the old handlers fail their current-view test. A waiting retry
// is not cancelled and still asks when its delay ends.
void AdvertisementsBanners::DestroyBannerAdaptive() {
  if (!bannerView) return;
  bannerView->destroy();
  bannerView.reset();
  bannerLoading_ = false;  // its answer will not come: the next ask carries the chain on
  // A destroyed view is not showing: the next ShowBanner asks for a new one.
  bannerShowing = false;
}

void AdvertisementsBanners::ShowMrec() {
  if (bannersRemoved()) return;
  if (Vondra::AdManager* m = manager()) m->ShowMrec();
}

void AdvertisementsBanners::DestroyMrec() {
  if (Vondra::AdManager* m = manager()) m->DestroyMrec();
}

void AdvertisementsBanners::hideMrec() { DestroyMrec(); }

// ---------------------------------------------------------------- clocks

void AdvertisementsBanners::lateUpdate() {
  const float dt = time().deltaTime;
  tickFirstBanner(dt);
  tickCappings(dt);
}

void AdvertisementsBanners::tickFirstBanner(float dt) {
  if (!start_countdown_banner_first) return;
  count_time_show_banner_fisrt += dt;
  if (count_time_show_banner_fisrt < static_cast<float>(common::banner_ad_capping_time_first)) return;
  gr::log::info(kLog, "start_countdown_banner_first === ");
  // Falls back to the engine's own store while `common` has none, so the mark is written either
  // way.
  gr::Prefs& prefs = common::prefs() ? *common::prefs() : engine().prefs();
  prefs.setString(common::IS_FIRST_WAIT_OPEN_BANNER, "ok");
  // Lowered so that this runs once per countdown. canShowBannerFirst goes up with it and opens the
  // placements' path in showCollapBannerWithOption.
  start_countdown_banner_first = false;
  canShowBannerFirst = true;
  if (common::config_banner_adaptive)
    showBannerAdaptive();
  else if (common::showCollapsibleBanner)
    RequestBannerCollapsiveAd();
  else
    ShowBanner();
}

void AdvertisementsBanners::tickCappings(float dt) {
  // With both CB switches off this clock stands still, so after an expansion canShowCollap stays
  // false until one of them is on. With a capping of 30, the flag returns once 30 s of frame time
  // have added up.
  if (start_countdown_collap && (common::banner_CB1_on_off || common::banner_CB2_on_off)) {
    count_collap += dt;
    if (count_collap >= static_cast<float>(common::capping_collapse_banner)) {
      count_collap = 0.0f;
      canShowCollap = true;
    }
  }
  if (start_countdown_adaptive) {
    count_adaptive += dt;
    if (count_adaptive >= static_cast<float>(common::Adaptive_Banner_Capping)) {
      count_adaptive = 0.0f;
      canShowAdaptive = true;
    }
  }
  // Runs each frame of the swap, so a view that was still loading when the MREC came is removed as
  // well.
  if (!isTypeBanner) DestroyBannerAdaptive();
  // It expands only while no panel is open: one that is expanded when a panel opens goes, and
  // the next placement asks again.
  if (bannerView && bannerView->isCollapsible() && bannerView->isExpanded() && panelOpen()) {
    // Adaptive banners and collapsed ones do not get here and stay up under an open panel.
    gr::log::info(kLog, "A panel opened over the expanded banner: the banner goes");
    DestroyBannerAdaptive();
  }
  Vondra::AdManager* m = manager();
  // Time counts only while the manager exists and its flag is down. Without a manager the
  // countdown stays armed and goes on from the same count later.
  if (start_countdown_app_open && m && !m->canShowAOA) {
    count_app_open += dt;
    if (count_app_open >= static_cast<float>(common::open_ad_capping_time)) {
      m->canShowAOA = true;
      start_countdown_app_open = false;
    }
  }
}

void AdvertisementsBanners::startCountAppOpen() {
  // A call during a running countdown starts the wait over. With a capping of 20 and a second call
  // at 15 s, the flag comes back 35 s after the first call.
  count_app_open = 0.0f;
  if (Vondra::AdManager* m = manager()) m->canShowAOA = false;
  start_countdown_app_open = true;
}
