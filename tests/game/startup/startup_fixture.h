#pragma once
// A launch of the game in a headless engine: the loading scene with the simulated ad networks
// (fill 1, 1 s loads, 3 s app-open ads that close by themselves), a recording analytics service,
// a remote configuration given per test, and the consent stand-in.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/automation/context.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "game/platform/ads_test_support.h"
#include "game/services/Advertisements.h"
#include "game/services/ad_services_fixture.h"
#include "game/startup/Application.h"
#include "game/startup/Lobby.h"
#include "game/state/common.h"
#include "platform/ads/local_ads.h"
#include "platform/consent/local_consent.h"
#include "platform/remote_config/local_remote_config.h"
#include "platform/services.h"

namespace startup::test {

using platform::ConsentAnswer;
using Ultility::common;

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr const char* kAppOpenOn = R"({"AOA_MAX_on_off": true})";
inline constexpr const char* kNoNetwork = "";  // every fetch fails

class LaunchTest : public ::testing::Test {
 protected:
  LaunchTest() : automation(engine) {
    common::resetToDefaults();
    Application::targetFrameRate = -1;
    Application::sleepTimeout = 0;
  }
  ~LaunchTest() override {
    engine.frame(0.0f);  // carries out pending destroys before the teardown
    engine.shutdown();
    common::attachPrefs(nullptr);
    common::resetToDefaults();
  }

  // A launch after an earlier one: the first launch's marks are stored.
  void storeReturningPlayer() {
    engine.prefs().setString(common::IS_FIRST_OPEN_GAME, "NOT_FIRST");
    engine.prefs().setString(platform::LocalConsent::kStoreKey, "accept");
  }
  // Enters the loading scene; the consent step and everything after it run from the next frame.
  void launch(std::optional<ConsentAnswer> answer = ConsentAnswer::Accept, const std::string& remoteDoc = kAppOpenOn) {
    useRemote(remoteDoc);
    consent = &services.setConsent(std::make_unique<platform::LocalConsent>(engine, answer));
    ASSERT_TRUE(Lobby::enter(engine));
    ASSERT_TRUE(engine.scene().bindErrors().empty()) << engine.scene().bindErrors().front();
    ASSERT_NE(Lobby::Instance, nullptr);
  }
  // The remote configuration serves `remoteDoc` (empty: every fetch fails).
  void useRemote(const std::string& remoteDoc) {
    remote = &services.setRemoteConfig(std::make_unique<platform::LocalRemoteConfig>(
        engine,
        remoteDoc.empty() ? platform::RemoteConfigOptions::off() : platform::RemoteConfigOptions::document(remoteDoc)));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  void seconds(double s) {
    const double until = engine.time().unscaledTime + s - 1e-6;
    while (engine.time().unscaledTime < until) engine.frame(kFrame);
  }
  // Frames until `done` holds; false after `limit` seconds of unscaled time.
  bool runUntil(const std::function<bool()>& done, double limit = 40.0) {
    const double until = engine.time().unscaledTime + limit;
    while (!done()) {
      if (engine.time().unscaledTime > until) return false;
      engine.frame(kFrame);
    }
    return true;
  }
  bool inGym() { return engine.scene().name() == Lobby::kGymScene; }
  // Unscaled seconds from now until the gym is entered; -1 when it is not within `limit`.
  double secondsToGym(double limit = 40.0) {
    const double from = engine.time().unscaledTime;
    if (!runUntil([this] { return inGym(); }, limit)) return -1.0;
    return engine.time().unscaledTime - from;
  }
  int rootsNamed(const std::string& name) {
    int n = 0;
    for (const gr::Node* root : engine.scene().roots()) n += root->name() == name && !root->destroyed();
    return n;
  }

  gr::Engine engine;
  gr::test::TimedLines log{engine};
  gr::automation::Context automation;
  platform::Services& services = platform::services(engine);
  gr::test::RecordingAnalytics& analytics = services.setAnalytics(std::make_unique<gr::test::RecordingAnalytics>());
  platform::LocalAds& ads = services.setAds(std::make_unique<platform::LocalAds>(engine, gr::test::testAdSettings()));
  platform::LocalRemoteConfig* remote = nullptr;
  platform::LocalConsent* consent = nullptr;
};

}  // namespace startup::test
