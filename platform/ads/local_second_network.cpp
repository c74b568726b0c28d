/*
 * Answers ad loads and shows from simulated settings, with LocalAdNetwork supplying the timers,
 * fill draws, creatives and overlay. A load waits for the load delay, then checks reachability,
 * initialisation and fill in that order before it hands anything to the game. Banner views and
 * app-open ads keep a plain pointer to the network plus a weak token it owns, and test the token
 * before following the pointer. Both must be held by shared_ptr, because their delayed callbacks
 * find them again through weak_from_this.
 */
#include "platform/ads/local_second_network.h"

#include <cmath>

#include "engine/core/job_queue.h"
#include "engine/engine.h"
#include "platform/ads/ad_overlay.h"

namespace platform {
namespace {

// Converts to whole micros, so 0.0125 becomes 12500. Rounding keeps a product that lands just
// below a whole number from losing a micro, as truncation would.
AdValue paidValue(double revenue, const std::string& currency) {
  return AdValue{static_cast<std::int64_t>(std::llround(revenue * 1e6)), currency};
}

bool wantsCollapsible(const SecondAdRequest& request) {
  auto it = request.extras.find("collapsible");
  return it != request.extras.end() && (it->second == "bottom" || it->second == "top");
}

}  // namespace

// ---------------------------------------------------------------- the network

LocalSecondNetwork::LocalSecondNetwork(LocalAdNetwork& network) : network_(network) {}

// Expires the token, which turns timers still queued and later calls on held views and ads into
// no-ops.
LocalSecondNetwork::~LocalSecondNetwork() { alive_.reset(); }

void LocalSecondNetwork::initialize(std::function<void()> onReady) {
  // Callers that arrive during start-up join the waiters of the timer already running, so one
  // delay answers them all.
  if (onReady) readyWaiters_.push_back(std::move(onReady));
  if (initializing_) return;
  auto ready = [alive = std::weak_ptr<bool>(alive_), this] {
    if (alive.expired()) return;
    initialized_ = true;
    initializing_ = false;
    // The list is moved out and initializing_ cleared before any waiter runs, so a waiter may call
    // initialize again: it fills a fresh list and starts its own timer.
    auto waiters = std::move(readyWaiters_);
    for (auto& w : waiters) w();
  };
  initializing_ = true;
  // Once initialised the delay is zero, but the answer still goes through the timer.
  network_.after(initialized_ ? 0.0 : network_.simulation().initDelay, ready);
}

std::shared_ptr<SecondBannerView> LocalSecondNetwork::createBannerView(const std::string& unit, SecondBannerSize size,
                                                                       BannerPosition position) {
  auto view = std::make_shared<LocalSecondBannerView>(*this, unit, size, position);
  // Held weakly, so remembering the banner doesn't extend its life.
  lastBanner_ = view;
  return view;
}

void LocalSecondNetwork::loadAppOpenAd(const std::string& unit, ScreenOrientation, const SecondAdRequest&,
                                       AppOpenLoaded done) {
  ++appOpenRequests_;
  network_.after(network_.simulation().loadDelay, [this, alive = std::weak_ptr<bool>(alive_), unit, done] {
    if (alive.expired() || !done) return;
    if (!network_.simulation().reachable) return done(nullptr, "Network error.");
    if (!initialized_) return done(nullptr, "The network is not initialised.");
    // Drawn last, so a load that fails for lack of network or initialisation uses up no fill draw.
    if (!network_.drawFill()) return done(nullptr, "No fill.");
    done(std::make_shared<LocalSecondAppOpenAd>(*this, unit), "");
  });
}

void LocalSecondNetwork::runOnMainThread(std::function<void()> job) {
  if (job) network_.engine().jobs().post(std::move(job));
}

// ---------------------------------------------------------------- banner views

LocalSecondBannerView::LocalSecondBannerView(LocalSecondNetwork& owner, std::string unit, SecondBannerSize size,
                                             BannerPosition position)
    : owner_(&owner), ownerAlive_(owner.alive()), unit_(std::move(unit)), size_(size), position_(position) {}

LocalSecondBannerView::~LocalSecondBannerView() {
  if (!destroyed_ && !ownerAlive_.expired() && view_ && owner_->network().hasOverlay())
    owner_->network().overlay().destroyView(view_);
}

void LocalSecondBannerView::post(std::function<void()> fn) { after(0.0, std::move(fn)); }

// Callers pass lambdas that capture a bare this. That holds because the wrapper locks the view for
// the length of the call, and drops the call if the view is gone, destroyed or without its
// network.
void LocalSecondBannerView::after(double seconds, std::function<void()> fn) {
  if (!live()) return;
  owner_->network().after(seconds, [self = weak_from_this(), fn = std::move(fn)] {
    if (auto s = self.lock(); s && s->live()) fn();
  });
}

void LocalSecondBannerView::loadAd(const SecondAdRequest& request) {
  if (!live()) return;
  request_ = request;
  owner_->countBannerRequest();
  loading_ = true;
  // Only the newest load answers. If a second loadAd comes before the first has answered, the
  // first timer carries 1 while loadSerial_ is 2, and it does nothing; both still count as
  // requests.
  const std::uint64_t serial = ++loadSerial_;
  after(owner_->network().simulation().loadDelay, [this, serial] {
    if (serial == loadSerial_) answerLoad();
  });
}

void LocalSecondBannerView::answerLoad() {
  LocalAdNetwork& net = owner_->network();
  loading_ = false;
  std::string error;
  if (!net.simulation().reachable)
    error = "Network error.";
  else if (!owner_->initialized())
    error = "The network is not initialised.";
  else if (!net.drawFill())
    error = "No fill.";
  // A failed load returns before view_ and loaded_ are touched, so a creative from an earlier load
  // stays up.
  if (!error.empty()) {
    if (onBannerAdLoadFailed) onBannerAdLoadFailed(error);
    return;
  }
  collapsible_ = wantsCollapsible(request_);
  AdOverlay& overlay = net.overlay();
  // The overlay view is created on the first fill, or again if the overlay no longer has it; later
  // fills only swap its creative.
  if (!view_ || !overlay.hasView(view_)) {
    AdOverlay::ViewLayout layout;
    layout.name = collapsible_ ? "SecondCollapsibleBanner" : "SecondBanner";
    layout.size = size_ == SecondBannerSize::AdaptiveFullWidth ? glm::vec2(0, 130) : glm::vec2(720, 112);
    if (collapsible_) layout.expandedSize = glm::vec2(0, 560);
    layout.position = position_;
    layout.creative = net.drawCreative();
    view_ = overlay.createView(
        layout,
        [self = weak_from_this()] {
          if (auto s = self.lock()) s->click();
        },
        [self = weak_from_this()] {
          if (auto s = self.lock()) s->collapse();
        });
  } else {
    overlay.setViewCreative(view_, net.drawCreative());
  }
  loaded_ = true;
  // Honours a hide() made while the load was in flight.
  overlay.setViewVisible(view_, !hidden_);
  if (onBannerAdLoaded) onBannerAdLoaded();
  const AdValue value = paidValue(net.simulation().secondBannerRevenue, net.simulation().currency);
  post([this, value] {
    if (onAdImpressionRecorded) onAdImpressionRecorded();
    if (onAdPaid) onAdPaid(value);
  });
  if (collapsible_) {
    // Posted after the impression, so the game hears loaded, impression and paid before opened.
    post([this] { expand(); });
    if (net.simulation().autoClose) {
      const std::uint64_t serial = loadSerial_;
      after(net.simulation().collapseAfter, [this, serial] {
        // A newer loadAd changes the serial, so this timer can't collapse the banner of a later
        // load.
        if (serial == loadSerial_) collapse();
      });
    }
  }
}

bool LocalSecondBannerView::expand() {
  if (!live() || !loaded_ || !collapsible_ || expanded_) return false;
  expanded_ = true;
  owner_->network().overlay().setViewExpanded(view_, true);
  if (onAdFullScreenContentOpened) onAdFullScreenContentOpened();
  return true;
}

// The expanded_ check lets the collapse button and the timer both call this while closed is
// reported once per expansion.
bool LocalSecondBannerView::collapse() {
  if (!live() || !expanded_) return false;
  expanded_ = false;
  owner_->network().overlay().setViewExpanded(view_, false);
  if (onAdFullScreenContentClosed) onAdFullScreenContentClosed();
  return true;
}

bool LocalSecondBannerView::click() {
  if (!live() || !onScreen()) return false;
  post([this] {
    if (onAdClicked) onAdClicked();
  });
  return true;
}

void LocalSecondBannerView::show() {
  if (!live()) return;
  hidden_ = false;
  // Before the first fill there is no overlay view; clearing hidden_ is enough, since answerLoad
  // reads it.
  if (view_) owner_->network().overlay().setViewVisible(view_, loaded_);
}

void LocalSecondBannerView::hide() {
  if (!live()) return;
  hidden_ = true;
  if (view_) owner_->network().overlay().setViewVisible(view_, false);
}

void LocalSecondBannerView::destroy() {
  if (destroyed_) return;
  // Must run before view_ is zeroed, as the overlay needs the id. With the network gone, only the
  // flags change.
  if (!ownerAlive_.expired() && view_ && owner_->network().hasOverlay()) owner_->network().overlay().destroyView(view_);
  destroyed_ = true;
  view_ = 0;
  loaded_ = false;
  expanded_ = false;
}

// ---------------------------------------------------------------- app-open ads

LocalSecondAppOpenAd::LocalSecondAppOpenAd(LocalSecondNetwork& owner, std::string unit)
    : owner_(&owner), ownerAlive_(owner.alive()), unit_(std::move(unit)) {}

void LocalSecondAppOpenAd::post(std::function<void()> fn) {
  if (!live()) return;
  owner_->network().post([self = weak_from_this(), fn = std::move(fn)] {
    if (auto s = self.lock(); s && !s->ownerAlive_.expired()) fn();
  });
}

void LocalSecondAppOpenAd::show() {
  if (!live()) return;
  if (shown_) {
    post([this] {
      if (onAdFullScreenContentFailed) onAdFullScreenContentFailed("The ad has already been shown.");
    });
    return;
  }
  LocalAdNetwork& net = owner_->network();
  if (net.overlay().fullScreenShowing()) {
    post([this] {
      if (onAdFullScreenContentFailed) onAdFullScreenContentFailed("Another ad is on screen.");
    });
    return;
  }
  // Set after the busy check, so an ad refused because another is on screen can still be shown
  // later, while one that got this far can't be shown twice.
  shown_ = true;
  AdOverlay::FullScreen ad;
  ad.format = AdFormat::AppOpen;
  ad.creative = net.drawCreative();
  ad.network = "SecondAdNetwork";
  ad.duration = net.simulation().appOpenDuration;
  ad.autoClose = net.simulation().autoClose;
  // The overlay's callbacks hold the ad weakly, so the overlay doesn't keep it alive.
  ad.onClicked = [self = weak_from_this()] {
    if (auto s = self.lock())
      s->post([p = s.get()] {
        if (p->onAdClicked) p->onAdClicked();
      });
  };
  ad.onClosed = [self = weak_from_this()](bool) {
    if (auto s = self.lock())
      s->post([p = s.get()] {
        if (p->onAdFullScreenContentClosed) p->onAdFullScreenContentClosed();
      });
  };
  net.overlay().showFullScreen(std::move(ad));
  const AdValue value = paidValue(net.simulation().secondAppOpenRevenue, net.simulation().currency);
  post([this, value] {
    if (onAdFullScreenContentOpened) onAdFullScreenContentOpened();
    if (onAdImpressionRecorded) onAdImpressionRecorded();
    if (onAdPaid) onAdPaid(value);
  });
}

}  // namespace platform
