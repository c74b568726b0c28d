// AdManager: start-up, settings, retries, the no-ad popup and the event helpers.
#include "game/services/AdManager.h"
#include "engine/core/content_fields.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/automation/context.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/services/Advertisements.h"
#include "game/services/AttributionEvents.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MainThreadWorker.h"
#include "game/services/VondraLog.h"
#include "game/state/common.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/mediation_sdk.h"
#include "platform/services.h"

namespace Vondra {

using Ultility::common;

const char* toString(InterVideoState state) {
  switch (state) {
    case InterVideoState::None: return "None";
    case InterVideoState::Open: return "Open";
    case InterVideoState::Closed: return "Closed";
  }
  // Reached only by a value outside the enumerators. With no default case above, a compiler that
  // checks enum switches can point out a state added without a name.
  return "?";
}

const char* toString(RewardVideoState state) {
  switch (state) {
    case RewardVideoState::None: return "None";
    case RewardVideoState::Open: return "Open";
    case RewardVideoState::Watched: return "Watched";
  }
  return "?";
}

// ---------------------------------------------------------------- settings

void AdManager::deserialize(const nlohmann::json& data) {
  gr::ContentFields in(data);
  // Besides reading the field, this notes its name in overridden_, which is how applySettings()
  // later knows to leave the content's value alone. A value that is not a string is ignored and
  // leaves no note.
  auto text = [&](const char* name, std::string& out) {
    if (auto it = data.find(name); it != data.end() && it->is_string()) {
      out = it->get<std::string>();
      overridden_.push_back(name);
    }
  };
  text("_MaxSdkKey", _MaxSdkKey);
  text("_BannerAdUnitID", _BannerAdUnitID);
  text("_MrecAdUnitID", _MrecAdUnitID);
  text("_InterstitialAdUnitID", _InterstitialAdUnitID);
  text("_RewardedAdUnitID", _RewardedAdUnitID);
  if (auto it = data.find("_OpenAdUnitIDs"); it != data.end() && it->is_array()) {
    // The content's list replaces the current one instead of extending it, and entries that are
    // not strings are dropped. Even an empty array counts as an override.
    _OpenAdUnitIDs.clear();
    for (const auto& u : *it)
      if (u.is_string()) _OpenAdUnitIDs.push_back(u.get<std::string>());
    overridden_.push_back("_OpenAdUnitIDs");
  }
  if (auto it = data.find("_popUpNoAd"); it != data.end() && it->is_string()) popUpPath_ = it->get<std::string>();
  in.read("_isBannerAutoShow", _isBannerAutoShow);
  in.read("useMaxSdk", useMaxSdk);
  in.finish();
}

// Fills in only what the content did not set: if the scene gives _BannerAdUnitID, that one stays
// while the other units come from the settings. deserialize() must therefore have run first.
void AdManager::applySettings(const platform::AdSettings& settings) {
  auto set = [this](const char* name, std::string& field, const std::string& value) {
    if (std::find(overridden_.begin(), overridden_.end(), name) == overridden_.end()) field = value;
  };
  const platform::MediationSettings& m = settings.mediation;
  set("_MaxSdkKey", _MaxSdkKey, m.sdkKey);
  set("_BannerAdUnitID", _BannerAdUnitID, m.bannerUnit);
  set("_MrecAdUnitID", _MrecAdUnitID, m.mrecUnit);
  set("_InterstitialAdUnitID", _InterstitialAdUnitID, m.interstitialUnit);
  set("_RewardedAdUnitID", _RewardedAdUnitID, m.rewardedUnit);
  if (std::find(overridden_.begin(), overridden_.end(), "_OpenAdUnitIDs") == overridden_.end())
    _OpenAdUnitIDs = m.appOpenUnits;
}

void AdManager::onAwake() {
  platform::AdSettings settings;
  platform::loadAdSettings(platform::adSettingsFile(engine()), settings);
  applySettings(settings);
  // The hook is static and can fire at a time when this object is gone, so it looks up the
  // registered manager instead of capturing this; onDestroyed() clears it.
  FireBaseManager::onUseMaxSdk = [](bool use) {
    if (AdManager* self = registered()) self->useMaxSdk = use;
  };
  if (!popUpPath_.empty()) _popUpNoAd = bind(popUpPath_);
  // The popup is built from its content file only when no node was bound through _popUpNoAd.
  if (!_popUpNoAd) buildPopUpNoAd();
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void AdManager::onDestroyed() {
  FireBaseManager::onUseMaxSdk = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("AdManager");
}

void AdManager::start() {
  if (!isRegistered()) return;
  // Any text stored under the key counts as ads removed; what it says is not examined. The
  // engine's own store is asked only while none is attached to common.
  if (common::prefs() ? common::prefs()->getString(common::DataKey_RemoveAds, "").empty()
                      : engine().prefs().getString(common::DataKey_RemoveAds, "").empty())
    return;
  applyAdRemoval();
}

// _isOffReward is left as it is, so rewarded videos stay available after ads are removed.
// adsRemoved_ also makes onApplicationForeground() return early.
void AdManager::applyAdRemoval() {
  adsRemoved_ = true;
  _isOffBanner = _isOffMrec = _isOffInter = true;
  _isOffAdsOpen = _isOffAdsResume = true;
  if (Advertisements* policy = Advertisements::Instance()) {
    policy->is_offBanner = policy->is_offInter = policy->is_offMrec = true;
  }
  DestroyBanner();
  DestroyMrec();
}

// ---------------------------------------------------------------- start-up

platform::MediationSdk* AdManager::sdk() const { return platform::services(engine()).mediation(); }

void AdManager::Init(std::function<void()> onInitDone) {
  Log("[3rdLib]==========> Ad start Init! <==========");
  if (useMaxSdk) {
    // One retry counter per app-open unit, sized before the SDK starts so that its callbacks find
    // a slot for each unit.
    AdOpenRetryAttemp.assign(_OpenAdUnitIDs.size(), 0);
    if (platform::MediationSdk* s = sdk()) {
      s->setSdkKey(_MaxSdkKey);
      // SDK callbacks may arrive late, so each looks up the registered manager when it fires and
      // does nothing if there is none.
      s->initializeSdk([](const platform::SdkConfiguration&) {
        if (AdManager* self = registered()) self->onSdkInitialized();
      });
      s->setApplicationForegroundListener([] {
        if (AdManager* self = registered()) self->onApplicationForeground();
      });
    } else {
      LogError("[3rdLib]==> Failed to start the ad SDK: none is installed <==");
    }
  }
  // Runs as soon as the start has been requested, even with the SDK switched off or not installed.
  // Work that needs a ready SDK goes through waitSdkInitThen().
  if (onInitDone) onInitDone();
}

void AdManager::onSdkInitialized() {
  Log("[3rdLib]==> MAX SDK Initialized <==");
  // This flag ends the polling in waitSdkInitThen().
  _isSDKMaxInitDone = true;
  if (!_isOffInter) InitializeInterstitialAds();
  if (!_isOffReward) InitializeRewardedAds();
}

// The resume ad: capped (canShowAOA, re-armed by the policy after each one), and never over a
// full-screen ad the player came back to (a rewarded video or an interstitial left for a click).
void AdManager::onApplicationForeground() {
  if (_OpenAdUnitIDs.empty() || adsRemoved_) return;
  if (!canShowAOA) {
    Log("[3rdLib]==> Resume ad capped <==");
    return;
  }
  if (isShowingAd || isShowingInter) return;
  if (Advertisements* policy = Advertisements::Instance(); policy && policy->interstitialOnItsWay()) return;
  // Uses the last unit in the list, index 2 when there are three; the empty check above keeps the
  // index from becoming -1. The cap starts counting again only if the ad was really shown.
  ShowAdOpen(static_cast<int>(_OpenAdUnitIDs.size()) - 1, false, [](bool shown) {
    if (Advertisements* policy = Advertisements::Instance(); policy && shown) policy->startCountAppOpen();
  });
}

bool AdManager::CheckInternetConnection() const {
  const platform::MediationSdk* s = sdk();
  // With no SDK there is nothing to ask, so the connection is reported as present.
  return !s || s->networkReachable();
}

float AdManager::retryDelay(int attempts) {
  // Doubles with each attempt: 0 gives 1, 3 gives 8. The clamp stops the growth at
  // kMaxRetryExponent and treats a negative count as 0.
  return std::exp2(static_cast<float>(std::clamp(attempts, 0, kMaxRetryExponent)));
}

void AdManager::retryAfter(int attempts, std::function<void()> fn) { invoke(retryDelay(attempts), std::move(fn)); }

// Polls with no time limit until the flag is set, logging a warning on each round. The callback is
// taken by value because the routine outlives the caller's argument while it is suspended.
gr::Routine AdManager::waitSdkInitThen(std::function<void()> then) {
  while (!_isSDKMaxInitDone) {
    LogWarning("[3rdLib]==>Waiting Max SDK init done!<==");
    co_await gr::waitRealtime(kInitPollSeconds);
  }
  runOnMainThread(std::move(then));
}

void AdManager::runOnMainThread(std::function<void()> job) {
  if (MainThreadWorker::wkr)
    MainThreadWorker::wkr->AddJob(std::move(job));
  else
    engine().jobs().post(std::move(job));
}

const std::string& AdManager::openUnit(int ID) const {
  // Static, so the reference returned for an index out of range stays valid after the call.
  static const std::string kNone;
  if (ID < 0 || ID >= static_cast<int>(_OpenAdUnitIDs.size())) return kNone;
  return _OpenAdUnitIDs[static_cast<size_t>(ID)];
}

void AdManager::update() {
  if (!istartCappingMrec) return;
  countTimeMrec += time().deltaTime;
  if (countTimeMrec >= static_cast<float>(common::MREC_ad_interval)) {
    // Cleared before the new MREC is created, so one arming creates one ad. countTimeMrec is not
    // reset here; whoever sets the flag again must zero it to get a full interval.
    istartCappingMrec = false;
    NewCreateMrec();
  }
}

// ---------------------------------------------------------------- callbacks

void AdManager::invokeInter(InterVideoState state) {
  // The callback is taken out of the member before it runs, so one that shows another ad can
  // register its successor without having it wiped, and a repeated event finds nothing to call.
  // The explicit nullptr matters because a moved-from std::function has an unspecified state.
  InterCallback callback = std::move(_callbackInter);
  _callbackInter = nullptr;
  if (!callback) return;
  try {
    callback(state);
  } catch (const std::exception& e) {
    LogError(std::string("[3rdLib]==> Faild invoke callback inter, error: ") + e.what() + " <==");
  }
}

void AdManager::invokeReward(RewardVideoState state, std::int64_t showId) {
  RewardCallback callback = std::move(_callbackReward);
  _callbackReward = nullptr;
  if (!callback) return;
  // Set before the call so that the callback can read which show it is being told about. With no
  // callback waiting, the previous id stays.
  rewardShowId = showId;
  try {
    callback(state);
  } catch (const std::exception& e) {
    LogError(std::string("[3rdLib]==> Faild invoke callback reward, error: ") + e.what() + " <==");
  }
}

void AdManager::invokeAdOpen(bool shown, const char* errorText) {
  AdOpenCallback callback = std::move(_callbackOpenAD);
  _callbackOpenAD = nullptr;
  if (!callback) return;
  try {
    callback(shown);
  } catch (const std::exception& e) {
    LogError(std::string(errorText) + e.what() + " <==");
  }
}

void AdManager::invokeClick(ClickCallback& callback, const char* errorText) {
  // Works on the caller's member by reference, so a click callback fires once and must be assigned
  // again for the next ad.
  ClickCallback once = std::move(callback);
  callback = nullptr;
  if (!once) return;
  try {
    once();
  } catch (const std::exception& e) {
    LogError(std::string(errorText) + e.what() + " <==");
  }
}

// The Assign methods replace any earlier callback and return the manager, so they can be chained
// in front of a show call.
AdManager& AdManager::AssignClickCallBackBanner(ClickCallback callback) {
  _bannerClickCallback = std::move(callback);
  return *this;
}
AdManager& AdManager::AssignClickCallBackInter(ClickCallback callback) {
  _interClickCallback = std::move(callback);
  return *this;
}
AdManager& AdManager::AssignClickCallBackReward(ClickCallback callback) {
  _rewardClickCallback = std::move(callback);
  return *this;
}
AdManager& AdManager::AssignClickCallBackAdOpne(ClickCallback callback) {
  _adOpenClickCallback = std::move(callback);
  return *this;
}

// ---------------------------------------------------------------- events

void AdManager::logEvent(const std::string& name) {
  if (FireBaseManager* fb = FireBaseManager::registered()) fb->LogFirebaseEvent(name);
}

void AdManager::logEvent(const std::string& name, const std::string& key, const std::string& value) {
  if (FireBaseManager* fb = FireBaseManager::registered()) fb->FireBaseLogEvent(name, key, value);
}

void AdManager::logEventWithParameters(const std::string& name,
                                       std::vector<std::pair<std::string, std::string>> params) {
  FireBaseManager* fb = FireBaseManager::registered();
  if (!fb) return;
  FireBaseManager::EventHash hash;
  // params was taken by value, so its strings can be moved into the hash instead of copied.
  for (auto& [k, v] : params) hash.emplace_back(std::move(k), gr::Value(std::move(v)));
  fb->LogEventWithParameter(name, std::move(hash));
}

// Reached from the SDK's callbacks too: the registered manager's engine is the run's.
void AdManager::attribution(const char* name) {
  if (AdManager* self = registered()) AttributionEvents::sendEvent(self->engine(), name);
}

// ---------------------------------------------------------------- no-ad popup

void AdManager::buildPopUpNoAd() {
  const std::string path = engine().contentPath(kPopUpNoAdContent);
  std::ifstream in(path);
  // Parsing with exceptions off yields a discarded value for malformed text, and a file that
  // cannot be opened yields null. Neither is an object, so one check catches both and the message
  // tells them apart by the stream.
  nlohmann::json desc = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  if (!desc.is_object()) {
    LogError("[3rdLib]==> Failed to load '" + path + "': " + (in ? "malformed JSON" : "no such file") +
             "; there is no no-ad popup <==");
    return;
  }
  std::vector<std::string> errors;
  _popUpNoAd = node().scene().instantiate(desc, &node(), path, &errors);
  // Errors are logged even when a node was created, since a popup can be built with some of its
  // parts failing.
  for (const std::string& e : errors) LogError(e);
  if (!_popUpNoAd) return;
  // Starts hidden; ShowPopUpNoAd() reveals it and the OK button hides it again, so the same node
  // is reused.
  _popUpNoAd->setActive(false);
  if (gr::Node* ok = _popUpNoAd->find("Panel/BtnOk")) {
    if (auto* button = ok->getComponent<gr::Button>()) {
      button->onClick.addListener([] {
        if (AdManager* self = registered(); self && self->_popUpNoAd) self->_popUpNoAd->setActive(false);
      });
    }
  }
}

void AdManager::ShowPopUpNoAd() {
  if (_popUpNoAd) _popUpNoAd->setActive(true);
}

bool AdManager::popUpNoAdShown() const { return _popUpNoAd && _popUpNoAd->activeSelf(); }

}  // namespace Vondra
