#pragma once
// Advertisements: the game's ad-policy controller, one per run, on the persistent service node.
// - Reads the remote switches into `common` (loadRemoteConfig): seven of them are cached in the
//   store (GameKey + the key's name) and applied at once, before the fetch has ended, so a run
//   without network keeps what the last run heard.
// - Runs the rewarded call of every "watch a video" button: the button stores its reward kind in
//   TYPE_REWARD and calls ShowRewardedAd(). After the network grants the reward the controller
//   waits 0.5 s of game time (which stands still while the ad covers the game) and the end of
//   that frame, then runs the success operation registered for the kind. A video closed early,
//   failed or not filled grants nothing; one video grants at most once, even when the network
//   reports the reward twice.
// - Features register their success operations when they are built (registerReward): the table
//   is process-wide, so the order in which scenes and services come up does not matter. Register
//   a function that reaches its class's published instance, or unregister in onDestroy.
// - Interstitials: a capping timer arms can_show_inter (the first of a run waits
//   inter_ad_capping_time_d0 from loadRemoteConfig, later ones inter_ad_capping_time from each
//   close); a placement spends it through a 3 s notice ("NoticeShowAdsInterstitial", counted
//   by CanvasManager) and the mediation manager. A placement that finds it unarmed is dropped,
//   not queued. No interstitial starts during the tutorial, while any full-screen ad is on
//   screen or while another interstitial is on its way, nor when the manager would never
//   answer (its interstitials off, no SDK): the notice would then hang.
// - The notice waits at most max_time_count_down_inter + kNoticeGraceSeconds: a scene whose
//   controller does not count it cannot hold the ad (and the capping) forever.
// - The store offer opens after a number of shown interstitials; the first threshold of a run
//   (first_IAP_show_after_inter on a first launch, IAP_show_session later) holds until the
//   offer has opened once, then next_IAP_show_after_inter_count.
// - A second instance (a second copy of the service objects) destroys its own node.
// - Audio ads (skippable on a timer, rewarded from the HUD) are the "audio ads" block below.
// - Banners, the MREC swap and the second network's app-open ad are the AdvertisementsBanners
//   half of the controller (AdvertisementsBanners.h).
// Scene-file fields: "is_test".
#include <functional>
#include <string>
#include <vector>

#include "engine/automation/field_list.h"
#include "game/services/AdvertisementsBanners.h"
#include "game/services/Advertisements_dataConfig.h"
#include "platform/audioads/audio_ad_plugin.h"

namespace gr::automation {
class Registry;
}
namespace platform {
class RemoteValue;
}

class Advertisements : public AdvertisementsBanners {
 public:
  static inline Advertisements* instant = nullptr;
  // The registered instance; when none is registered yet, the first one found in the scene.
  static Advertisements* Instance();

  // -- reward kinds (Advertisements_reward_kinds.h)
#define REWARD_KIND(code, field, handler) static constexpr int field = code;
#include "game/services/Advertisements_reward_kinds.h"
#undef REWARD_KIND
  static constexpr int kRewardKindCount = 47;
  static constexpr float kNoticeGraceSeconds = 2.0f;

  struct RewardKind {
    int code;
    const char* field;    // "TYPE_REWARD_MORECOIN"
    const char* handler;  // "CharacterScript.onTouchMoreCoinSuccess"
  };
  static const std::vector<RewardKind>& rewardKinds();
  static const RewardKind* rewardKind(int code);  // nullptr for an unknown code

  // -- the success operations of the reward kinds
  // Replaces what was registered for `kind`. An unknown code is refused (logged), so a typo in
  // a feature fails loudly at build time of the scene, not silently at the reward.
  static bool registerReward(int kind, std::function<void()> onSuccess);
  static void unregisterReward(int kind);
  static bool hasReward(int kind);
  static std::vector<int> registeredRewards();  // ascending
  static void clearRewards();                   // tests

  // -- data model
  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define ADVERTISEMENTS_FIELDS(X)                                                                                  \
  X(int, TYPE_REWARD, 0) /* the kind of the rewarded ad in progress; 0: none */                                   \
  X(bool, is_offBanner, false)                                                                                    \
  X(bool, is_offInter, false)                                                                                     \
  X(bool, is_offMrec, false)                                                                                      \
  X(int, config_time_countdown_show_inter, 30)                                                                    \
  X(float, count_time_countdown_inter, 0.0f)                                                                      \
  X(bool, start_countdown_show_inter, false)                                                                      \
  X(bool, can_show_inter, false)                                                                                  \
  X(int, total_param_remote, 24)                                                                                  \
  X(int, cur_param_done, 0)                                                                                       \
  X(bool, start_count_time_3minute, false)                                                                        \
  X(float, count_time_play_3minute, 0.0f)                                                                         \
  X(bool, is_holliday, false)           /* the holiday map is current (kept here: this object outlives scenes) */ \
  X(bool, is_init_lib, false)           /* the service libraries were started in this run */                      \
  X(bool, is_fisrt_show_app_open, true) /* no app-open ad shown at start in this run yet */
  ADVERTISEMENTS_FIELDS(GR_DECLARE_FIELD)
  dataConfig data;

  // -- lifecycle
  void deserialize(const nlohmann::json& data) override;
  void awake() override;
  void onDestroy() override;

  // -- remote configuration (Advertisements_remote.cpp)
  // Once per run, early in start-up: applies the cached values, starts the first-interstitial
  // wait, then asks for every remote key; each handler runs when the fetch has completed.
  bool loadRemoteConfig();
  // Counts one counted key; from the 24th on, turns on what the switches ask for.
  void checkAllRemoteGetDone();
  // Reads the JSON text of "config_ingame" into `data` and the tuning values of `common`.
  // False (logged, nothing changed) when the text is not a JSON object.
  bool applyConfigInGame(const std::string& json);
  // The remote keys in the order they are asked for (counted: those of the completion step).
  static std::vector<std::string> remoteKeyNames(bool countedOnly = false);

  // -- the rewarded call (Advertisements_rewarded.cpp)
  void ShowRewardedAd();
  // With explicit callbacks and no no-ad popup: complele on a granted reward, fail on any
  // other reported outcome. No attribution event of its own.
  void ShowRewardedAd(std::function<void()> complele, std::function<void()> fail);
  // Runs the success operation of TYPE_REWARD now and clears it (endofReward's last step).
  void runRewardHandler();
  bool rewardPending() const { return rewardsPending_ > 0; }  // granted, waiting out 0.5 s
  int rewardsGranted() const { return rewardsGranted_; }      // success operations run this run

  // -- interstitials (Advertisements_interstitial.cpp)
  // First and second placements; `otp` is the placement's switch (ad_inter_1/2_on_off).
  void ShowInterstitialAd(bool otp);
  // Third placement (idle in training, champion try-again): its caller spaces the shows, so
  // the capping is not tested.
  void ShowInterstitialAdOption3();
  // Champion win and loss: no notice, the ad at once when the capping allows.
  void ShowInterstitialAdNow();
  void checkShowIapPopUpAfterInter();
  // An interstitial's notice is counting down or its ad is being asked for.
  bool interstitialOnItsWay() const { return interInFlight_; }
  // The rating popup, at most once per run.
  void showPopupRate();
  bool interstitialInFlight() const { return interInFlight_; }  // notice or ad on its way
  int interstitialsClosed() const { return interClosed_; }      // close callbacks this run

  void update() override;

  // ================================================================ audio ads
  // (Advertisements_audio.cpp) Skippable audio ads on a timer and rewarded ones from the HUD's
  // two audio buttons, through the audio-ad player (platform/audioads).
  // - Both timers count game time while audiomob_on_off holds, against time_delay_show_audiomob
  //   until the first skippable ad has played in this run, audiomob_capping after. The skippable
  //   timer plays an ad when it fires; the rewarded one shows the HUD's audio buttons.
  // - No skippable ad during the tutorial or the double-damage boost, no rewarded one during
  //   the tutorial: the call is retried every 2 s, one retry pending at a time.
  // - The game's sound is muted while an ad plays and restored after it (Sound_Manager).
  // - A rewarded strength ad grants the +20 % strength boost for audio_mob_time_more_exp
  //   seconds, or 100..299 coins when that boost already runs; a damage ad grants the +20 %
  //   damage boost.
  // - The icon ad (AudioAds) starts once both of its remote keys have arrived
  //   (checkCappingAudioAds counts them).
  static constexpr float kAudioRetrySeconds = 2.0f;
  static constexpr float kAudioRewardGapSeconds = 5.0f;
  static constexpr int kAudioCoinsMin = 100;  // the coins of a strength ad while the boost runs
  static constexpr int kAudioCoinsMax = 299;

  platform::AudioAdPlugin* audioMobPlugin = nullptr;  // the plugin subscribed to; nullptr: none
  // The audio ads' plain fields, declared and registered for automation like the data model's.
#define ADVERTISEMENTS_AUDIO_FIELDS(X)                                   \
  X(bool, startCountAudioMob, true)                                      \
  X(float, countTimeAudioMob, 0.0f)                                      \
  X(bool, canshowAudioMobAds, false)                                     \
  X(bool, startCountAudioMobReward, true)                                \
  X(float, countTimeAudioMobReward, 0.0f)                                \
  X(bool, canshowAudioMobAdsReward, false)                               \
  X(bool, playingAudioAds, false)                                        \
  X(int, TYPE_AUDIO_ADS, 0) /* the rewarded kind in progress; 0: none */ \
  X(int, TYPE_AUDIO_ADS_20_EXP, 1)                                       \
  X(int, TYPE_AUDIO_ADS_20_DAME, 2)                                      \
  X(int, checkCappingAudio, 0) /* calls of checkCappingAudioAds (one per remote key) */
  ADVERTISEMENTS_AUDIO_FIELDS(GR_DECLARE_FIELD)

  void start() override;  // subscribes to the audio-ad player
  void callShowAudioMobAds();
  void callShowAudioMobAdsReward(int type);
  void callAudioAdsRewardAgain();
  bool isCanShowAudioAdsReward() const { return canshowAudioMobAdsReward; }
  void checkCappingAudioAds();
  void restartCountAudioMob();  // the skippable audio-ad timer from 0
  // The player's notifications (public for the automation protocol and tests).
  void OnAdPlaybackStarted(platform::AudioAdFormat format);
  void OnAdPlaybackCompleted(platform::AudioAdFormat format);

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  struct RemoteKey;
  static const std::vector<RemoteKey>& remoteKeys();
  void applyCachedValues();
  void requestRemoteKey(const RemoteKey& row);
  gr::Routine initMrecWhenSdkReady();
  void onRewardWatched();
  gr::Routine endofReward();
  bool interstitialBlocked(const char* placement) const;
  void startNoticeThenShow(const char* placement);
  gr::Routine ActionShowInter();
  void finishNotice();
  void onInterClosed(bool afterNotice);
  void tickCapping(float dt);
  void tickArmingOption3(float dt);

  // -- audio ads
  bool setupAudioMobPlugin();  // subscribes when a player is installed; true when subscribed
  bool audioAdBusy();
  void tickAudioMob(float dt);
  float audioMobThreshold() const;
  void setAudioButtonsShown(bool shown);
  void grantAudioReward(int type);
  void retryAudioAd(bool rewarded);
  platform::AudioAdPlugin::Subscription audioSubscription_;
  bool audioRetryPending_[2] = {false, false};  // skippable, rewarded

  int rewardsPending_ = 0;
  int rewardsGranted_ = 0;
  bool interInFlight_ = false;
  int interClosed_ = 0;
};
