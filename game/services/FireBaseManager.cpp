/*
 * Brings up analytics, messaging and remote configuration, and serves remote values to callers.
 * Init checks the analytics dependencies; when they are available it subscribes to messages and
 * starts the fetch, whose answer lands in onFetchEnded. A successful fetch sets _isFetchDone and
 * fills _keyConfigs, which the routines started by GetValueRemoteAsync wait for and search.
 * Service callbacks look the object up through registered() instead of holding this, and
 * noRemoteAnswer_ is raised when start-up fails or the fetch has ended.
 */
#include "game/services/FireBaseManager.h"

#include <algorithm>
#include <exception>

#include "engine/automation/context.h"
#include "game/services/VondraLog.h"
#include "platform/analytics/analytics_service.h"
#include "platform/analytics/messaging_service.h"
#include "platform/remote_config/remote_config_service.h"
#include "platform/services.h"

namespace Vondra {

void FireBaseManager::onAwake() {
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void FireBaseManager::onEnable() {
  // Only the registered instance runs the loop, so an unregistered copy adds no commits of its
  // own.
  if (isRegistered()) startRoutine(commitEveryFrame());
}

gr::Routine FireBaseManager::commitEveryFrame() {
  while (true) {
    // Waiting for the end of the frame lets one commit follow the events logged during it. The
    // service is looked up each time, so a frame without one is simply skipped.
    co_await gr::endOfFrame();
    if (auto* analytics = platform::services(engine()).analytics()) analytics->commit();
  }
}

// ---------------------------------------------------------------- start-up

void FireBaseManager::Init(std::function<void()> onActionDone) {
  platform::AnalyticsService* analytics = platform::services(engine()).analytics();
  const std::string service = analytics ? analytics->serviceName() : std::string("Firebase");
  Log("[3rdLib]==========> " + service + " start Init! <==========");
  // Wraps the caller's callback so that an empty one is harmless. The path without a service and
  // both answers of the dependency check end in done; on success it does not wait for the fetch,
  // so remote values may still be absent then.
  auto done = [onActionDone = std::move(onActionDone)] {
    if (onActionDone) onActionDone();
  };
  if (!analytics) {
    LogError("[3rdLib]==> Could not resolve all " + service + " dependencies: no analytics service installed <==");
    noRemoteAnswer_ = true;
    done();
    return;
  }
  analytics->checkDependencies([service, done](platform::DependencyStatus status) {
    if (status != platform::DependencyStatus::Available) {
      LogError("[3rdLib]==> Could not resolve all " + service + " dependencies: " + platform::toString(status) +
               " <==");
      if (FireBaseManager* self = registered()) self->noRemoteAnswer_ = true;
      done();
      return;
    }
    if (FireBaseManager* self = registered()) {
      self->listenToMessaging();
      self->FetchFireBase();
    }
    // Outside the check above, so the caller gets its answer even if this object is gone.
    done();
  });
}

void FireBaseManager::listenToMessaging() {
  platform::MessagingService* messaging = platform::services(engine()).messaging();
  // Messaging is optional: without it the fetch still follows in Init.
  if (!messaging) return;
  // Answers come later; this object may be gone by then.
  messaging->subscribe({[](const std::string& token) {
                          if (FireBaseManager* self = registered()) self->OnTokenReceived(token);
                        },
                        [](const std::string& from) {
                          if (FireBaseManager* self = registered()) self->OnMessageReceived(from);
                        }});
  messaging->requestPermission(kNotificationPermission,
                               [](platform::PermissionAnswer answer, const std::string& permission) {
                                 FireBaseManager* self = registered();
                                 if (!self) return;
                                 switch (answer) {
                                   case platform::PermissionAnswer::Granted:
                                     self->PermissionCallbacks_PermissionGranted(permission);
                                     break;
                                   case platform::PermissionAnswer::Denied:
                                     self->PermissionCallbacks_PermissionDenied(permission);
                                     break;
                                   case platform::PermissionAnswer::DeniedAndDontAskAgain:
                                     self->PermissionCallbacks_PermissionDeniedAndDontAskAgain(permission);
                                     break;
                                 }
                               });
}

// ---------------------------------------------------------------- remote configuration

void FireBaseManager::FetchFireBase() {
  Log("Fetching data...");
  platform::RemoteConfigService* remote = platform::services(engine()).remoteConfig();
  if (!remote) {
    LogError("[3rdLib]==> Fetch encountered an error <==");
    LogError("[3rdLib]==> Fetch failed for unknown reason <==");
    // No fetch was started, so the flag goes up now; value routines still wait out their own time
    // limit.
    noRemoteAnswer_ = true;
    return;
  }
  // The service answers on the main thread; this object may be gone by then.
  remote->fetch(0.0, [](platform::FetchOutcome outcome) {
    if (FireBaseManager* self = registered()) self->onFetchEnded(outcome);
  });
}

// The outcome is only logged; what happens next depends on the status in the service's info. After
// a Canceled outcome, for instance, a status of Success would still activate the values.
void FireBaseManager::onFetchEnded(platform::FetchOutcome outcome) {
  switch (outcome) {
    case platform::FetchOutcome::Canceled: Log("[3rdLib]==> Fetch canceled. <=="); break;
    case platform::FetchOutcome::Faulted: Log("[3rdLib]==> Fetch encountered an error <=="); break;
    case platform::FetchOutcome::Completed: Log("[3rdLib]==> Fetch completed successfully! <=="); break;
  }
  platform::RemoteConfigService* remote = platform::services(engine()).remoteConfig();
  // Not retried in this run: from here on the shipped switches are the run's, unless it succeeded.
  noRemoteAnswer_ = true;
  if (!remote) return;
  const platform::FetchInfo info = remote->info();
  switch (info.status) {
    case platform::LastFetchStatus::Success:
      // The order matters: activation precedes reading the keys, and the flag and key list are set
      // before GetValueRemoteAsync, whose routine then passes its wait at once. noRemoteAnswer_ is
      // not cleared here, so success is told by _isFetchDone.
      remote->activate();
      _isFetchDone = true;
      _keyConfigs = remote->keys();
      Log("[3rdLib]==> Remote data loaded and ready (last fetch time " + info.fetchTime + ").<==");
      GetValueRemoteAsync(kKeySdkMaxLevelplay, [](const platform::RemoteValue& value) {
        bool useMaxSdk = true;
        // The true above is just a starting value: onUseMaxSdk is called only when the remote
        // value reads as a bool.
        if (value.readBool(useMaxSdk) && onUseMaxSdk) onUseMaxSdk(useMaxSdk);
      });
      break;
    case platform::LastFetchStatus::Pending: Log("[3rdLib]==> Latest Fetch call still pending. <=="); break;
    case platform::LastFetchStatus::Failure:
      if (info.reason == platform::FetchFailureReason::Throttled) {
        Log("[3rdLib]==> Fetch throttled until " + info.throttledEndTime + " <==");
      } else if (info.reason == platform::FetchFailureReason::Error) {
        Log("[3rdLib]==> Fetch failed for unknown reason <==");
      }
      break;
    case platform::LastFetchStatus::NoFetchYet: break;
  }
}

void FireBaseManager::GetValueRemoteAsync(const std::string& key, RemoteCallback waitOnDone) {
  startRoutine(waitRemoteValue(key, std::move(waitOnDone)));
}

// Runs synchronously to the end when the fetch is already done.
gr::Routine FireBaseManager::waitRemoteValue(std::string key, RemoteCallback callback) {
  // Counts nominal steps, not measured time: with a step of 100 and a limit of 1000, the tenth
  // wait would end the loop. Real-time waits keep going while game time stands still. Key and
  // callback are taken by value because the routine can outlive the call that started it.
  int waited = 0;
  while (!_isFetchDone && waited < kWaitLimitMs) {
    waited += kWaitStepMs;
    co_await gr::waitRealtime(kWaitStepMs / 1000.0f);
  }
  if (waited >= kWaitLimitMs) {
    // The callback is not called on a time-out, a missing key or a missing service, so callers
    // need a default of their own.
    LogError("[3rdLib]==>Fetch data " + key + " fail, becuz time out! Check your network please!<==");
    co_return;
  }
  if (std::find(_keyConfigs.begin(), _keyConfigs.end(), key) == _keyConfigs.end()) {
    LogError("[3rdLib]==>Remote dont have key " + key + " !<==");
    co_return;
  }
  platform::RemoteConfigService* remote = platform::services(engine()).remoteConfig();
  if (!remote || !callback) co_return;
  // Keeps a standard exception from the caller's callback inside this routine, which then ends
  // with a logged error.
  try {
    callback(remote->value(key));
  } catch (const std::exception& e) {
    LogError("[3rdLib]==> Remote value " + key + " callback error: " + e.what() + " <==");
  }
}

// ---------------------------------------------------------------- messaging and permissions

// The token identifies the device to the push service: its length is all a log may show.
void FireBaseManager::OnTokenReceived(const std::string& token) {
  Log("Received Registration Token: (" + std::to_string(token.size()) + " characters, not logged)");
}
void FireBaseManager::OnMessageReceived(const std::string& from) { Log("Received a new message from: " + from); }
// The permission answers are only logged; neither the fetch nor the message subscription depends
// on them.
void FireBaseManager::PermissionCallbacks_PermissionGranted(const std::string& permissionName) {
  Log(permissionName + " PermissionCallbacks_PermissionGranted");
}
void FireBaseManager::PermissionCallbacks_PermissionDenied(const std::string& permissionName) {
  Log(permissionName + " PermissionCallbacks_PermissionDenied");
}
void FireBaseManager::PermissionCallbacks_PermissionDeniedAndDontAskAgain(const std::string& permissionName) {
  Log(permissionName + " PermissionDeniedAndDontAskAgain");
}

}  // namespace Vondra
