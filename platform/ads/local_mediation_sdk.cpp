/*
 * Simulates an ad mediation SDK: it answers loads after a delay, puts ads on the overlay and tells
 * the listener of each format what happened. Full-screen ads are kept in units_ and go from load
 * through answerLoad to show, which uses the loaded ad up. Banner and MREC views are kept in
 * views_ and go round a loop of startViewLoad, answerViewLoad and scheduleRefresh. Reports are
 * mostly posted to the network's clock, so they arrive outside the call that caused them; a load's
 * success and a view's load failure are told directly, as those already run from a timer.
 */
#include "platform/ads/local_mediation_sdk.h"

#include "engine/core/log.h"
#include "platform/ads/ad_overlay.h"

namespace platform {
namespace {

constexpr const char* kLog = "ads";

// This and isView split the formats between units_ and views_. A format in neither would have its
// load, show and createView calls ignored.
bool isFullScreen(AdFormat f) {
  return f == AdFormat::Interstitial || f == AdFormat::Rewarded || f == AdFormat::AppOpen;
}
bool isView(AdFormat f) { return f == AdFormat::Banner || f == AdFormat::MRec; }

// Callbacks handed to the network's clock or the overlay run only while the SDK lives.
template <class Fn>
auto guarded(const std::shared_ptr<bool>& alive, Fn fn) {
  // Only a weak_ptr is captured, so a waiting timer does not keep the flag alive. The generic
  // arguments let one wrapper serve callbacks without parameters as well as onClosed with its
  // bool.
  return [alive = std::weak_ptr<bool>(alive), fn = std::move(fn)](auto&&... args) {
    if (!alive.expired()) fn(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace

LocalMediationSdk::LocalMediationSdk(LocalAdNetwork& network) : network_(network) {}

LocalMediationSdk::~LocalMediationSdk() {
  // The flag goes first, so timers still waiting in the network, and callbacks raised while the
  // views are removed, no longer reach this object.
  alive_.reset();
  // Asked first because overlay() would create a missing overlay just to remove views from it.
  if (network_.hasOverlay()) {
    for (auto& [key, view] : views_) network_.overlay().destroyView(view.view);
  }
}

const AdListener* LocalMediationSdk::listener(AdFormat format) const {
  // Reports call this when they are delivered, not when they are posted, so a listener set in
  // between still gets them. Null means nobody listens for that format.
  auto it = listeners_.find(format);
  return it == listeners_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- start-up

void LocalMediationSdk::initializeSdk(std::function<void(const SdkConfiguration&)> onInitialized) {
  // Every caller is answered through this one list: the first call starts the delay, calls during
  // it only join the list, and calls after start-up get a posted answer.
  if (onInitialized) initWaiters_.push_back(std::move(onInitialized));
  if (initialized_) {
    network_.post(guarded(alive_, [this] {
      // Moved out before the calls, so a waiter that calls initializeSdk again adds to
      // initWaiters_ and not to the list being walked.
      auto waiters = std::move(initWaiters_);
      for (auto& w : waiters) w(SdkConfiguration{true, "VN"});
    }));
    return;
  }
  if (initializing_) return;
  initializing_ = true;
  if (sdkKey_.empty()) gr::log::warning(kLog, "Failed to check 'sdk key': none was set before the SDK started");
  network_.after(network_.simulation().initDelay, guarded(alive_, [this] {
                   // Set before the waiters run, so a load started inside one of them is accepted.
                   initialized_ = true;
                   initializing_ = false;
                   auto waiters = std::move(initWaiters_);
                   for (auto& w : waiters) w(SdkConfiguration{true, "VN"});
                 }));
}

void LocalMediationSdk::notifyForeground() {
  network_.post(guarded(alive_, [this] {
    if (foreground_) foreground_();
  }));
}

// ---------------------------------------------------------------- reports

AdInfo LocalMediationSdk::makeInfo(AdFormat format, const std::string& unit) {
  // Each call draws a network and takes a new creative id, so it runs once per filled load and the
  // result is passed on to that ad's later reports. Revenue is fixed here too: a changed setting
  // counts from the next load. showId stays 0 until show sets it.
  AdInfo info;
  info.adUnitIdentifier = unit;
  info.format = format;
  info.networkName = network_.drawNetwork();
  info.placement = network_.settings().placementOf(format);
  info.creativeIdentifier = network_.nextCreativeId();
  info.revenue = network_.simulation().revenueOf(format);
  info.currency = network_.simulation().currency;
  return info;
}

void LocalMediationSdk::reportLoadFailed(AdFormat format, const std::string& unit, AdError error) {
  // Unit and error are captured by copy, since the caller's strings may be gone when the post
  // runs.
  network_.post(guarded(alive_, [this, format, unit, error] {
    if (const AdListener* l = listener(format); l && l->onLoadFailed) l->onLoadFailed(unit, error);
  }));
}

void LocalMediationSdk::reportDisplayFailed(AdFormat format, const std::string& unit, AdError error, AdInfo info) {
  network_.post(guarded(alive_, [this, format, unit, error, info] {
    if (const AdListener* l = listener(format); l && l->onDisplayFailed) l->onDisplayFailed(unit, error, info);
  }));
}

void LocalMediationSdk::reportInfo(AdFormat format, AdListener::Info AdListener::*event, const std::string& unit,
                                   const AdInfo& info) {
  // The member pointer picks which AdListener callback to run, so one function serves the events
  // that carry just a unit and its info.
  network_.post(guarded(alive_, [this, format, event, unit, info] {
    if (const AdListener* l = listener(format); l && l->*event) (l->*event)(unit, info);
  }));
}

// ---------------------------------------------------------------- full-screen ads

void LocalMediationSdk::load(AdFormat format, const std::string& unit) {
  if (!isFullScreen(format)) return;
  if (!initialized_) return reportLoadFailed(format, unit, {AdError::kNotInitialized, "SDK not initialized"});
  if (unit.empty()) return reportLoadFailed(format, unit, {AdError::kInvalidUnit, "Invalid ad unit id"});
  // The first load creates the entry. Format is part of the key, so one id used for two formats
  // has two separate states.
  FullUnit& u = units_[{format, unit}];
  // A load during a running one is dropped, as the pending answer serves both. One that finds an
  // ad ready repeats onLoaded for that same ad. Neither counts as a request.
  if (u.loading) return;
  if (u.ready) return reportInfo(format, &AdListener::onLoaded, unit, u.info);
  u.loading = true;
  ++u.requests;
  // The delay is read now, but reachability and fill are read in answerLoad, so changing those
  // during the wait still affects this load.
  network_.after(network_.simulation().loadDelay, guarded(alive_, [this, format, unit] { answerLoad(format, unit); }));
}

void LocalMediationSdk::answerLoad(AdFormat format, const std::string& unit) {
  FullUnit& u = units_[{format, unit}];
  // Cleared before any report, so a listener can start the next load from its callback.
  u.loading = false;
  if (!network_.simulation().reachable) return reportLoadFailed(format, unit, {AdError::kNoNetwork, "No network"});
  if (!network_.drawFill()) return reportLoadFailed(format, unit, {AdError::kNoFill, "No Fill"});
  // Ready and info are set before onLoaded runs, so the listener may call show from inside it.
  u.ready = true;
  u.info = makeInfo(format, unit);
  if (const AdListener* l = listener(format); l && l->onLoaded) l->onLoaded(unit, u.info);
}

bool LocalMediationSdk::isReady(AdFormat format, const std::string& unit) const {
  auto it = units_.find({format, unit});
  return it != units_.end() && it->second.ready;
}

bool LocalMediationSdk::isLoading(AdFormat format, const std::string& unit) const {
  auto it = units_.find({format, unit});
  if (it != units_.end()) return it->second.loading;
  auto v = views_.find({format, unit});
  return v != views_.end() && v->second.loading;
}

int LocalMediationSdk::loadRequests(AdFormat format, const std::string& unit) const {
  auto it = units_.find({format, unit});
  return it == units_.end() ? 0 : it->second.requests;
}

void LocalMediationSdk::show(AdFormat format, const std::string& unit) {
  if (!isFullScreen(format)) return;
  auto it = units_.find({format, unit});
  if (it == units_.end() || !it->second.ready) {
    // No ad was loaded, so this info carries only unit and format; revenue and showId stay 0.
    AdInfo info;
    info.adUnitIdentifier = unit;
    info.format = format;
    return reportDisplayFailed(format, unit, {AdError::kNotReady, "Ad not ready"}, info);
  }
  FullUnit& u = it->second;
  // The ad is used up before the outcome is known, so a show that fails below needs a new load as
  // well.
  u.ready = false;
  AdInfo info = u.info;
  // The number goes into the copy, not the stored info. Shows that fail after this point carry one
  // too.
  info.showId = lastShowId_ = network_.nextShowId();
  if (format == AdFormat::Rewarded && network_.simulation().rewarded == RewardedOutcome::Fail)
    return reportDisplayFailed(format, unit, {AdError::kDisplayFailed, "Failed to display ad"}, info);
  if (network_.overlay().fullScreenShowing())
    return reportDisplayFailed(format, unit, {AdError::kDisplayFailed, "Another ad is on screen"}, info);
  showFullScreen(format, unit, std::move(info));
}

// Outcome, duration and auto-close are read at the moment of the show, so later changes leave this
// ad alone. Each callback holds its own copy of info, which gives all reports of the show the same
// showId.
void LocalMediationSdk::showFullScreen(AdFormat format, const std::string& unit, AdInfo info) {
  const AdSimulationSettings& sim = network_.simulation();
  AdOverlay::FullScreen ad;
  ad.format = format;
  ad.creative = network_.drawCreative();
  ad.network = info.networkName;
  ad.duration = sim.durationOf(format);
  ad.autoClose = sim.autoClose;
  const RewardedOutcome outcome = sim.rewarded;
  ad.onClicked =
      guarded(alive_, [this, format, unit, info] { reportInfo(format, &AdListener::onClicked, unit, info); });
  // With CloseEarly no finish callback is set, so no reward can follow from this show.
  if (format == AdFormat::Rewarded && outcome != RewardedOutcome::CloseEarly) {
    const int times = outcome == RewardedOutcome::WatchTwice ? 2 : 1;
    ad.onFinished = guarded(alive_, [this, unit, info, times] { grantReward(unit, info, times); });
  }
  ad.onClosed =
      guarded(alive_, [this, format, unit, info](bool) { reportInfo(format, &AdListener::onHidden, unit, info); });
  network_.overlay().showFullScreen(std::move(ad));
  // Posts that are due together run in the order they were set, so the listener hears of the
  // display before the revenue.
  reportInfo(format, &AdListener::onDisplayed, unit, info);
  reportInfo(format, &AdListener::onRevenuePaid, unit, info);
  if (format == AdFormat::Rewarded && outcome == RewardedOutcome::CloseEarly) {
    // The player gives up half-way: the close button before the end.
    network_.after(sim.durationOf(format) * 0.5, guarded(alive_, [this, showId = info.showId] {
                     // At the default 15 seconds this runs after 7.5. The id test keeps a timer
                     // left over from a video closed sooner from closing a later one.
                     if (lastShowId_ == showId && network_.overlay().fullScreenShowing())
                       network_.overlay().pressClose();
                   }));
  }
}

void LocalMediationSdk::grantReward(const std::string& unit, const AdInfo& info, int times) {
  for (int i = 0; i < times; ++i) {
    network_.post(guarded(alive_, [this, unit, info] {
      if (const AdListener* l = listener(AdFormat::Rewarded); l && l->onRewardReceived)
        l->onRewardReceived(unit, AdReward{}, info);
    }));
  }
}

// ---------------------------------------------------------------- banner and MREC views

void LocalMediationSdk::createView(AdFormat format, const std::string& unit, BannerPosition position) {
  if (!isView(format)) return;
  const Key key{format, unit};
  // A second create keeps the existing view with its position and state.
  if (views_.count(key)) {
    gr::log::warning(kLog, std::string("Failed to create ") + toString(format) + " view '" + unit + "': it exists");
    return;
  }
  ViewUnit& v = views_[key];
  AdOverlay::ViewLayout layout;
  layout.name = format == AdFormat::Banner ? "MediationBanner" : "MediationMrec";
  layout.size = format == AdFormat::Banner ? glm::vec2(720, 112) : glm::vec2(600, 500);
  layout.position = position;
  layout.creative = AdCreative{"", "#444444", "#222222"};
  // The callback carries the key, not a reference into views_, so a click that arrives after
  // destroyView finds no entry and does nothing.
  v.view =
      network_.overlay().createView(layout, guarded(alive_, [this, key] { clickView(key.first, key.second); }), {});
  // The first load starts on the next tick, so extras set right after creation apply to it.
  network_.post(guarded(alive_, [this, key] { startViewLoad(key); }));
}

void LocalMediationSdk::setViewExtraParameter(AdFormat format, const std::string& unit, const std::string& k,
                                              const std::string& value) {
  // Ignored for a view that does not exist, so createView has to come first.
  if (auto it = views_.find({format, unit}); it != views_.end()) it->second.extras[k] = value;
}

void LocalMediationSdk::setViewBackgroundColor(AdFormat format, const std::string& unit, const std::string& hex) {
  if (auto it = views_.find({format, unit}); it != views_.end()) it->second.background = hex;
}

std::string LocalMediationSdk::viewExtra(AdFormat format, const std::string& unit, const std::string& k) const {
  auto it = views_.find({format, unit});
  if (it == views_.end()) return {};
  auto e = it->second.extras.find(k);
  return e == it->second.extras.end() ? std::string() : e->second;
}

void LocalMediationSdk::loadView(AdFormat format, const std::string& unit) {
  const Key key{format, unit};
  auto it = views_.find(key);
  if (it == views_.end()) return;
  // The waiting refresh is dropped because this load replaces it; the answer sets the next one.
  network_.cancel(it->second.refresh);
  it->second.refresh = 0;
  startViewLoad(key);
}

void LocalMediationSdk::startViewLoad(const Key& key) {
  auto it = views_.find(key);
  // Creation, loadView and the refresh timer all end up here, and the loading flag merges
  // overlapping requests into one.
  if (it == views_.end() || it->second.loading) return;
  it->second.loading = true;
  network_.after(network_.simulation().loadDelay, guarded(alive_, [this, key] { answerViewLoad(key); }));
}

void LocalMediationSdk::answerViewLoad(const Key& key) {
  auto it = views_.find(key);
  // The view may have been destroyed during the wait; its load is not cancelled then, only ignored
  // here.
  if (it == views_.end()) return;
  ViewUnit& v = it->second;
  v.loading = false;
  AdError error;
  // Start-up is tested at the answer, not at the request as in load. With the defaults, a view
  // created together with initializeSdk is answered after about 1 second, when the 0.5 seconds of
  // start-up are over.
  if (!initialized_)
    error = {AdError::kNotInitialized, "SDK not initialized"};
  else if (!network_.simulation().reachable)
    error = {AdError::kNoNetwork, "No network"};
  else if (!network_.drawFill())
    error = {AdError::kNoFill, "No Fill"};
  if (error.code != 0) {
    // A failure also schedules the next try, and a creative loaded earlier stays up. This comes
    // before the listener call because the listener may destroy the view, and views_[key] in
    // scheduleRefresh would then add an empty entry.
    scheduleRefresh(key);
    if (const AdListener* l = listener(key.first); l && l->onLoadFailed) l->onLoadFailed(key.second, error);
    return;
  }
  v.loaded = true;
  // The new creative has not been seen yet, so it pays its own impression.
  v.impressed = false;
  v.info = makeInfo(key.first, key.second);
  AdCreative creative = network_.drawCreative();
  network_.overlay().setViewCreative(v.view, creative);
  scheduleRefresh(key);
  if (const AdListener* l = listener(key.first); l && l->onLoaded) l->onLoaded(key.second, v.info);
  // Works from the key again, since the listener may just have hidden or destroyed the view.
  updateViewScreen(key);
}

void LocalMediationSdk::scheduleRefresh(const Key& key) {
  ViewUnit& v = views_[key];
  // Dropping the old timer first keeps one refresh per view. The interval counts from the answer,
  // so with 30 seconds and a load delay of 1 a new creative comes about every 31 seconds. An
  // interval of 0 or less turns refreshing off.
  network_.cancel(v.refresh);
  v.refresh = 0;
  const double every = network_.simulation().bannerRefresh;
  if (!v.autoRefresh || every <= 0.0) return;
  v.refresh = network_.after(every, guarded(alive_, [this, key] {
                               if (auto it = views_.find(key); it != views_.end()) {
                                 it->second.refresh = 0;
                                 startViewLoad(key);
                               }
                             }));
}

// Shows the view when it is wanted and holds a creative; the first time a creative is seen it
// pays its impression.
void LocalMediationSdk::updateViewScreen(const Key& key) {
  auto it = views_.find(key);
  if (it == views_.end()) return;
  ViewUnit& v = it->second;
  const bool onScreen = v.visible && v.loaded;
  network_.overlay().setViewVisible(v.view, onScreen);
  // Hiding and showing the same creative pays once. One that loads while the view is hidden pays
  // when the view is next shown.
  if (onScreen && !v.impressed) {
    v.impressed = true;
    reportInfo(key.first, &AdListener::onRevenuePaid, key.second, v.info);
  }
}

void LocalMediationSdk::showView(AdFormat format, const std::string& unit) {
  auto it = views_.find({format, unit});
  if (it == views_.end()) return;
  // Remembered even without a creative; answerViewLoad then brings the view up.
  it->second.visible = true;
  updateViewScreen(it->first);
}

void LocalMediationSdk::hideView(AdFormat format, const std::string& unit) {
  auto it = views_.find({format, unit});
  if (it == views_.end()) return;
  it->second.visible = false;
  updateViewScreen(it->first);
}

void LocalMediationSdk::destroyView(AdFormat format, const std::string& unit) {
  auto it = views_.find({format, unit});
  if (it == views_.end()) return;
  network_.cancel(it->second.refresh);
  network_.overlay().destroyView(it->second.view);
  views_.erase(it);
}

void LocalMediationSdk::startViewAutoRefresh(AdFormat format, const std::string& unit) {
  auto it = views_.find({format, unit});
  // A repeated start leaves the running timer alone, so it does not push the refresh back.
  if (it == views_.end() || it->second.autoRefresh) return;
  it->second.autoRefresh = true;
  // During a load nothing is set here, because its answer schedules the refresh.
  if (!it->second.loading) scheduleRefresh(it->first);
}

void LocalMediationSdk::stopViewAutoRefresh(AdFormat format, const std::string& unit) {
  auto it = views_.find({format, unit});
  if (it == views_.end()) return;
  // A load already under way still finishes and shows its creative; the cleared flag stops its
  // answer from scheduling another.
  it->second.autoRefresh = false;
  network_.cancel(it->second.refresh);
  it->second.refresh = 0;
}

bool LocalMediationSdk::hasView(AdFormat format, const std::string& unit) const {
  return views_.count({format, unit}) != 0;
}

bool LocalMediationSdk::viewOnScreen(AdFormat format, const std::string& unit) const {
  auto it = views_.find({format, unit});
  // The same condition as in updateViewScreen; the two have to stay in step.
  return it != views_.end() && it->second.visible && it->second.loaded;
}

bool LocalMediationSdk::viewAutoRefresh(AdFormat format, const std::string& unit) const {
  auto it = views_.find({format, unit});
  return it != views_.end() && it->second.autoRefresh;
}

bool LocalMediationSdk::clickView(AdFormat format, const std::string& unit) {
  auto it = views_.find({format, unit});
  // Only a view that is wanted and loaded can be clicked; otherwise nothing is reported and the
  // result is false.
  if (it == views_.end() || !it->second.visible || !it->second.loaded) return false;
  reportInfo(format, &AdListener::onClicked, unit, it->second.info);
  return true;
}

void LocalMediationSdk::showMediationDebugger() {
  std::string text = "Mediation debugger: sdk " + std::string(initialized_ ? "initialised" : "not initialised");
  // Units appear once a load has created their entry. One reads as empty after a failed load or
  // once its ad was shown.
  for (const auto& [key, u] : units_) {
    text += "; " + std::string(toString(key.first)) + " " + key.second +
            (u.ready     ? " ready"
             : u.loading ? " loading"
                         : " empty");
  }
  for (const auto& [key, v] : views_) {
    text += "; " + std::string(toString(key.first)) + " view " + key.second + (v.loaded ? " loaded" : " empty") +
            (v.visible ? " shown" : " hidden");
  }
  gr::log::info(kLog, text);
}

}  // namespace platform
