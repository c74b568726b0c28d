#pragma once
// Vondra::FireBaseManager: the maker library's wrapper around the analytics, remote-configuration
// and push-messaging service (platform/analytics, platform/remote_config).
// - Init checks the service's dependencies, starts the one fetch of the run and reports done at
//   once, without waiting for the fetch. A failed fetch is not retried in the run.
// - Until the fetch succeeded (_isFetchDone), the gated event calls drop their event, and the
//   waiting ones (GetValueRemoteAsync, LogEventWithParameter) poll once a second of real time
//   for at most 360 polls, then log a time-out and give up. A run that will hear no remote
//   answer (the fetch ended without success, no remote service, dependencies unavailable) opens
//   the event gate with the shipped switches instead: its events are sent, not dropped.
// - A key absent from the fetched configuration is logged and its callback never runs, so the
//   caller's default stays.
// - Commits the analytics service's events at the end of every frame, so an event recorded in
//   a frame is durable when the frame ends.
// Ungated events ("ads_mode_x3_boxing", ...) go straight to the record's Services::send.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/automation/value.h"
#include "game/services/IChildLib.h"
#include "game/services/Singleton.h"
#include "game/services/VondraEnums.h"
#include "platform/remote_config/remote_value.h"

namespace gr::automation {
class Registry;
}
namespace platform {
enum class FetchOutcome;
}

namespace Vondra {

class FireBaseManager : public Singleton<FireBaseManager>, public IChildLib {
 public:
  using RemoteCallback = std::function<void(const platform::RemoteValue&)>;
  // An event's parameters in the order given; an entry with an empty key and a null value is
  // an absent entry and is skipped.
  using EventHash = std::vector<std::pair<std::string, gr::Value>>;

  static constexpr int kWaitStepMs = 1000;
  static constexpr int kWaitLimitMs = 360000;
  static constexpr const char* kKeySdkMaxLevelplay = "config_Sdk_max_levelplay";
  static constexpr const char* kNotificationPermission = "android.permission.POST_NOTIFICATIONS";

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define FIREBASEMANAGER_FIELDS(X)              \
  X(bool, _isFetchDone, false)                 \
  X(std::vector<std::string>, _keyConfigs, {}) \
  X(AD_TYPE, _adTypeLoaded, AD_TYPE::open)     \
  X(AD_TYPE, adTypeShow, AD_TYPE::resume)      \
  X(std::string, _adValue, {})                 \
  X(std::string, _adjsutLevelAchived, {})
  FIREBASEMANAGER_FIELDS(GR_DECLARE_FIELD)

  // Where the boolean reading of "config_Sdk_max_levelplay" goes: the mediation manager's
  // useMaxSdk switch (set by the mediation manager when it is created).
  static inline std::function<void(bool)> onUseMaxSdk;

  // -- start-up and remote configuration
  void Init(std::function<void()> onActionDone) override;
  void FetchFireBase();
  void GetValueRemoteAsync(const std::string& key, RemoteCallback waitOnDone);
  bool isFetchDOne() const { return _isFetchDone; }
  // Events may go out: the remote answer came, or none will come (the shipped switches hold).
  bool eventGateOpen() const { return _isFetchDone || noRemoteAnswer_; }

  // -- events (FireBaseManager_events.cpp)
  void LogFirebaseEvent(const std::string& event_name);
  void FireBaseLogEvent(const std::string& even, const std::string& item, const std::string& content);
  void LogFirebaseIAPSuccess(const std::string& event_name, const std::string& product_id, double price,
                             const std::string& isoCurrencyCode);
  void LogEventWithParameter(const std::string& event_name, EventHash hash);
  void LogEventWithOneParam(const std::string& eventName);
  void LogEventLevel(int level, LEVEL_STATE_EVENT state);
  void LogClickBtnEvent(const std::string& name, const std::string& screen, int level, const std::string& customParam);
  void LogClickRewardBtnEvent(const std::string& name, const std::string& screen, int level,
                              const std::string& customParam);
  void LogADEvent(AD_TYPE adType, AD_STATE adState, const std::string& adNetwork);
  void LogEventClickAds(AD_TYPE ad_type, const std::string& adNetwork);
  void LogADResumeEvent(AD_STATE adState, const std::string& adNetwork);
  void LogAdValueAdjust(double value);
  void LogAdValueAdjustLevel(double value);

  // Spaces become "_", then everything outside [0-9A-Za-z_+-] goes.
  static std::string Checker(const std::string& text);
  // "{name}_{screen}[_{level}][_{customParam}]", the id_click of the click events.
  static std::string clickText(const std::string& name, const std::string& screen, int level,
                               const std::string& customParam);

  // -- push messaging and permission callbacks (they only log)
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const std::string& from);
  void PermissionCallbacks_PermissionGranted(const std::string& permissionName);
  void PermissionCallbacks_PermissionDenied(const std::string& permissionName);
  void PermissionCallbacks_PermissionDeniedAndDontAskAgain(const std::string& permissionName);

  void onEnable() override;

  static void registerAutomation(gr::automation::Registry& registry);

 protected:
  void onAwake() override;

 private:
  void onFetchEnded(platform::FetchOutcome outcome);
  void listenToMessaging();
  gr::Routine waitRemoteValue(std::string key, RemoteCallback callback);
  gr::Routine waitAndLogEvent(std::string eventName, EventHash hash);
  gr::Routine commitEveryFrame();
  void sendLogged(const std::string& eventName, const EventHash& hash);
  bool noRemoteAnswer_ = false;
};

}  // namespace Vondra
