// Advertisements: the interstitial placements, their capping, the third placement's arming,
// the store offer after interstitials and the rating popup.
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EventAnimation.h"
#include "game/services/AdManager.h"
#include "game/services/Advertisements.h"
#include "game/services/AttributionEvents.h"
#include "game/services/Vondra3rdLib.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

constexpr const char* kLog = "Advertisements";
constexpr const char* kNoticePanel = "NoticeShowAdsInterstitial";

gr::Node* noticePanel() {
  CanvasManager* canvas = CanvasManager::Instants;
  return canvas ? canvas->panel(kNoticePanel) : nullptr;
}

// The manager answers every request it accepts; one with interstitials off never answers.
Vondra::AdManager* answeringManager() {
  Vondra::AdManager* manager = Vondra::AdManager::registered();
  if (!manager || manager->_isOffInter || !manager->useMaxSdk) return nullptr;
  return manager;
}

// Training statuses during which the idle counter of the third placement runs.
bool isTrainingStatus(STATUS s) {
  switch (s) {
    case STATUS::BOXING:
    case STATUS::RUNNING:
    case STATUS::SWAT:
    case STATUS::LIFT:
    case STATUS::RUNNING_SPEED:
    case STATUS::SWAT_SPEED:
    case STATUS::LIFTING_SPEED:
    case STATUS::BOXING_SPEED:
    case STATUS::BOXING_THREE: return true;
    default: return false;
  }
}

}  // namespace

// ---------------------------------------------------------------- clocks

void Advertisements::update() {
  const float dt = time().deltaTime;
  tickCapping(dt);
  tickArmingOption3(dt);
  tickAudioMob(dt);
}

void Advertisements::tickCapping(float dt) {
  if (can_show_inter || !start_countdown_show_inter) return;
  count_time_countdown_inter += dt;
  if (count_time_countdown_inter < static_cast<float>(config_time_countdown_show_inter)) return;
  can_show_inter = true;
  count_time_countdown_inter = 0.0f;
}

void Advertisements::tickArmingOption3(float dt) {
  if (!start_count_time_3minute || !common::ad_inter_3_on_off) return;
  count_time_play_3minute += dt;
  if (count_time_play_3minute < static_cast<float>(common::time_play_to_check_show_inter_opt_3)) return;
  common::show_inter_after_3minute = true;
  start_count_time_3minute = false;
  CharacterScript* c = CharacterScript::Instance();
  if (c && isTrainingStatus(c->_status) && EventAnimation::Instants)
    EventAnimation::Instants->startCountTimeNoTouchInTraining();
}

// ---------------------------------------------------------------- placements

// Reasons beyond the switches and the capping that keep a placement from starting.
bool Advertisements::interstitialBlocked(const char* placement) const {
  const char* why = nullptr;
  Vondra::AdManager* manager = Vondra::AdManager::registered();
  if (common::isTutorial)
    why = "the tutorial runs";
  else if (interInFlight_)
    why = "another interstitial is on its way";
  else if (manager && manager->isShowingAd)
    why = "a full-screen ad is on screen";
  else if (!answeringManager())
    why = "the mediation manager shows no interstitials";
  if (!why) return false;
  gr::log::info(kLog, std::string("Skipped interstitial '") + placement + "': " + why);
  return true;
}

void Advertisements::ShowInterstitialAd(bool otp) {
  if (!common::config_show_ads_interstitial || !otp) return;
  AttributionEvents::sendEvent(engine(), AttributionEvents::af_inters_ad_call_show);
  if (is_offInter || !can_show_inter || interstitialBlocked("ShowInterstitialAd")) return;
  startNoticeThenShow("ShowInterstitialAd");
}

void Advertisements::ShowInterstitialAdOption3() {
  if (!common::config_show_ads_interstitial) return;
  AttributionEvents::sendEvent(engine(), AttributionEvents::af_inters_ad_call_show);
  if (is_offInter || interstitialBlocked("ShowInterstitialAdOption3")) return;
  startNoticeThenShow("ShowInterstitialAdOption3");
}

void Advertisements::ShowInterstitialAdNow() {
  if (!common::config_show_ads_interstitial) return;
  AttributionEvents::sendEvent(engine(), AttributionEvents::af_inters_ad_call_show);
  if (is_offInter || !can_show_inter || interstitialBlocked("ShowInterstitialAdNow")) return;
  interInFlight_ = true;
  answeringManager()->ShowInterstitial(
      [](Vondra::InterVideoState) {
        if (Advertisements* self = instant) self->onInterClosed(false);
      },
      false);
}

void Advertisements::startNoticeThenShow(const char* placement) {
  interInFlight_ = true;
  common::show_notice_ads_inter = false;
  common::count_time_show_inter = 0.0f;
  gr::Node* notice = noticePanel();
  if (notice) {
    if (gr::Node* label = notice->findDeep("txt_count"))
      if (auto* text = label->getComponent<gr::Text>())
        text->setText(std::to_string(static_cast<int>(common::max_time_count_down_inter)));
    notice->setActive(true);
    changeToShowMrecHideBanner();
    common::start_count_time_show_inter = true;
  } else {
    // Nobody counts a notice outside the gym: show the ad at once.
    common::show_notice_ads_inter = true;
  }
  gr::log::info(kLog, std::string("Interstitial '") + placement + "' after the notice");
  startRoutine(ActionShowInter());
}

gr::Routine Advertisements::ActionShowInter() {
  const double until = time().time + common::max_time_count_down_inter + kNoticeGraceSeconds;
  co_await gr::waitUntil([this, until] { return common::show_notice_ads_inter || time().time >= until; });
  if (!common::show_notice_ads_inter) {
    gr::log::warning(kLog, "Failed to count the interstitial notice '" + std::string(kNoticePanel) +
                               "': it did not end in time; showing the ad now");
    finishNotice();
  }
  Vondra::AdManager* manager = answeringManager();
  if (!manager) {
    // Switched off while the notice ran: the placement is spent as if no ad was filled.
    onInterClosed(true);
    co_return;
  }
  manager->ShowInterstitial(
      [](Vondra::InterVideoState) {
        if (Advertisements* self = instant) self->onInterClosed(true);
      },
      false);
}

// What CanvasManager does when its count ends; here only when it did not count.
void Advertisements::finishNotice() {
  common::start_count_time_show_inter = false;
  common::count_time_show_inter = 0.0f;
  common::show_notice_ads_inter = true;
  if (gr::Node* notice = noticePanel()) notice->setActive(false);
  changeToShowBannerHideMrec();
}

// Whatever the manager reports (it reports None for a dismissed ad and for no ad at all).
void Advertisements::onInterClosed(bool afterNotice) {
  if (afterNotice) {
    if (Vondra::AdManager* manager = Vondra::AdManager::registered()) manager->isShowingInter = false;
    if (!common::is_first_show_inter) config_time_countdown_show_inter = common::inter_ad_capping_time;
  }
  count_time_countdown_inter = 0.0f;
  start_countdown_show_inter = true;
  can_show_inter = false;
  interInFlight_ = false;
  ++interClosed_;
  checkShowIapPopUpAfterInter();
}

// ---------------------------------------------------------------- store offer, rating

void Advertisements::checkShowIapPopUpAfterInter() {
  if (!common::IAP_show_session_on_off) return;
  // The first threshold stays until it is met: a later launch's IAP_show_session (5) would
  // otherwise be replaced by the next-count after the first interstitial and never apply.
  int threshold = common::next_IAP_show_after_inter_count;
  if (!common::isFirstShowPopUpIap)
    threshold = common::is_first_open_now ? common::first_IAP_show_after_inter : common::IAP_show_session;
  if (common::count_number_show_inters != threshold) return;
  common::isFirstShowPopUpIap = true;
  gr::log::info(kLog, "Remove-ads offer after " + std::to_string(threshold) + " interstitials");
  if (CanvasManager* canvas = CanvasManager::Instants) canvas->onTouchNoads();
  common::count_number_show_inters = 0;
}

void Advertisements::showPopupRate() {
  if (common::showRateInTurn) return;
  if (Vondra::Vondra3rdLib* lib = Vondra::Vondra3rdLib::Instance)
    lib->ShowPopUpRate(true);
  else
    gr::log::error(kLog, "Failed to show the rating popup: no service library (Vondra3rdLib)");
  common::showRateInTurn = true;
}
