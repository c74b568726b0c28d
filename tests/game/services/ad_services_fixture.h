#pragma once
// A run's ad set-up for the mediation-manager and banner tests: an engine, a recording analytics
// service, the simulated networks with the test knobs (game/platform/ads_test_support.h), and
// the persistent service objects of content/prefabs/Services.json.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "game/platform/ads_test_support.h"
#include "game/register_game_components.h"
#include "game/services/AdManager.h"
#include "game/services/Advertisements.h"
#include "game/services/FireBaseManager.h"
#include "game/state/common.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/local_ads.h"
#include "platform/services.h"

namespace gr::test {

// Log lines with the game time each was written at (retry delays are read off it).
class TimedLines {
 public:
  explicit TimedLines(const gr::Engine& engine) : engine_(engine) {
    gr::log::setStderr(false);
    gr::log::setCapture([this](gr::log::Level level, std::string_view, std::string_view text) {
      std::lock_guard lock(mutex_);
      lines_.push_back({std::string(text), engine_.time().time, level});
    });
  }
  ~TimedLines() {
    gr::log::setCapture(nullptr);
    gr::log::setStderr(true);
  }
  std::vector<double> times(const std::string& part) const {
    std::lock_guard lock(mutex_);
    std::vector<double> out;
    for (const auto& l : lines_)
      if (l.text.find(part) != std::string::npos) out.push_back(l.time);
    return out;
  }
  int count(const std::string& part) const { return static_cast<int>(times(part).size()); }
  bool has(const std::string& part) const { return count(part) > 0; }
  // Lines at `level` or above.
  std::vector<std::string> atLeast(gr::log::Level level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& l : lines_)
      if (l.level >= level) out.push_back(l.text);
    return out;
  }

 private:
  struct Line {
    std::string text;
    double time;
    gr::log::Level level;
  };
  const gr::Engine& engine_;
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

class AdServicesTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  AdServicesTest() {
    registerGameComponents();
    Ultility::common::resetToDefaults();
    Ultility::common::attachPrefs(&engine.prefs());
  }
  ~AdServicesTest() override {
    // Views dropped since the last frame are destroyed at the end of a frame; shutting down with
    // destroys pending would free them twice (Scene::clear does not flush them first).
    engine.frame(0.0f);
    engine.shutdown();
    Ultility::common::attachPrefs(nullptr);
    Ultility::common::resetToDefaults();
  }

  // The service objects, awake, with the analytics fetch done (so gated events go out).
  void createServices() {
    engine.scene().instantiatePrefab("Services", nullptr);
    manager = Vondra::AdManager::registered();
    fb = Vondra::FireBaseManager::registered();
    policy = Advertisements::instant;
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(fb, nullptr);
    ASSERT_NE(policy, nullptr);
    fb->_isFetchDone = true;
    frames(1);  // start() runs
  }
  // ... and the mediation SDK started (interstitial and rewarded loads begin).
  void startSdk() {
    createServices();
    manager->Init({});
    seconds(0.6);
    ASSERT_TRUE(manager->_isSDKMaxInitDone);
  }
  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  void seconds(double s, float dt = kDt) {
    const double until = engine.time().unscaledTime + s - 1e-6;
    while (engine.time().unscaledTime < until) engine.frame(dt);
  }
  bool runUntil(const std::function<bool()>& done, double limit = 30.0) {
    const double until = engine.time().unscaledTime + limit;
    while (!done()) {
      if (engine.time().unscaledTime > until) return false;
      engine.frame(kDt);
    }
    return true;
  }
  platform::AdSimulationSettings& sim() { return ads.network().simulation(); }
  platform::AdOverlay& overlay() { return ads.overlay(); }
  platform::LocalMediationSdk& sdk() { return ads.mediation(); }

  gr::Engine engine;
  TimedLines log{engine};
  platform::Services& services = platform::services(engine);
  RecordingAnalytics* analytics = &services.setAnalytics(std::make_unique<RecordingAnalytics>());
  platform::LocalAds& ads = services.setAds(std::make_unique<platform::LocalAds>(engine, testAdSettings()));
  Vondra::AdManager* manager = nullptr;
  Vondra::FireBaseManager* fb = nullptr;
  Advertisements* policy = nullptr;
};

}  // namespace gr::test
