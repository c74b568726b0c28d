// AdManager: the mediation banner and the MREC.
#include "game/services/AdManager.h"
#include "game/services/AdvertisementsBanners.h"
#include "game/services/FireBaseManager.h"
#include "game/services/VondraLog.h"
#include "game/state/common.h"
#include "platform/ads/mediation_sdk.h"

namespace Vondra {

using platform::AdFormat;
using Ultility::common;

namespace {
// An empty string counts as blank too: the search finds no character to stop at and returns npos,
// just as it does for " \t".
bool isBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }
}  // namespace

// ---------------------------------------------------------------- set-up

void AdManager::InitializeBannerAds() {
  // The callback captures nothing and looks the manager up when it runs. If the manager has gone
  // while the SDK was starting, set-up is skipped instead of running on a dead object.
  startRoutine(waitSdkInitThen([] {
    if (AdManager* self = registered()) self->setUpBanner();
  }));
}

void AdManager::InitializeMrecAds() {
  startRoutine(waitSdkInitThen([] {
    if (AdManager* self = registered()) self->setUpMrec();
  }));
}

void AdManager::setUpBanner() {
  platform::MediationSdk* s = sdk();
  // Every early return before the first success leaves _isBannerInitDone false, and
  // showBannerWhenReady waits on that flag. After a success the flag turns repeat calls away, so
  // the view is created and its listener installed once.
  if (_isOffBanner || isBlank(_BannerAdUnitID) || !s || _isBannerInitDone) return;
  Log("[3rdLib]==> Init banner <==");
  if (FireBaseManager* fb = FireBaseManager::registered()) fb->LogADEvent(AD_TYPE::banner, AD_STATE::load, "");
  // The listener goes in before the view exists, so a load result that comes straight after
  // createView already has a handler.
  registerBannerEvents();
  s->createView(AdFormat::Banner, _BannerAdUnitID, _bannerPosition);
  s->setViewExtraParameter(AdFormat::Banner, _BannerAdUnitID, "adaptive_banner", "false");
  s->setViewBackgroundColor(AdFormat::Banner, _BannerAdUnitID, "#00000000");
  // This shows the view without setting _isBannerCurrentlyAllow, the flag the load handler tests
  // before it shows the banner again.
  if (_isBannerAutoShow) s->showView(AdFormat::Banner, _BannerAdUnitID);
  // Set last, because it releases a waiting showBannerWhenReady and lets DestroyBanner call
  // hideView; both need the view to exist.
  _isBannerInitDone = true;
}

void AdManager::setUpMrec() {
  platform::MediationSdk* s = sdk();
  if (_isOffMrec || isBlank(_MrecAdUnitID) || !s || _isMrecInitDone) return;
  Log("[3rdLib]==> Init banner <==");
  if (FireBaseManager* fb = FireBaseManager::registered()) fb->LogADEvent(AD_TYPE::mrec, AD_STATE::load, "");
  // Same order as for the banner: listener, then view, then the flag that showMrecWhenReady,
  // DestroyMrec and NewCreateMrec test.
  registerMrecEvents();
  createMrecView();
  _isMrecInitDone = true;
}

// Shared by the first set-up and NewCreateMrec, so a rebuilt view gets the same position and
// parameter. It neither shows the view nor touches the flags.
void AdManager::createMrecView() {
  platform::MediationSdk* s = sdk();
  if (!s) return;
  s->createView(AdFormat::MRec, _MrecAdUnitID, platform::BannerPosition::BottomCenter);
  s->setViewExtraParameter(AdFormat::MRec, _MrecAdUnitID, "adaptive_mrec", "false");
}

// ---------------------------------------------------------------- show and destroy

void AdManager::ShowBanner() {
  // While one request is still waiting for set-up, further calls are dropped: three calls before
  // the view exists end in one show and one "ad_banner_show" event.
  if (_isOffBanner || !useMaxSdk || bannerShowWaiting_) return;
  startRoutine(showBannerWhenReady());
}

gr::Routine AdManager::showBannerWhenReady() {
  bannerShowWaiting_ = true;
  while (!_isBannerInitDone) co_await gr::waitRealtime(kInitPollSeconds);
  bannerShowWaiting_ = false;
  // The switch is tested a second time because the wait can be long, and ads may have been turned
  // off since ShowBanner tested it.
  if (_isOffBanner) co_return;
  logEvent("ad_banner_show");
  Log("[3rdLib]==> show banner <==");
  // From here on each finished load shows the banner again, until DestroyBanner clears the flag.
  _isBannerCurrentlyAllow = true;
  if (platform::MediationSdk* s = sdk()) s->showView(AdFormat::Banner, _BannerAdUnitID);
}

void AdManager::ShowMrec() {
  // The banner switch governs the MREC here too: ads removed means neither.
  if (_isOffBanner || !useMaxSdk || mrecShowWaiting_) return;
  startRoutine(showMrecWhenReady());
}

// Follows the same steps as showBannerWhenReady: poll until the view exists, test the switch
// again, allow, show. It then starts the MREC timer and takes the banner away.
gr::Routine AdManager::showMrecWhenReady() {
  mrecShowWaiting_ = true;
  while (!_isMrecInitDone) co_await gr::waitRealtime(kInitPollSeconds);
  mrecShowWaiting_ = false;
  if (_isOffBanner) co_return;
  Log("[3rdLib]==> show mrec <==");
  _isMrecCurrentlyAllow = true;
  if (platform::MediationSdk* s = sdk()) s->showView(AdFormat::MRec, _MrecAdUnitID);
  // A positive interval restarts the MREC timer from zero at each show. With 0 or less, neither
  // the count nor the running flag is touched, so a timer already running goes on.
  if (common::MREC_ad_interval > 0) {
    countTimeMrec = 0.0f;
    istartCappingMrec = true;
  }
  // The MREC takes the banner's place.
  if (common::config_banner_adaptive) {
    // config_banner_adaptive decides which banner gives way: the one held by AdvertisementsBanners
    // when it is set, this manager's own when it is not.
    if (AdvertisementsBanners* banners = AdvertisementsBanners::Instance()) banners->DestroyBannerAdaptive();
  } else {
    // Hiding alone would not be enough: DestroyBanner also clears _isBannerCurrentlyAllow, so a
    // banner load that finishes later does not bring the banner back beside the MREC.
    DestroyBanner();
  }
}

// Only hides the view, so a later ShowBanner can show it again without a new set-up. The unit, the
// listener and _isBannerInitDone all stay as they are.
void AdManager::DestroyBanner() {
  if (!useMaxSdk) return;
  Log("[3rdLib]==> destroy banner <==");
  _isBannerCurrentlyAllow = false;
  // Before set-up there is no view to hide, so only the permission flag changes.
  if (platform::MediationSdk* s = sdk(); s && _isBannerInitDone) s->hideView(AdFormat::Banner, _BannerAdUnitID);
}

// Hides the MREC and withdraws the permission its load handler tests. The view is kept;
// NewCreateMrec is the method that replaces it.
void AdManager::DestroyMrec() {
  if (!useMaxSdk) return;
  Log("[3rdLib]==> destroy mrec <==");
  _isMrecCurrentlyAllow = false;
  if (platform::MediationSdk* s = sdk(); s && _isMrecInitDone) s->hideView(AdFormat::MRec, _MrecAdUnitID);
}

void AdManager::NewCreateMrec() {
  LogError("NewCreateMrec");
  platform::MediationSdk* s = sdk();
  if (!s || !_isMrecInitDone) return;
  // Refreshing stops before the view is destroyed, so the SDK is not left refreshing a view that
  // is going away. The new view is not shown here: the load handler does that if
  // _isMrecCurrentlyAllow still holds.
  s->stopViewAutoRefresh(AdFormat::MRec, _MrecAdUnitID);
  s->destroyView(AdFormat::MRec, _MrecAdUnitID);
  createMrecView();
}

// ---------------------------------------------------------------- reports

void AdManager::registerBannerEvents() {
  platform::MediationSdk* s = sdk();
  if (!s) return;
  platform::AdListener l;
  // The handlers capture nothing and start from registered(), because the SDK keeps the listener
  // and may report after the manager has gone.
  l.onLoaded = [](const std::string& unit, const platform::AdInfo&) {
    AdManager* self = registered();
    if (!self) return;
    platform::MediationSdk* sdk = self->sdk();
    if (self->_isBannerCurrentlyAllow && sdk) sdk->showView(AdFormat::Banner, unit);
    LogDebug("[3rdLib]==> Banner ad loaded " + unit + " <==");
    // Turns on again what the failure handler turned off, so normal refreshing resumes once a load
    // has succeeded.
    if (sdk) sdk->startViewAutoRefresh(AdFormat::Banner, unit);
    self->logEvent("ad_banner_load");
    self->bannerRetryAttempt = 0;
  };
  l.onLoadFailed = [](const std::string& unit, const platform::AdError& error) {
    AdManager* self = registered();
    if (!self) return;
    LogError("[3rdLib]==>Banner ad failed to load with error code: " + std::to_string(error.code) + " <==");
    self->logEvent("ad_banner_fail", "errormsg", error.message);
    // Raised before the delay is asked for, so the first failure after a good load passes 1, the
    // second 2. A success sets it back to 0.
    ++self->bannerRetryAttempt;
    if (platform::MediationSdk* sdk = self->sdk()) sdk->stopViewAutoRefresh(AdFormat::Banner, unit);
    // One retry waits at a time. Three failures during one wait raise the count to 3 but lead to a
    // single load; a failure of that load then passes 4.
    if (self->bannerRetryPending_) return;
    self->bannerRetryPending_ = true;
    self->retryAfter(self->bannerRetryAttempt, [self, unit] {
      // Cleared before loadView, so that if this load fails too, its handler can schedule the next
      // retry.
      self->bannerRetryPending_ = false;
      if (platform::MediationSdk* sdk = self->sdk()) {
        sdk->stopViewAutoRefresh(AdFormat::Banner, unit);
        sdk->loadView(AdFormat::Banner, unit);
      }
    });
  };
  l.onClicked = [](const std::string&, const platform::AdInfo&) {
    AdManager* self = registered();
    if (!self) return;
    Log("[3rdLib]==> Banner ad clicked <==");
    self->logEvent("ad_banner_click");
    invokeClick(self->_bannerClickCallback, "[3rdLib]==> invoke banner click callback error: ");
  };
  l.onRevenuePaid = [](const std::string& unit, const platform::AdInfo& info) {
    AdManager* self = registered();
    if (!self) return;
    self->OnAdRevenuePaidEvent(unit, info);
    Log("[3rdLib]==> Banner ad revenue paid <==");
    SendAdQualityRevenue(self->engine(), "banner", info.networkName, info.revenue, kCurrency);
  };
  s->setListener(AdFormat::Banner, std::move(l));
}

void AdManager::registerMrecEvents() {
  platform::MediationSdk* s = sdk();
  if (!s) return;
  platform::AdListener l;
  l.onLoaded = [](const std::string& unit, const platform::AdInfo& info) {
    AdManager* self = registered();
    if (!self) return;
    platform::MediationSdk* sdk = self->sdk();
    // A load that finishes after DestroyMrec finds the flag false and leaves the view hidden,
    // unless the game has not opened yet, which is tested at the end of this handler.
    if (self->_isMrecCurrentlyAllow && sdk) sdk->showView(AdFormat::MRec, unit);
    LogDebug("[3rdLib]==> Mrec ad loaded " + unit + " <==");
    if (sdk) sdk->startViewAutoRefresh(AdFormat::MRec, unit);
    if (FireBaseManager* fb = FireBaseManager::registered())
      fb->LogADEvent(AD_TYPE::mrec, AD_STATE::load_done, info.networkName);
    self->mrecRetryAttempt = 0;
    // The loading screen shows the MREC until the game opens.
    if (!common::is_open_game && sdk) sdk->showView(AdFormat::MRec, unit);
  };
  l.onLoadFailed = [](const std::string& unit, const platform::AdError& error) {
    AdManager* self = registered();
    if (!self) return;
    LogError("[3rdLib]==>Mrec ad failed to load with error code: " + std::to_string(error.code) + " <==");
    if (FireBaseManager* fb = FireBaseManager::registered()) fb->LogADEvent(AD_TYPE::mrec, AD_STATE::load_fail, "");
    ++self->mrecRetryAttempt;
    // While the SDK's own refreshing is stopped, the next attempt comes from the delayed retry
    // below.
    if (platform::MediationSdk* sdk = self->sdk()) sdk->stopViewAutoRefresh(AdFormat::MRec, unit);
    // As with the banner, failures during a pending retry are counted but start no second one.
    if (self->mrecRetryPending_) return;
    self->mrecRetryPending_ = true;
    self->retryAfter(self->mrecRetryAttempt, [self, unit] {
      self->mrecRetryPending_ = false;
      if (platform::MediationSdk* sdk = self->sdk()) sdk->loadView(AdFormat::MRec, unit);
    });
  };
  l.onClicked = [](const std::string&, const platform::AdInfo& info) {
    AdManager* self = registered();
    if (!self) return;
    Log("[3rdLib]==> Mrec ad clicked <==");
    if (FireBaseManager* fb = FireBaseManager::registered()) fb->LogEventClickAds(AD_TYPE::mrec, info.networkName);
    invokeClick(self->_mRecClickCallback, "[3rdLib]==> invoke Mrec click callback error: ");
  };
  l.onRevenuePaid = [](const std::string& unit, const platform::AdInfo& info) {
    AdManager* self = registered();
    if (!self) return;
    self->OnAdRevenuePaidEvent(unit, info);
    Log("[3rdLib]==> Banner ad revenue paid <==");
    SendAdQualityRevenue(self->engine(), "banner", info.networkName, info.revenue, kCurrency);
  };
  s->setListener(AdFormat::MRec, std::move(l));
}

}  // namespace Vondra
