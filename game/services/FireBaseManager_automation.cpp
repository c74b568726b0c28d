// FireBaseManager as the automation protocol names it.
#include "engine/automation/registry.h"
#include "game/services/FireBaseManager.h"
#include "platform/remote_config/remote_config_service.h"
#include "platform/services.h"

namespace Vondra {

// The registry gets a lookup for the registered instance, not a pointer to one, so registering
// does not need the manager to exist yet. The methods below run the manager's own code, so a call
// made through the protocol passes the same event gate as one made by the game.
void FireBaseManager::registerAutomation(gr::automation::Registry& registry) {
  using F = FireBaseManager;
  auto c = registry.controller("FireBaseManager", [] { return F::registered(); });
  // Only the listed fields are exposed. noRemoteAnswer_ is not among them, so events can be going
  // out while _isFetchDone still reads false here.
  GR_REGISTER_FIELDS(c, FIREBASEMANAGER_FIELDS);
  c.method("isFetchDOne", &F::isFetchDOne);
  c.method("FetchFireBase", &F::FetchFireBase);
  // The value a GetValueRemoteAsync callback would get now ("" when the key is absent).
  c.method("GetValueRemote", [](F& f, std::string key) {
    auto* remote = platform::services(f.engine()).remoteConfig();
    // The key list decides, not the service: a key missing from _keyConfigs reads as "" even when
    // the service could answer for it. Nothing waits here, so a call before the list is filled
    // returns "" at once.
    const bool has = std::find(f._keyConfigs.begin(), f._keyConfigs.end(), key) != f._keyConfigs.end();
    return has && remote ? remote->value(key).stringValue() : std::string();
  });
  c.method("LogFirebaseEvent", &F::LogFirebaseEvent);
  c.method("FireBaseLogEvent", &F::FireBaseLogEvent);
  c.method("LogFirebaseIAPSuccess", &F::LogFirebaseIAPSuccess);
  // Pairs as a flat list: ["key1", "value1", "key2", "value2"].
  c.method("LogEventWithParameter", [](F& f, std::string name, std::vector<std::string> flat) {
    EventHash hash;
    // The i + 1 bound drops a trailing key without a value: five strings give two pairs. An empty
    // list, or a single string, gives an empty hash, and sendLogged then sends no event at all.
    for (size_t i = 0; i + 1 < flat.size(); i += 2) hash.emplace_back(flat[i], flat[i + 1]);
    f.LogEventWithParameter(name, std::move(hash));
  });
  c.method("LogEventWithOneParam", &F::LogEventWithOneParam);
  c.method("LogEventLevel", &F::LogEventLevel);
  c.method("LogClickBtnEvent", &F::LogClickBtnEvent);
  c.method("LogClickRewardBtnEvent", &F::LogClickRewardBtnEvent);
  c.method("LogADEvent", &F::LogADEvent);
  c.method("LogEventClickAds", &F::LogEventClickAds);
  c.method("LogADResumeEvent", &F::LogADResumeEvent);
  c.method("LogAdValueAdjust", &F::LogAdValueAdjust);
  c.method("LogAdValueAdjustLevel", &F::LogAdValueAdjustLevel);
  c.method("OnTokenReceived", &F::OnTokenReceived);
  c.method("OnMessageReceived", &F::OnMessageReceived);
  c.method("PermissionCallbacks_PermissionGranted", &F::PermissionCallbacks_PermissionGranted);
  c.method("PermissionCallbacks_PermissionDenied", &F::PermissionCallbacks_PermissionDenied);
  c.method("PermissionCallbacks_PermissionDeniedAndDontAskAgain",
           &F::PermissionCallbacks_PermissionDeniedAndDontAskAgain);
}

}  // namespace Vondra
