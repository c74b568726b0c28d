/*
 * Runs the rating popup from the star buttons to the store page or the in-app review. Visibility
 * is held by Vondra3rdLib: Show passes the wish on, and update copies the holder's state to the
 * popup each frame. A submitted rating stores the mark that blocks later popups, then takes one of
 * the two routes. The review route is a chain of two callbacks, request and then launch, which may
 * come back after this object is gone, so both check alive_ first.
 */
#include "game/services/RateController.h"

#include <nlohmann/json.hpp>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/content_fields.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "game/services/Vondra3rdLib.h"
#include "game/services/VondraLog.h"
#include "game/state/common.h"
#include "platform/review/local_review.h"
#include "platform/review/url_opener.h"
#include "platform/services.h"

using Ultility::common;

namespace Vondra {
namespace {

// Tests the node only for null, so the wait has to be stopped when the popup hides; applyShown
// does that.
gr::Routine showNoThanksLater(float seconds, gr::Node* button) {
  co_await gr::wait(seconds);
  if (button) button->setActive(true);
}

void onClick(gr::Node* n, std::function<void()> fn) {
  if (auto* button = n ? n->getComponent<gr::Button>() : nullptr) button->onClick.addListener(std::move(fn));
}

}  // namespace

RateController::RateController() = default;
RateController::~RateController() = default;

void RateController::deserialize(const nlohmann::json& data) {
  gr::ContentFields in(data);
  in.read("_delayTimeShowNoButton", _delayTimeShowNoButton);
  in.read("applicationId", applicationId);
  in.finish();
}

void RateController::awake() {
  if (!Instance) Instance = this;
  popup_ = bind("Popup");
  _starManTrans = bind("Popup/Board/Stars");
  _noThankButton = bind("Popup/Board/NoThankButton");
  _starManager.clear();
  if (_starManTrans) {
    // Counts only stars that have a lit child, so a position is also the index into _starManager.
    // If the third of five has no "On", it gets no listener and the fourth star takes position 2.
    int position = 0;
    for (gr::Node* star : _starManTrans->children()) {
      gr::Node* lit = star->find("On");
      if (!lit) {
        LogError("[3rdLib]==> Failed to bind rating star '" + star->name() + "': no lit child 'On' <==");
        continue;
      }
      // All stars start lit, in line with the _starRate default of 5. That value is above the last
      // position, 4, and passes the test in submitRate when no star was pressed.
      lit->setActive(true);
      _starManager.push_back(lit);
      onClick(star, [this, position] { ClickChoose(position); });
      ++position;
    }
  }
  onClick(_noThankButton, [this] { onNoThanks(); });
  onClick(bind("Popup/Board/btn_Submit"), [this] { submitRate(); });
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

// Clearing alive_ makes a review callback that arrives later return before it touches a member.
// Instance is released only by its owner, so destroying a second controller leaves the first
// registered.
void RateController::onDestroy() {
  if (Instance == this) Instance = nullptr;
  *alive_ = false;
}

// The holder owns the "shown" state (it refuses to show after a rating); the popup follows.
void RateController::update() {
  if (Vondra3rdLib* holder = Vondra3rdLib::Instance) applyShown(holder->isRatePopupShown());
}

void RateController::Show(bool show) {
  if (Vondra3rdLib* holder = Vondra3rdLib::Instance) {
    holder->ShowPopUpRate(show);
    // Reads the state back instead of using the argument, because the holder refuses to show after
    // a rating.
    applyShown(holder->isRatePopupShown());
  } else {
    applyShown(show);
  }
}

bool RateController::shown() const { return popup_ && popup_->activeSelf(); }

void RateController::applyShown(bool show) {
  // update calls this every frame, so only a change may pass. Otherwise each frame would hide the
  // no-thanks button again and start another wait.
  if (!popup_ || shown() == show) return;
  popup_->setActive(show);
  if (show) {
    if (_noThankButton) _noThankButton->setActive(false);
    noThanksWait_ = startRoutine(showNoThanksLater(_delayTimeShowNoButton, _noThankButton));
  } else if (noThanksWait_) {
    // Without this stop an old wait would reach into the next showing: with a 2 s delay, hiding at
    // 1 s and showing again at 1.5 s would bring the button up after only 0.5 s.
    stopRoutine(noThanksWait_);
    noThanksWait_ = 0;
  }
}

void RateController::ClickChoose(int position) {
  _starRate = position;
  // Position 2 lights stars 0 to 2 and puts out 3 and 4. The cast keeps the comparison signed, so
  // a negative position puts out all of them.
  for (size_t i = 0; i < _starManager.size(); ++i) _starManager[i]->setActive(static_cast<int>(i) <= position);
}

void RateController::submitRate() {
  if (_starRate <= 3) return;
  // Stored before either route runs, so the popup is refused from now on even if the review flow
  // then fails.
  engine().prefs().setInt(Vondra3rdLib::kRateMarkKey, 1);
  if (common::type_show_popup_rate != 0) {
    platform::UrlOpener* opener = platform::services(engine()).urlOpener();
    platform::LoggingUrlOpener fallback;
    (opener ? *opener : fallback).open(kStorePrefix + applicationId);
    // The player has gone to the store; a popup still up on return would ask again.
    afterRating();
  } else {
    RequestReviews();
  }
}

platform::ReviewService& RateController::review() {
  if (platform::ReviewService* run = platform::services(engine()).review()) return *run;
  // Kept as a member because request and launch each call review(), and a local object would end
  // before a callback that comes later.
  if (!ownReview_) ownReview_ = std::make_unique<platform::LocalReview>(engine(), engine().renderer().drawsPixels());
  return *ownReview_;
}

void RateController::RequestReviews() {
  Log("[3rdLib]==> RequestReviews-----1 <==");
  Log("[3rdLib]==> RequestReviews-----2 <==");
  std::weak_ptr<bool> alive = alive_;
  review().requestReviewFlow([this, alive](platform::ReviewErrorCode code, std::optional<platform::ReviewInfo> info) {
    // Two cases are covered: the pointer has expired once the controller is deleted, and the flag
    // is false between onDestroy and deletion.
    if (alive.expired() || !*alive.lock()) return;
    Log("[3rdLib]==> RequestReviews-----3 <==");
    // A success code without info also ends here, since launchReview dereferences reviewInfo_
    // unchecked.
    if (code != platform::ReviewErrorCode::NoError || !info) {
      LogError(std::string("[3rdLib]==> requestFlowOperation-----4-error: ") + platform::toString(code) + " <==");
      return;
    }
    reviewInfo_ = info;
    Log("[3rdLib]==> RequestReviews-----5 <==");
    launchReview();
  });
}

void RateController::launchReview() {
  Log("[3rdLib]==> RequestReviews-----6 <==");
  std::weak_ptr<bool> alive = alive_;
  review().launchReviewFlow(*reviewInfo_, [this, alive](platform::ReviewErrorCode code) {
    if (alive.expired() || !*alive.lock()) return;
    Log("[3rdLib]==> RequestReviews-----7 <==");
    // Dropped before the result is examined, so one ReviewInfo serves one launch whether it
    // succeeds or fails.
    reviewInfo_.reset();
    if (code != platform::ReviewErrorCode::NoError) {
      LogError(std::string("[3rdLib]==> launchFlowOperation-----8-error: ") + platform::toString(code) + " <==");
      return;
    }
    Log("[3rdLib]==> RequestReviews-----9 <==");
    afterRating();
  });
}

void RateController::registerAutomation(gr::automation::Registry& registry) {
  using R = RateController;
  auto c = registry.controller("RateController", &R::Instance);
  GR_REGISTER_FIELDS(c, RATECONTROLLER_FIELDS);
  c.field("shown", [](R& r) { return r.shown(); });
  c.field("noThanksShown", [](R& r) { return r._noThankButton && r._noThankButton->activeSelf(); });
  c.method("Show", &R::Show);
  c.method("ClickChoose", &R::ClickChoose);
  c.method("submitRate", &R::submitRate);
  c.method("onNoThanks", &R::onNoThanks);
}

}  // namespace Vondra
