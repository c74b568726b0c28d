#pragma once
// LocalAdNetwork: what the two simulated SDKs share: the settings and the knobs automation
// turns (fill, latency, durations, the rewarded outcome, reachability), one seeded random
// source for fill and creatives (apart from the game's, so ads never shift game draws), a
// clock of unscaled time with timers, and the overlay the ads are drawn on.
// - Timers run from the overlay's update, in due order (ties: the order they were set).
//   The network keeps running while the engine is paused behind a full-screen ad.
// - The overlay is the node "AdsOverlay" with a Canvas and an AdOverlay component: the one a
//   content file put in the scene (the persistent service objects), else a persistent root
//   created on first use. If something destroys it, the next use creates a new one (its
//   views are gone then).
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/ad_settings.h"
#include "platform/sim_clock.h"

namespace gr {
class Engine;
}

namespace platform {

class AdOverlay;

class LocalAdNetwork {
 public:
  using TimerId = SimClock::TimerId;

  LocalAdNetwork(gr::Engine& engine, AdSettings settings);
  ~LocalAdNetwork();
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  gr::Engine& engine() const { return engine_; }
  const AdSettings& settings() const { return settings_; }
  AdSimulationSettings& simulation() { return settings_.simulation; }
  const AdSimulationSettings& simulation() const { return settings_.simulation; }

  // -- clock (unscaled seconds since creation)
  double now() const { return clock_.now(); }
  TimerId after(double seconds, std::function<void()> fn);
  void post(std::function<void()> fn) { after(0.0, std::move(fn)); }
  void cancel(TimerId id);
  void tick(double dt) { clock_.tick(dt); }
  std::size_t pendingTimers() const { return clock_.pending(); }

  // -- draws
  bool drawFill();
  std::string drawNetwork();
  AdCreative drawCreative();
  std::int64_t nextShowId() { return ++showIds_; }
  std::string nextCreativeId();

  // -- the overlay (created when missing)
  AdOverlay& overlay();
  bool hasOverlay() const { return overlay_ != nullptr; }
  void overlayGone(AdOverlay* overlay);

 private:
  gr::Engine& engine_;
  AdSettings settings_;
  std::mt19937_64 rng_;
  SimClock clock_;
  std::int64_t showIds_ = 0;
  std::int64_t creativeIds_ = 0;
  AdOverlay* overlay_ = nullptr;
};

}  // namespace platform
