// Advertisements: the skippable and rewarded audio ads, their timers and rewards, and the
// count of the icon ad's remote keys.
#include <charconv>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/node.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EventAnimation.h"
#include "game/gym/Sound_Manager.h"
#include "game/services/Advertisements.h"
#include "game/services/AudioAds.h"
#include "game/services/Debug.h"
#include "game/state/common.h"
#include "platform/services.h"

using platform::AudioAdFormat;
using Ultility::common;

namespace {

constexpr const char* kLog = "Advertisements";
// The damage button is optional in the HUD; the strength one is bound by CanvasManager.
constexpr const char* kDameButtonPath = "MidMain/ButtonLeft/callShowAudioMobAdsStrength";

// to_chars without a precision gives the shortest text that reads back as the same float, whatever
// the locale: 0.5f becomes "0.5", where to_string would give "0.500000".
std::string secondsText(float seconds) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
  return ec == std::errc() ? std::string(buffer, end) : std::to_string(seconds);
}

}  // namespace

// ---------------------------------------------------------------- plugin set-up

void Advertisements::start() {
  // A duplicate object must not subscribe, or each playback event would be handled twice.
  if (instant != this) return;
  setupAudioMobPlugin();
}

// May be called at any time: besides start(), audioAdBusy() and both show methods come through
// here, so a player that is installed late or replaced is picked up at the next use. Returns
// whether there is a player now.
bool Advertisements::setupAudioMobPlugin() {
  platform::AudioAdPlugin* plugin = platform::services(engine()).audioAdPlugin();
  // The same player with a live subscription is kept, so the frequent calls do not subscribe
  // again.
  if (plugin && plugin == audioMobPlugin && audioSubscription_.active()) return true;
  audioSubscription_.reset();
  audioMobPlugin = plugin;
  if (!plugin) return false;
  platform::AudioAdListener listener;
  listener.onPlaybackStarted = [this](AudioAdFormat f) { OnAdPlaybackStarted(f); };
  listener.onPlaybackCompleted = [this](AudioAdFormat f) { OnAdPlaybackCompleted(f); };
  listener.onPlaybackPaused = [](AudioAdFormat) {};
  listener.onPlaybackResumed = [](AudioAdFormat) {};
  listener.onRequestFailed = [this](AudioAdFormat f, const std::string& reason) {
    gr::log::warning(kLog, std::string("Failed to play audio ad '") + platform::toString(f) + "': " + reason);
    // A rewarded ad that failed pays nothing, so its kind is forgotten.
    if (f == AudioAdFormat::Rewarded) TYPE_AUDIO_ADS = 0;
    callShowAudioMobAds();  // a skippable ad held back by this request may go now
  };
  audioSubscription_ = plugin->subscribe(std::move(listener));
  return true;
}

// An ad playing, or one requested and not yet answered.
bool Advertisements::audioAdBusy() { return playingAudioAds || (setupAudioMobPlugin() && audioMobPlugin->busy()); }

// ---------------------------------------------------------------- timers

float Advertisements::audioMobThreshold() const {
  // Serves both timers. With a delay of 60 and a capping of 120, a wait lasts 60 s while the
  // first-show flag is set and 120 s once callShowAudioMobAds has cleared it.
  return common::isFirstShowAudiomMob ? common::time_delay_show_audiomob : common::audiomob_capping;
}

// Runs two independent timers, frozen but not reset while the switch is off. Each stops itself at
// the threshold and leaves a can-show flag that stays set until an ad spends it. The skippable
// timer then tries to play at once; the rewarded one only brings up the buttons.
void Advertisements::tickAudioMob(float dt) {
  if (!common::audiomob_on_off) return;
  if (startCountAudioMob) {
    countTimeAudioMob += dt;
    if (countTimeAudioMob >= audioMobThreshold()) {
      canshowAudioMobAds = true;
      // Stopped before the call below, because a successful show restarts this very count;
      // stopping it afterwards would cancel the new wait.
      startCountAudioMob = false;
      countTimeAudioMob = 0.0f;
      callShowAudioMobAds();
    }
  }
  if (startCountAudioMobReward) {
    countTimeAudioMobReward += dt;
    if (countTimeAudioMobReward >= audioMobThreshold()) {
      countTimeAudioMobReward = 0.0f;
      canshowAudioMobAdsReward = true;
      startCountAudioMobReward = false;
      setAudioButtonsShown(true);
    }
  }
}

// Touches the skippable timer only; the rewarded one is restarted in callShowAudioMobAdsReward.
void Advertisements::restartCountAudioMob() {
  countTimeAudioMob = 0.0f;
  startCountAudioMob = true;
}

void Advertisements::setAudioButtonsShown(bool shown) {
  CanvasManager* canvas = CanvasManager::Instants;
  if (!canvas) return;
  if (canvas->btn_audio_exp) canvas->btn_audio_exp->setActive(shown);
  if (gr::Node* dame = canvas->node().find(kDameButtonPath)) dame->setActive(shown);
}

// ---------------------------------------------------------------- showing

// One retry chain per kind: a second blocked call while one waits would double the retries.
void Advertisements::retryAudioAd(bool rewarded) {
  // Slot 0 is the skippable chain, slot 1 the rewarded one. The reference points into the member
  // array, not at a local, so the delayed lambda can still write through it.
  bool& pending = audioRetryPending_[rewarded ? 1 : 0];
  if (pending) return;
  pending = true;
  invoke(kAudioRetrySeconds, [this, rewarded, &pending] {
    // Cleared before the call: if that call is blocked again it must be able to queue the next
    // retry.
    pending = false;
    if (rewarded)
      callAudioAdsRewardAgain();
    else
      callShowAudioMobAds();
  });
}

void Advertisements::callShowAudioMobAds() {
  const CanvasManager* canvas = CanvasManager::Instants;
  // Tested ahead of the other gates: a call blocked here is put off and repeated, while one
  // refused below is simply dropped.
  if (common::isTutorial || (canvas && canvas->time_x2_dame > 0.0f)) return retryAudioAd(false);
  // Dropping loses nothing when the player is busy: canshowAudioMobAds stays set, and both the
  // completion and the failure callback call this method again.
  if (!canshowAudioMobAds || audioAdBusy() || !common::audiomob_on_off) return;
  if (is_offInter) return;  // bought "no ads": a skippable ad is one the player did not choose
  common::isFirstShowAudiomMob = false;
  Debug::LogError("callShowAudioMobSkipAds");
  if (setupAudioMobPlugin()) {
    audioMobPlugin->selectFormat(AudioAdFormat::Skippable);
    audioMobPlugin->requestAndPlay();
  } else {
    gr::log::warning(kLog, "Failed to play audio ad 'skippable': no audio ad player is installed");
  }
  // The turn is spent even if no player was installed, so the next try waits a whole threshold.
  canshowAudioMobAds = false;
  restartCountAudioMob();
}

void Advertisements::callShowAudioMobAdsReward(int type) {
  // The kind of an ad already on its way is kept: it is what that ad pays.
  if (audioAdBusy()) return;
  // Stored before the tutorial check, because the retry has no argument and asks for whatever kind
  // is held here. If two kinds are asked for during the tutorial, the later one wins.
  TYPE_AUDIO_ADS = type;
  if (common::isTutorial) return retryAudioAd(true);
  if (!canshowAudioMobAdsReward || !common::audiomob_on_off) return;
  if (type != TYPE_AUDIO_ADS_20_EXP && type != TYPE_AUDIO_ADS_20_DAME) {
    gr::log::error(kLog, "Failed to play audio ad 'rewarded': unknown reward kind " + std::to_string(type));
    TYPE_AUDIO_ADS = 0;
    return;
  }
  Debug::LogError("callShowAudioMobAdsRewardAds" + std::to_string(type));
  if (setupAudioMobPlugin()) {
    audioMobPlugin->selectFormat(AudioAdFormat::Rewarded);
    audioMobPlugin->requestAndPlay();
  } else {
    gr::log::warning(kLog, "Failed to play audio ad 'rewarded': no audio ad player is installed");
  }
  // A skippable ad must not follow right behind this one.
  if (countTimeAudioMob <= common::audiomob_capping - kAudioRewardGapSeconds) countTimeAudioMob = 0.0f;
  // The wait for the next rewarded ad counts from the request, not from the end of playback.
  countTimeAudioMobReward = 0.0f;
  startCountAudioMobReward = true;
  canshowAudioMobAdsReward = false;
  // Spent: the buttons come back with the next rewarded timer, not as dead buttons now.
  setAudioButtonsShown(false);
}

void Advertisements::callAudioAdsRewardAgain() { callShowAudioMobAdsReward(TYPE_AUDIO_ADS); }

// ---------------------------------------------------------------- playback

void Advertisements::OnAdPlaybackStarted(AudioAdFormat format) {
  playingAudioAds = true;
  Debug::LogError("OnAdPlaybackStarted");
  if (Sound_Manager::Instance) Sound_Manager::Instance->changeVolumnMute();
  // The reward buttons are hidden while a skippable ad plays; OnAdPlaybackCompleted restores them
  // if a rewarded ad is still available. A rewarded ad hid them already when it was requested.
  if (format == AudioAdFormat::Skippable) setAudioButtonsShown(false);
}

void Advertisements::OnAdPlaybackCompleted(AudioAdFormat format) {
  if (format == AudioAdFormat::Rewarded) {
    // Granted before the kind is reset on the next line, since 0 pays nothing.
    grantAudioReward(TYPE_AUDIO_ADS);
    TYPE_AUDIO_ADS = 0;
  } else if (canshowAudioMobAdsReward) {
    setAudioButtonsShown(true);
  }
  // Must come before callShowAudioMobAds, whose busy test would otherwise see this finished ad as
  // still playing and drop the call.
  playingAudioAds = false;
  Debug::LogError("OnAdPlaybackCompleted");
  callShowAudioMobAds();
  if (Sound_Manager::Instance) Sound_Manager::Instance->changeVolumnResume();
}

// Pays by kind: the experience boost, or coins if that boost is already on, or the damage boost.
// Kind 0 is silently ignored and any other is logged.
void Advertisements::grantAudioReward(int type) {
  CharacterScript* character = CharacterScript::Instance();
  if (type == TYPE_AUDIO_ADS_20_EXP) {
    // The boost does not stack: a second reward pays coins, and the early return leaves the
    // remaining time as it was.
    if (common::up_20_percent_exp) {
      const int coins = engine().random().range(kAudioCoinsMin, kAudioCoinsMax + 1);
      if (EventAnimation::Instants)
        EventAnimation::Instants->addItemEarn(0, coins, 0.0f);
      else
        gr::log::error(kLog, "Failed to credit the audio-ad coins: no EventAnimation in the scene");
      return;
    }
    if (character) character->showHideEffect20Exp(true);
    common::up_20_percent_exp = true;
    common::count_time_20_exp = common::audio_mob_time_more_exp;
    // The remaining time is saved as text. Without a preferences store the boost still applies,
    // only unsaved.
    if (gr::Prefs* prefs = common::prefs())
      prefs->setString(common::SAVE_TIME_20_PERCENT_EXP, secondsText(common::count_time_20_exp));
  } else if (type == TYPE_AUDIO_ADS_20_DAME) {
    if (character) {
      character->showSfxSupper();
      character->showHideEffectAtHand(true);
    }
    // Set even when no character is in the scene; only the effects need one.
    common::up_20_percent_dame = true;
  } else if (type != 0) {
    gr::log::error(kLog, "Failed to grant audio-ad reward: unknown reward kind " + std::to_string(type));
  }
}

// ---------------------------------------------------------------- icon ad keys

void Advertisements::checkCappingAudioAds() {
  // Called by the handlers of Audio_Ad_on_off and Audio_Ad_capping. The first call makes this 1
  // and returns; the second makes it 2 and goes on, so the icon ad starts after both settings were
  // handled, in whichever order they came.
  ++checkCappingAudio;
  if (checkCappingAudio < 2 || !common::Audio_Ad_on_off) return;
  if (AudioAds* icon = AudioAds::Instant)
    icon->startCapping();
  else
    gr::log::warning(kLog, "Failed to start the audio icon ad: no AudioAds in the services");
}
