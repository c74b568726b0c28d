#pragma once
// AudioAds: the audio icon ad, a small icon in the top-right corner of the window shown when
// a panel, a zone or a station opens, at most once per Audio_Ad_capping seconds.
// - Nothing starts before both remote keys "Audio_Ad_on_off" and "Audio_Ad_capping" have
//   arrived: Advertisements::checkCappingAudioAds counts them and calls startCapping() from
//   the second on (when Audio_Ad_on_off holds), which starts the icon SDK and the capping timer.
// - The capping timer counts game time; when it reaches Audio_Ad_capping the next ShowIconAd()
//   may show an icon. A shown icon restarts it from 0.
// - ShowIconAd() waits until no full-screen ad (nor an interstitial's notice) is up and for the
//   end of that frame; a second call restarts the wait.
// - The SDK's application key, placement id and publisher user id are the "audio_ads.icon"
//   settings (platform/audioads/audio_ad_settings.h); they are never logged.
// Scene-file fields: none.
#include <memory>
#include <string>

#include "engine/automation/field_list.h"
#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "platform/audioads/audio_ad_settings.h"
#include "platform/audioads/icon_ad_sdk.h"

namespace gr::automation {
class Registry;
}

class AudioAds : public gr::Behaviour {
 public:
  static inline AudioAds* Instant = nullptr;
  static constexpr platform::IconAdLayout kIconLayout{platform::IconAdCorner::TopRight, 10, 10, 80};

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define AUDIOADS_FIELDS(X)                   \
  X(bool, isInitializationInProgress, false) \
  X(bool, canShowAudioAds, false)            \
  X(bool, startCountCapping, false)          \
  X(float, countAudio, 0.0f)
  AUDIOADS_FIELDS(GR_DECLARE_FIELD)
  platform::IconAdIds ids;  // read in awake from the ad settings file

  void awake() override;
  void update() override;
  void onDestroy() override;

  // Both remote keys are in: start the SDK (once) and the capping timer.
  void startCapping();
  void InitializeSdk();
  void ShowIconAd();
  // The application went to the background (true) or came back (false).
  void OnApplicationPause(bool paused);

  bool initialized() const { return placement_ != nullptr; }
  int iconsShown() const { return shown_; }

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void onSdkInitialized();
  void onSdkFailed(const std::string& error);
  void onIconShown();
  gr::Routine showWhenScreenClear();

  platform::IconAdSdk* sdk_ = nullptr;
  platform::IconAdSdk::Subscription sdkSubscription_;
  std::shared_ptr<platform::IconAdPlacement> placement_;
  platform::IconAdPlacement::Subscription placementSubscription_;
  gr::RoutineId showRoutine_{};
  bool showWaiting_ = false;
  int shown_ = 0;
};
