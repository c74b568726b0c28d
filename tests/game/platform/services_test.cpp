/*
 * Checks that the record of platform services belongs to a single engine. Two engines are stepped
 * by hand in one process, and a fetch, a simulated ad or an automation command on one must leave
 * the other unchanged. The remaining tests follow the record's life: it is made at the first
 * request, still takes events while the scene is torn down, and closes its services after that.
 * Recorded lists of strings prove both the content and the order of what was reported.
 */
#include "platform/services.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/engine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "game/platform/ads_test_support.h"
#include "game/platform/log_capture.h"
#include "game/state/common.h"
#include "platform/ads/ads_automation.h"
#include "platform/ads/local_ads.h"
#include "platform/analytics/analytics_service.h"
#include "platform/remote_config/local_remote_config.h"
#include "platform/remote_config/remote_automation.h"

namespace {

using Json = nlohmann::ordered_json;
using platform::FetchOutcome;
using platform::LocalAds;
using platform::LocalRemoteConfig;
using platform::RemoteConfigOptions;

constexpr float kDt = 1.0f / 60.0f;

void frames(gr::Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.frame(kDt);
}

// One engine of a test process with its own record: a remote configuration serving `who`, the
// simulated ad networks, and an automation context with the services' members and commands.
struct OwnRun {
  // `who` is pasted into the JSON text unescaped, so it must hold no quotes or backslashes; "a"
  // gives {"who": "a"}.
  explicit OwnRun(const std::string& who) : automation(engine) {
    remote = &services.setRemoteConfig(
        std::make_unique<LocalRemoteConfig>(engine, RemoteConfigOptions::document(R"({"who": ")" + who + R"("})")));
    ads = &services.setAds(std::make_unique<LocalAds>(engine, gr::test::testAdSettings()));
    platform::registerRemoteConfigAutomation(automation.registry(), engine);
    platform::registerAdsAutomation(automation.registry(), engine);
  }
  // The body runs before any member is destroyed, so the engine shuts down while the automation
  // context and the services reference still exist.
  ~OwnRun() {
    engine.frame(0.0f);
    engine.shutdown();
  }
  gr::Value get(const std::string& path) { return automation.registry().get(path).value; }

  // Must stay the first member: the automation context and the services reference below are both
  // initialised from it, and members are built in declaration order.
  gr::Engine engine;
  gr::automation::Context automation;
  platform::Services& services = platform::services(engine);
  // These two only observe: ownership went to the services record through the unique_ptr, so they
  // must not be deleted here.
  LocalRemoteConfig* remote = nullptr;
  LocalAds* ads = nullptr;
};

TEST(Services, TwoEnginesInOneProcessEachSeeOnlyTheirOwn) {
  gr::test::LogCapture log;
  OwnRun a("a"), b("b");
  EXPECT_EQ(a.services.remoteConfig(), a.remote);
  EXPECT_EQ(b.services.remoteConfig(), b.remote);
  EXPECT_EQ(a.services.mediation(), &a.ads->mediation());
  EXPECT_EQ(b.services.secondNetwork(), &b.ads->second());

  // A fetch of one engine is answered at that engine's job step only.
  std::optional<FetchOutcome> got;
  // The lambda writes to the local `got` by reference, so the answer has to arrive before the test
  // returns.
  a.services.remoteConfig()->fetch(0.0, [&](FetchOutcome o) { got = o; });
  frames(b.engine, 10);
  EXPECT_FALSE(got) << "answered from the other engine's frame";
  frames(a.engine, 1);
  // An optional that is still empty compares unequal to the outcome, so this also fails when no
  // answer came.
  ASSERT_EQ(got, FetchOutcome::Completed);
  a.remote->activate();
  EXPECT_EQ(a.remote->value("who").stringValue(), "a");

  // Automation of each engine reads and drives its own services.
  EXPECT_EQ(a.get("RemoteConfig.status"), gr::Value("success"));
  // Only the first engine has fetched, so a status shared between them would read "success" here
  // too.
  EXPECT_EQ(b.get("RemoteConfig.status"), gr::Value("none"));
  Json answer;
  ASSERT_EQ(platform::handleRemoteCommand(b.engine, Json{{"state", "failure"}}, answer), "");
  EXPECT_EQ(b.remote->forced(), platform::ForcedFetch::Failure);
  EXPECT_EQ(a.remote->forced(), platform::ForcedFetch::Auto);
  ASSERT_EQ(platform::handleAdsCommand(a.engine, Json{{"fill", 0.0}}, answer), "");
  EXPECT_EQ(a.ads->network().simulation().fill, 0.0);
  EXPECT_EQ(b.ads->network().simulation().fill, 1.0);
  // The same value read through automation: the registry must lead to this engine's network, not
  // to the one just set to 0.
  EXPECT_EQ(b.get("Ads.fill"), gr::Value(1.0));
}

TEST(Services, ASimulatedNetworkReportsOnlyThroughItsOwnEngine) {
  gr::test::LogCapture log;
  OwnRun a("a"), b("b");
  std::vector<std::string> reports;
  platform::AdListener l;
  l.onLoaded = [&](const std::string& unit, const platform::AdInfo&) { reports.push_back("a:" + unit); };
  a.ads->mediation().setListener(platform::AdFormat::Interstitial, l);
  a.ads->mediation().initializeSdk({});
  frames(b.engine, 180);  // three seconds of the other engine: longer than any delay
  EXPECT_FALSE(a.ads->mediation().isInitialized());
  frames(a.engine, 36);
  // Asserted rather than expected, because the load below is meant to start from an initialised
  // network.
  ASSERT_TRUE(a.ads->mediation().isInitialized());
  EXPECT_FALSE(b.ads->mediation().isInitialized());
  a.ads->mediation().load(platform::AdFormat::Interstitial, "unit");
  frames(b.engine, 180);
  EXPECT_TRUE(reports.empty());
  frames(a.engine, 120);
  // Comparing the whole list catches a duplicate report as well as a missing one.
  EXPECT_EQ(reports, std::vector<std::string>{"a:unit"});
}

TEST(Services, AnEngineWithoutARecordGetsAnEmptyOneThatDropsEvents) {
  gr::Engine engine;
  // Has to come before the first platform::services call, which creates the record.
  EXPECT_EQ(engine.services(), nullptr);
  platform::Services& s = platform::services(engine);
  EXPECT_EQ(&platform::services(engine), &s) << "made once, then kept";
  EXPECT_EQ(s.analytics(), nullptr);
  EXPECT_EQ(s.mediation(), nullptr);
  EXPECT_EQ(s.iconAdSdk(), nullptr);
  EXPECT_EQ(s.consent(), nullptr);
  EXPECT_EQ(s.urlOpener(), nullptr);
  s.send("shop_open");  // no service: dropped
  // With no file set, the path comes from the engine's content path; once set, the given path is
  // returned as it is.
  EXPECT_EQ(platform::adSettingsFile(engine), engine.contentPath(platform::AdSettings::kContentPath));
  s.setAdSettingsFile("/elsewhere/ads.json");
  EXPECT_EQ(platform::adSettingsFile(engine), "/elsewhere/ads.json");
}

// An analytics service whose events outlive it, so a test can read them after the engine.
class OutlivedAnalytics final : public platform::AnalyticsService {
 public:
  // Keeps a reference, so the vector must be declared before the engine and outlive it.
  explicit OutlivedAnalytics(std::vector<std::string>& log) : log_(log) {}
  ~OutlivedAnalytics() override { log_.push_back("closed"); }
  std::string serviceName() const override { return "Outlived"; }
  // Stores a copy of the name, since a string_view may not outlast the call; kind and parameters
  // are dropped.
  void logEvent(platform::EventKind, std::string_view name, platform::EventParams) override { log_.emplace_back(name); }
  void commit() override {}
  void setCollectionEnabled(bool) override {}
  bool collectionEnabled() const override { return true; }
  // The callback is not called, so code waiting for a dependency status would get no answer from
  // this service.
  void checkDependencies(std::function<void(platform::DependencyStatus)>) override {}

 private:
  std::vector<std::string>& log_;
};

class SendsOnDestroy final : public gr::Behaviour {
 public:
  void onDestroy() override { platform::services(engine()).send("last_words"); }
};

TEST(Services, TheSceneTeardownStillReachesTheServicesWhichCloseAfterIt) {
  std::vector<std::string> log;
  {
    gr::Engine engine;
    platform::services(engine).setAnalytics(std::make_unique<OutlivedAnalytics>(log));
    engine.scene().createNode("Talker").addComponent<SendsOnDestroy>();
    engine.frame(kDt);
  }
  // "last_words" must come first: had the service closed before the scene's teardown, the event
  // would be missing or late.
  EXPECT_EQ(log, (std::vector<std::string>{"last_words", "closed"}));
}

TEST(Services, TheCommonRecordSendsToTheAttachedServicesAndNothingOnceTheyClosed) {
  std::vector<std::string> log;
  // Held by pointer so the engine can be destroyed mid-test while the common record lives on.
  auto engine = std::make_unique<gr::Engine>();
  platform::services(*engine).setAnalytics(std::make_unique<OutlivedAnalytics>(log));
  Ultility::common::attachServices(platform::services(*engine).handle());
  Ultility::common::fireBaseLogEventModeSwim("race");
  engine.reset();
  EXPECT_EQ(Ultility::common::services(), nullptr);
  Ultility::common::fireBaseLogEventModeSwim("race");  // the record is gone: sent nowhere
  // The event is logged as "mode_swim"; "race" is only the argument and does not appear, as the
  // service keeps names alone. Nothing follows "closed", which shows the second call was dropped.
  EXPECT_EQ(log, (std::vector<std::string>{"mode_swim", "closed"}));
}

}  // namespace
