// AdManager: app-open and resume ads.
#include <algorithm>

#include "game/services/AdManager.h"
#include "game/services/Advertisements.h"
#include "game/services/AttributionEvents.h"
#include "game/services/FireBaseManager.h"
#include "game/services/VondraLog.h"
#include "game/state/common.h"
#include "platform/ads/mediation_sdk.h"

namespace Vondra {

using platform::AdFormat;
using Ultility::common;

namespace {

// Keeps app-open ads loaded, shows them at start or on return to the game, and turns the SDK's
// reports into callbacks, events and reloads. InitAdOpen installs the listener and requests the
// first loads. ShowAdOpen either answers its caller at once or parks the callback in
// _callbackOpenAD, where a later hidden or display-failed report picks it up through invokeAdOpen.
// AdOpenRetryAttemp runs parallel to _OpenAdUnitIDs, so one index serves both the unit and its
// count of failures. common::AOA_max_on_off chooses the mediation route and wins over
// common::AOA_Admob_on_off, which hands the show to Advertisements.
constexpr const char* kAdOpenCallbackError = "[3rdLib]==>Callback ad open error: ";

void setAdTypeShow(AD_TYPE type) {
  if (FireBaseManager* fb = FireBaseManager::registered()) fb->adTypeShow = type;
}

}  // namespace

void AdManager::InitAdOpen() {
  Log("[3rdLib]==> Ad open/resume init! <==");
  // Resizing keeps the counts already there and gives new units 0; with equal sizes nothing
  // changes, so a second call does not reset a running back-off.
  if (AdOpenRetryAttemp.size() != _OpenAdUnitIDs.size()) AdOpenRetryAttemp.resize(_OpenAdUnitIDs.size(), 0);
  // The listener goes in before the first load, so that load's report finds it.
  registerAdOpenEvents();
  // The first unit serves the start, the last the return to the game: both must be loaded.
  if (!_OpenAdUnitIDs.empty()) LoadAdOpen(0);
  // With three units this loads index 2 and leaves index 1 alone; with one unit the last is also
  // the first, so it is not requested twice.
  if (_OpenAdUnitIDs.size() > 1) LoadAdOpen(static_cast<int>(_OpenAdUnitIDs.size()) - 1);
}

void AdManager::LoadAdOpen(int ID) {
  const std::string& unit = openUnit(ID);
  LogDebug("[3rdLib]==> Start load ad open/resume! ID:" + unit + " <==");
  if (FireBaseManager* fb = FireBaseManager::registered()) fb->LogADResumeEvent(AD_STATE::load, "");
  platform::MediationSdk* s = sdk();
  // openUnit gives an empty id for an index out of range, which ends here without a load. A unit
  // that is already ready is not requested again, so a late retry costs nothing.
  if (s && !unit.empty() && !AdsOpenIsLoaded(ID)) s->load(AdFormat::AppOpen, unit);
}

bool AdManager::AdsOpenIsLoaded(int ID) const {
  const platform::MediationSdk* s = sdk();
  const std::string& unit = openUnit(ID);
  return s && !unit.empty() && s->isReady(AdFormat::AppOpen, unit);
}

void AdManager::ShowAdOpen(AdOpenCallback callback) {
  // Without this check an empty list would ask for index -1.
  if (_OpenAdUnitIDs.empty()) return;
  ShowAdOpen(static_cast<int>(_OpenAdUnitIDs.size()) - 1, false, std::move(callback));
}

void AdManager::ShowAdOpen(int ID, bool isAdOpen, AdOpenCallback callback) {
  // Bought "no ads" covers the second network's app-open ad too.
  if (adsRemoved_) return;
  if (common::AOA_max_on_off) {
    // Start and resume ads have separate switches; isAdOpen picks the one that counts for this
    // show.
    if (isAdOpen ? _isOffAdsOpen : _isOffAdsResume) return;
    if (isShowingAd) {
      setAdTypeShow(AD_TYPE::resume);
      return;
    }
    // AdsOpenIsLoaded is true only with an SDK and a valid unit, which is why the show further
    // down uses sdk() without a null check.
    if (!CheckInternetConnection() || !AdsOpenIsLoaded(ID)) {
      setAdTypeShow(AD_TYPE::resume);
      if (callback) {
        try {
          // The callback has not been stored yet, so it is called directly, and its exceptions are
          // caught here instead of reaching the caller of ShowAdOpen.
          callback(false);
        } catch (const std::exception& e) {
          LogError(std::string("[3rdLib]==> Faild invoke callback adopen/resume, error: ") + e.what() + " <==");
        }
      }
      return;
    }
    setAdTypeShow(isAdOpen ? AD_TYPE::open : AD_TYPE::resume);
    // Stored before the show call, so a report that comes straight back already finds it.
    _callbackOpenAD = std::move(callback);
    sdk()->show(AdFormat::AppOpen, openUnit(ID));
    return;
  }
  if (common::AOA_Admob_on_off) {
    _callbackOpenAD = std::move(callback);
    if (Advertisements* policy = Advertisements::Instance()) policy->ShowAppOpenAd();
  }
}

void AdManager::registerAdOpenEvents() {
  platform::MediationSdk* s = sdk();
  // Without an SDK the flag stays false, so a later call can still register; once set, repeated
  // InitAdOpen calls add no second listener.
  if (!s || appOpenEventsRegistered_) return;
  appOpenEventsRegistered_ = true;
  // Reports name the unit; the retry count and the reload are per unit.
  auto indexOf = [](AdManager& self, const std::string& unit) {
    // Gives -1 for a unit that is not in the list; an id listed twice resolves to its first index.
    auto it = std::find(self._OpenAdUnitIDs.begin(), self._OpenAdUnitIDs.end(), unit);
    return it == self._OpenAdUnitIDs.end() ? -1 : static_cast<int>(it - self._OpenAdUnitIDs.begin());
  };
  // Shared by failed loads and failed shows, so both feed the same back-off of the unit.
  auto countFailure = [indexOf](AdManager& self, const std::string& unit) {
    const int i = indexOf(self, unit);
    if (i < 0) return;
    // The list of units may have grown since InitAdOpen sized the counts.
    if (self.AdOpenRetryAttemp.size() <= static_cast<size_t>(i)) self.AdOpenRetryAttemp.resize(i + 1, 0);
    const int attempts = ++self.AdOpenRetryAttemp[static_cast<size_t>(i)];
    self.retryAfter(attempts, [&self, i] { self.LoadAdOpen(i); });
  };
  platform::AdListener l;
  l.onLoaded = [indexOf](const std::string& unit, const platform::AdInfo&) {
    // Looked up on each report instead of captured, because the SDK may hold the listener longer
    // than this object exists; with no manager the report is dropped.
    AdManager* self = registered();
    if (!self) return;
    Log("[3rdLib]==>Load ad open/resume success! <==");
    self->logEvent("ad_open_load");
    const int i = indexOf(*self, unit);
    // One success ends the back-off: after three failures (waits of 2, 4 and 8 seconds) and a
    // load, the next failure waits 2 seconds again.
    if (i >= 0 && static_cast<size_t>(i) < self->AdOpenRetryAttemp.size()) self->AdOpenRetryAttemp[i] = 0;
  };
  l.onLoadFailed = [countFailure](const std::string& unit, const platform::AdError& error) {
    AdManager* self = registered();
    if (!self) return;
    LogError("[3rdLib]==> Load ad open/resume failed, code: " + std::to_string(error.code) + " <==");
    self->logEvent("ad_open_fail", "errormsg", error.message);
    self->isShowingAd = false;
    countFailure(*self, unit);
  };
  l.onDisplayed = [](const std::string&, const platform::AdInfo&) {
    AdManager* self = registered();
    if (!self) return;
    Log("[3rdLib]==> Show ad open/resume success! <==");
    self->logEvent("ad_open_show");
    attribution(AttributionEvents::af_rewarded_ad_displayed);
    self->isShowingAd = true;
  };
  l.onDisplayFailed = [countFailure](const std::string& unit, const platform::AdError& error, const platform::AdInfo&) {
    AdManager* self = registered();
    if (!self) return;
    LogError("[3rdLib]==> Show ad open/resume failed, code: " + std::to_string(error.code) + " <==");
    self->invokeAdOpen(false, kAdOpenCallbackError);
    self->logEvent("ad_open_show_fail", "errormsg", error.message);
    self->isShowingAd = false;
    countFailure(*self, unit);
  };
  l.onClicked = [](const std::string&, const platform::AdInfo&) {
    AdManager* self = registered();
    if (!self) return;
    Log("[3rdLib]==>Click open/resume success! <==");
    self->logEvent("ad_open_click");
    invokeClick(self->_adOpenClickCallback, "[3rdLib]==> Faild invoke click adopen callback, error: ");
  };
  l.onHidden = [indexOf](const std::string& unit, const platform::AdInfo&) {
    AdManager* self = registered();
    if (!self) return;
    Log("[3rdLib]==> Ad open/resume close! <==");
    self->invokeAdOpen(true, kAdOpenCallbackError);
    self->isShowingAd = false;
    // An ad can be shown once per load, so the closed unit is requested again at once, without the
    // retry delay.
    if (const int i = indexOf(*self, unit); i >= 0) self->LoadAdOpen(i);
  };
  l.onRevenuePaid = [](const std::string& unit, const platform::AdInfo& info) {
    AdManager* self = registered();
    if (!self) return;
    self->OnAdRevenuePaidEvent(unit, info);
    Log("[3rdLib]==> Ad open/resume paid event! <==");
    // App-open ads have no type of their own among those SendAdQualityRevenue takes, hence "none".
    SendAdQualityRevenue(self->engine(), "none", info.networkName, info.revenue, kCurrency);
  };
  s->setListener(AdFormat::AppOpen, std::move(l));
}

}  // namespace Vondra
