/*
 * Simulates the icon SDK from start-up to reward, with answers arriving through the shared clock.
 * The SDK owns a Core holding the state that placements share; placements and delayed callbacks
 * hold only weak references, so work that outlives its target does nothing. A placement moves from
 * pending to showing, then back to idle on a click or when its time runs out. start() has to
 * succeed before a placement can be created.
 */
#include "platform/audioads/local_icon_ad_sdk.h"

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "platform/audioads/icon_ad_view.h"

namespace platform {
namespace {
constexpr const char* kLog = "audio_ads";
}  // namespace

class LocalIconPlacement;

// The SDK holds the lasting strong reference. Engine, clock and simulation are plain references,
// so they must outlive the Core.
struct LocalIconAdSdk::Core {
  gr::Engine& engine;
  SimClock& clock;
  AudioAdSimulation& simulation;
  ListenerList<IconAdSdkListener> listeners;
  std::mt19937_64 rng;
  IconAdLogLevel logLevel = IconAdLogLevel::Error;
  bool starting = false;
  bool initialized = false;
  bool paused = false;
  int starts = 0;
  size_t nextCreative = 0;
  IconAdView* view = nullptr;
  // Weak, so a placement its owner drops stops counting as showing without any clean-up here.
  std::weak_ptr<LocalIconPlacement> showing;  // the placement whose icon is up

  // The seed is offset by one so these draws do not repeat the sequence of the audio-ad player,
  // which uses the seed itself.
  Core(gr::Engine& e, SimClock& c, AudioAdSimulation& s) : engine(e), clock(c), simulation(s), rng(s.seed + 1) {}

  void debug(const std::string& line) const {
    if (logLevel == IconAdLogLevel::Debug) gr::log::debug(kLog, line);
  }
  bool draw(double chance) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < chance; }
  // Takes the creatives in turn: with three of them the indexes run 0, 1, 2, 0. The built-in one
  // for an empty list also avoids a modulo by zero.
  AdCreative creative() {
    if (simulation.creatives.empty()) return AdCreative{"健身音乐", "#7C4DFF", "#00BFA5"};
    return simulation.creatives[nextCreative++ % simulation.creatives.size()];
  }
  // Builds the view on first use and reuses it. When the view reports itself gone the pointer is
  // cleared, so the next icon gets a new view instead of a dangling one.
  IconAdView& ensureView() {
    if (view) return *view;
    view = &IconAdView::create(engine.scene());
    view->onGone = [this] { view = nullptr; };
    return *view;
  }
};

// ---------------------------------------------------------------- placement

class LocalIconPlacement : public IconAdPlacement, public std::enable_shared_from_this<LocalIconPlacement> {
 public:
  LocalIconPlacement(std::weak_ptr<LocalIconAdSdk::Core> core, std::string id)
      : core_(std::move(core)), id_(std::move(id)) {}
  // Dropping the placement withdraws its pending answer or takes its icon down. With the Core
  // already gone there is nothing left to cancel.
  ~LocalIconPlacement() override {
    if (auto core = core_.lock()) {
      core->clock.cancel(timer_);
      if (showing_ && core->view) core->view->hideIcon();
    }
  }

  Subscription subscribe(IconAdPlacementListener listener) override {
    return listeners_.subscribe(std::move(listener));
  }
  void setLayout(const IconAdLayout& layout) override { layout_ = layout; }
  IconAdLayout layout() const override { return layout_; }
  // Keeps only whether an id was given, not the id; an empty one counts as none.
  void setPublisherUserId(const std::string& id) override { publisherSet_ = !id.empty(); }
  bool hasPublisherUserId() const override { return publisherSet_; }
  bool isShowing() const override { return showing_; }

  void announce() {
    auto core = core_.lock();
    if (!core) return;
    // Posted rather than called directly, so the creator can subscribe to the new placement before
    // the report arrives.
    core->clock.post([weak = weak_from_this()] {
      if (auto self = weak.lock())
        self->listeners_.notify([](const IconAdPlacementListener& l) {
          if (l.onAvailabilityChanged) l.onAvailabilityChanged(true);
        });
    });
  }

  void show() override {
    auto core = core_.lock();
    // Reported inside the call, because the clock is reached through the Core and that no longer
    // exists. The refusals below are posted instead, so their listeners run after show() has
    // returned.
    if (!core) return failNow("the icon ad SDK is gone");
    if (pending_ || showing_) return failLater(*core, "an icon ad is already showing");
    if (core->showing.lock()) return failLater(*core, "another placement's icon is on screen");
    pending_ = true;
    timer_ = core->clock.after(core->simulation.requestDelay, [weak = weak_from_this()] {
      if (auto self = weak.lock()) self->answerShow();
    });
  }

  // Shared by a touch on the icon and clickIcon(). The icon is taken down before the reward is
  // reported, so a listener may call show() again straight away; a second click finds showing_
  // false and grants nothing.
  void click() {
    auto core = core_.lock();
    if (!core || !showing_) return;
    core->engine.audio().play(gr::AudioPlayer::Opponent, core->simulation.sound);
    hide(*core);
    listeners_.notify([](const IconAdPlacementListener& l) {
      if (l.onRewardGranted) l.onRewardGranted();
    });
  }

 private:
  void answerShow() {
    auto core = core_.lock();
    if (!core) return;
    // Cleared before the draw, so a listener told of "no fill" can retry at once without being
    // refused as already showing.
    pending_ = false;
    if (!core->draw(core->simulation.iconFill)) return failNow("no fill");
    showing_ = true;
    core->showing = weak_from_this();
    core->ensureView().showIcon(layout_, core->creative(), [weak = weak_from_this()] {
      if (auto self = weak.lock()) self->click();
    });
    core->debug("icon ad shown");
    // timer_ held the request delay until now and from here holds the display time. Running out
    // only hides the icon; the reward comes from click() alone.
    timer_ = core->clock.after(core->simulation.iconSeconds, [weak = weak_from_this()] {
      auto self = weak.lock();
      if (!self) return;
      if (auto c = self->core_.lock()) self->hide(*c);
    });
    listeners_.notify([](const IconAdPlacementListener& l) {
      if (l.onShown) l.onShown();
    });
  }

  // Also cancels the display timer, so after a click it cannot fire later and take down an icon
  // shown since.
  void hide(LocalIconAdSdk::Core& core) {
    core.clock.cancel(timer_);
    showing_ = false;
    core.showing.reset();
    if (core.view) core.view->hideIcon();
  }

  void failNow(const std::string& reason) {
    listeners_.notify([&reason](const IconAdPlacementListener& l) {
      if (l.onShowFailed) l.onShowFailed(reason);
    });
  }
  void failLater(LocalIconAdSdk::Core& core, std::string reason) {
    core.clock.post([weak = weak_from_this(), reason = std::move(reason)] {
      if (auto self = weak.lock()) self->failNow(reason);
    });
  }

  std::weak_ptr<LocalIconAdSdk::Core> core_;
  std::string id_;
  ListenerList<IconAdPlacementListener> listeners_;
  IconAdLayout layout_;
  bool publisherSet_ = false;
  bool pending_ = false;
  bool showing_ = false;
  SimClock::TimerId timer_ = 0;
};

// ---------------------------------------------------------------- SDK

LocalIconAdSdk::LocalIconAdSdk(gr::Engine& engine, SimClock& clock, AudioAdSimulation& simulation)
    : core_(std::make_shared<Core>(engine, clock, simulation)) {}

// onGone points into the Core, so it is cleared before the node is destroyed and cannot be called
// during or after the Core's end.
LocalIconAdSdk::~LocalIconAdSdk() {
  if (core_->view) {
    core_->view->onGone = nullptr;
    core_->view->node().destroy();
  }
}

LocalIconAdSdk::Subscription LocalIconAdSdk::subscribe(IconAdSdkListener listener) {
  return core_->listeners.subscribe(std::move(listener));
}

void LocalIconAdSdk::setLogLevel(IconAdLogLevel level) { core_->logLevel = level; }
IconAdLogLevel LocalIconAdSdk::logLevel() const { return core_->logLevel; }
bool LocalIconAdSdk::isInitialized() const { return core_->initialized; }
bool LocalIconAdSdk::paused() const { return core_->paused; }
int LocalIconAdSdk::starts() const { return core_->starts; }
IconAdView* LocalIconAdSdk::view() const { return core_->view; }
bool LocalIconAdSdk::iconShown() const { return core_->showing.lock() != nullptr; }

// Each start-up gets one delayed answer. A call while one is under way is covered by that answer,
// and a call after success is answered again without counting as a new start. After a failure,
// starting is false again and the next call tries afresh.
void LocalIconAdSdk::start(const std::string& applicationKey) {
  Core& core = *core_;
  auto answer = [weak = std::weak_ptr<Core>(core_)](bool ok, std::string error) {
    auto c = weak.lock();
    if (!c) return;
    c->starting = false;
    // Success sticks: no later answer can turn initialized back to false.
    c->initialized = c->initialized || ok;
    c->debug(ok ? "start-up complete" : "start-up failed: " + error);
    c->listeners.notify([ok, &error](const IconAdSdkListener& l) {
      if (ok && l.onInitialized) l.onInitialized();
      if (!ok && l.onInitializationFailed) l.onInitializationFailed(error);
    });
  };
  if (core.initialized) return core.clock.post([answer] { answer(true, {}); });
  if (core.starting) return;
  core.starting = true;
  ++core.starts;
  std::string error;
  // The outcome is settled now and only delivered after the delay, so changing initFails meanwhile
  // has no effect. An empty error text means success.
  if (core.simulation.initFails)
    error = "the SDK refused to start";
  else if (applicationKey.empty())
    error = "no application key";
  else if (!looksLikeIconApplicationKey(applicationKey))
    error = "the application key is not valid";
  core.clock.after(core.simulation.initDelay, [answer, error] { answer(error.empty(), error); });
}

std::shared_ptr<IconAdPlacement> LocalIconAdSdk::createIconPlacement(const std::string& placementId) {
  if (!core_->initialized) {
    gr::log::error(kLog, "Failed to create icon placement: the icon ad SDK is not initialised");
    return nullptr;
  }
  // announce() needs weak_from_this(), which is empty until a shared_ptr owns the placement, so
  // the constructor cannot call it.
  auto placement = std::make_shared<LocalIconPlacement>(core_, placementId);
  placement->announce();
  return placement;
}

// Records the state for paused() and logs it; no timer or icon is touched here.
void LocalIconAdSdk::onApplicationPause(bool paused) {
  core_->paused = paused;
  core_->debug(paused ? "application paused" : "application resumed");
}

bool LocalIconAdSdk::clickIcon() {
  // The strong reference keeps the placement alive if a reward listener drops its owner's pointer.
  auto showing = core_->showing.lock();
  if (!showing) return false;
  showing->click();
  return true;
}

}  // namespace platform
