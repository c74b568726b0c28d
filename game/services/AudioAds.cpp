/*
 * Runs the icon ad from SDK start to display. startCapping starts the SDK and the timer; the SDK's
 * answer creates the placement, and update raises canShowAudioAds once enough game time has been
 * counted. ShowIconAd needs both, then leaves the display to a routine that waits for a clear
 * screen. The placement's shown callback closes the circle by clearing the flag and restarting the
 * count, so timer and display steer each other through canShowAudioAds, startCountCapping and
 * countAudio.
 */
#include "game/services/AudioAds.h"

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/engine.h"
#include "game/services/AdManager.h"
#include "game/services/Advertisements.h"
#include "game/services/Debug.h"
#include "game/state/common.h"
#include "platform/services.h"

using Ultility::common;

namespace {

constexpr const char* kLog = "AudioAds";

// A full-screen ad, or an interstitial's notice that is about to become one.
bool fullScreenAdUp() {
  const Vondra::AdManager* manager = Vondra::AdManager::registered();
  if (manager && (manager->isShowingAd || manager->isShowingInter)) return true;
  const Advertisements* ads = Advertisements::instant;
  return ads && ads->interstitialInFlight();
}

}  // namespace

void AudioAds::awake() {
  // A second instance destroys its node and leaves the first in place; the matching check in
  // onDestroy keeps that copy from clearing Instant or the automation entry.
  if (Instant && Instant != this) {
    node().destroy();
    return;
  }
  Instant = this;
  platform::AudioAdSettings settings;
  if (platform::loadAudioAdSettings(platform::adSettingsFile(engine()), settings)) ids = settings.icon;
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void AudioAds::onDestroy() {
  if (Instant != this) return;
  placementSubscription_.reset();
  sdkSubscription_.reset();
  placement_.reset();
  Instant = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("AudioAds");
}

void AudioAds::update() {
  if (!startCountCapping) return;
  countAudio += time().deltaTime;
  // With a cap of 30, a count of 29.99 plus a 0.02 frame gives 30.01: showing is allowed and
  // counting stops. countAudio keeps its value until an icon is shown.
  if (countAudio < static_cast<float>(common::Audio_Ad_capping)) return;
  canShowAudioAds = true;
  startCountCapping = false;
}

// ---------------------------------------------------------------- start-up

void AudioAds::startCapping() {
  InitializeSdk();
  if (!canShowAudioAds) startCountCapping = true;
}

void AudioAds::InitializeSdk() {
  if (initialized() || isInitializationInProgress) return;
  sdk_ = platform::services(engine()).iconAdSdk();
  if (!sdk_) {
    Debug::LogError("Initialization Failed: this run has no icon ad SDK");
    return;
  }
  platform::IconAdSdkListener listener;
  listener.onInitialized = [this] { onSdkInitialized(); };
  listener.onInitializationFailed = [this](const std::string& error) { onSdkFailed(error); };
  sdkSubscription_ = sdk_->subscribe(std::move(listener));
  // Set before start, so that an answer given during that call finds the flag up and its clearing
  // is not overwritten.
  isInitializationInProgress = true;
  sdk_->setLogLevel(platform::IconAdLogLevel::Debug);
  sdk_->start(ids.applicationKey);
}

void AudioAds::onSdkInitialized() {
  isInitializationInProgress = false;
  Debug::Log("Initialization Complete");
  sdkSubscription_.reset();
  // The answer may come later, so the stored pointer must still be the service's current SDK
  // before it is used.
  if (sdk_ != platform::services(engine()).iconAdSdk()) return onSdkFailed("the icon ad SDK went away");
  placement_ = sdk_->createIconPlacement(ids.placementId);
  if (!placement_) return onSdkFailed("no icon placement was created");
  placement_->setLayout(kIconLayout);
  platform::IconAdPlacementListener listener;
  listener.onAvailabilityChanged = [](bool) {};
  listener.onShown = [this] { onIconShown(); };
  listener.onShowFailed = [](const std::string& reason) { Debug::Log("Ad Show Failed: " + reason); };
  listener.onRewardGranted = [] { Debug::Log("Reward Granted"); };
  placementSubscription_ = placement_->subscribe(std::move(listener));
  placement_->setPublisherUserId(ids.publisherUserId);
}

// Clears the progress flag, so while no placement exists a later InitializeSdk may try again.
void AudioAds::onSdkFailed(const std::string& error) {
  isInitializationInProgress = false;
  sdkSubscription_.reset();
  Debug::LogError("Initialization Failed: " + error);
}

// ---------------------------------------------------------------- showing

void AudioAds::ShowIconAd() {
  if (!common::Audio_Ad_on_off || !canShowAudioAds) return;
  if (const Advertisements* policy = Advertisements::instant; policy && policy->is_offInter) return;  // "no ads"
  if (!placement_) {
    gr::log::warning(kLog, "Failed to show the icon ad: the icon ad SDK is not initialised");
    return;
  }
  // showWaiting_ is cleared once the wait is over, so showRoutine_ is stopped only while it is
  // still pending.
  if (showWaiting_) stopRoutine(showRoutine_);
  showWaiting_ = true;
  showRoutine_ = startRoutine(showWhenScreenClear());
}

gr::Routine AudioAds::showWhenScreenClear() {
  co_await gr::waitUntil([] { return !fullScreenAdUp(); });
  co_await gr::endOfFrame();
  showWaiting_ = false;
  // Checked again because the wait can span many frames, in which the placement may be dropped or
  // the allowance used up.
  if (placement_ && canShowAudioAds) placement_->show();
}

// The allowance is spent here and not in ShowIconAd, so a failed show leaves canShowAudioAds true
// and the next call may try at once.
void AudioAds::onIconShown() {
  canShowAudioAds = false;
  countAudio = 0.0f;
  startCountCapping = true;
  ++shown_;
  Debug::Log("Ad Shown");
}

void AudioAds::OnApplicationPause(bool paused) {
  if (platform::IconAdSdk* sdk = platform::services(engine()).iconAdSdk()) sdk->onApplicationPause(paused);
}

// ---------------------------------------------------------------- automation

void AudioAds::registerAutomation(gr::automation::Registry& registry) {
  using A = AudioAds;
  auto c = registry.controller("AudioAds", &A::Instant);
  GR_REGISTER_FIELDS(c, AUDIOADS_FIELDS);
  c.field("initialized", [](A& a) { return a.initialized(); });
  c.field("iconsShown", [](A& a) { return a.iconsShown(); });
  c.method("ShowIconAd", &A::ShowIconAd);
  c.method("InitializeSdk", &A::InitializeSdk);
  c.method("OnApplicationPause", &A::OnApplicationPause);
}
