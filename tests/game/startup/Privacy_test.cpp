// What a consent answer does to analytics and ad requests, over whole launches.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "game/startup/ConsentStep.h"
#include "game/startup/startup_fixture.h"
#include "platform/ads/mediation_sdk.h"
#include "platform/ads/second_network_sdk.h"
#include "platform/analytics/event_queue.h"
#include "platform/analytics/local_analytics.h"
#include "support/automation_client.h"

namespace startup::test {
namespace {

using namespace std::chrono_literals;

// A collector on a loopback port that stores every event it is sent and acknowledges it.
class Collector {
 public:
  // The port is bound before the thread starts, so url() is valid as soon as the constructor
  // returns. The handler runs on the server's side while the test reads from its own thread, hence
  // the mutex around the names and the count.
  Collector() {
    server_.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
      const auto body = nlohmann::json::parse(req.body, nullptr, false);
      nlohmann::json ack = nlohmann::json::array();
      std::lock_guard lock(mutex_);
      for (const auto& e : body.value("events", nlohmann::json::array())) {
        // Names merge in the set, but the count below goes up for every event received, so an
        // event delivered twice would show there.
        names_.insert(e.value("name", ""));
        ack.push_back(e.value("id", ""));
        ++received_;
      }
      res.set_content(nlohmann::json{{"ack", ack}}.dump(), "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  // listen_after_bind() returns only once the server is stopped, so joining first would wait
  // forever.
  ~Collector() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
  int received() {
    std::lock_guard lock(mutex_);
    return received_;
  }
  // Returns a copy, so the caller can search it after the lock is released.
  std::set<std::string> names() {
    std::lock_guard lock(mutex_);
    return names_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::set<std::string> names_;
  int received_ = 0;
};

// Runs whole launches with the file-backed analytics service in place of the base fixture's
// recorder, and looks at three places an event could end up: the live queue, the queue file and
// the collector.
class PrivacyTest : public LaunchTest {
 protected:
  // Call it before launch(), so that the startup already finds this service. The base fixture's
  // `analytics` member was bound to the recorder replaced here, so use the returned reference
  // instead.
  platform::LocalAnalytics& useLocalAnalytics(const std::string& uploadUrl) {
    platform::AnalyticsOptions o;
    o.dataDir = dir.path();
    o.uploadUrl = uploadUrl;
    // No wait between uploads and retries of 10 to 50 ms keep the bounded waits short.
    o.uploadIntervalSeconds = 0.0;
    o.retryBaseSeconds = 0.01;
    o.retryMaxSeconds = 0.05;
    return services.setAnalytics(std::make_unique<platform::LocalAnalytics>(engine, o));
  }
  // Opens the file afresh, so call it after the service has been removed and has closed its queue.
  // A failed open also returns 0, but the expectation above it fails the test, so that 0 can't
  // pass for an empty queue.
  std::size_t eventsInTheFile() {
    std::string error;
    auto queue = platform::EventQueue::open(dir.path() + "/" + platform::AnalyticsOptions::kFileName, &error);
    EXPECT_TRUE(queue) << error;
    return queue ? queue->size() : 0;
  }
  // Waits (bounded) for the uploader's thread.
  template <class F>
  bool eventually(F condition) {
    // Each turn advances the game by one frame and sleeps 1 ms so the uploader's thread gets real
    // time. The limit is 2000 turns, about 33 s of game time; the final check counts a success on
    // the last turn.
    for (int i = 0; i < 2000 && !condition(); ++i) {
      engine.frame(kFrame);
      std::this_thread::sleep_for(1ms);
    }
    return condition();
  }

  gr::test::TempDir dir;
  Collector collector;
};

TEST_F(PrivacyTest, DeclinedPlayIsNeverQueuedNorSentAndAnAcceptLaterSendsOnlyLaterEvents) {
  platform::LocalAnalytics& local = useLocalAnalytics(collector.url());
  launch(ConsentAnswer::Decline);
  ASSERT_GE(secondsToGym(), 0.0);
  seconds(20.0);  // play: the gym, its ads and its timers send what they send
  platform::services(engine).send("shop_open");
  engine.frame(kFrame);
  EXPECT_EQ(local.queuedCount(), 0u);
  // An empty queue alone could mean the events were already uploaded; a recorded count of 0 rules
  // that out.
  EXPECT_EQ(local.recordedCount(), 0);
  EXPECT_FALSE(ads.mediation().personalisedAds());
  EXPECT_FALSE(ads.second().personalisedAds());

  ASSERT_TRUE(changeConsent(engine, true));  // the settings' switch, later in the same run
  EXPECT_TRUE(ads.mediation().personalisedAds());
  platform::services(engine).send("after_accept");
  ASSERT_TRUE(eventually([&] { return collector.names().count("after_accept") > 0; }));
  EXPECT_EQ(collector.names().count("shop_open"), 0u) << "nothing from before the accept is sent";
  // Comparing totals catches what the name check can't: an earlier event arriving under another
  // name, or one event delivered twice.
  EXPECT_EQ(static_cast<std::int64_t>(collector.received()), local.recordedCount());
}

TEST_F(PrivacyTest, ADeclinedPlayerQuitsWithNothingInTheQueueFileAndTheCollectorHearsNothing) {
  useLocalAnalytics(collector.url());
  launch(ConsentAnswer::Decline);
  ASSERT_GE(secondsToGym(), 0.0);
  seconds(10.0);
  platform::services(engine).send("shop_open");
  engine.frame(kFrame);
  services.setAnalytics(nullptr);  // quitting commits and closes the queue
  EXPECT_EQ(eventsInTheFile(), 0u);
  EXPECT_EQ(collector.received(), 0);
}

TEST_F(PrivacyTest, EventsQueuedBeforeADeclineAreDroppedNotUploaded) {
  platform::LocalAnalytics& local = useLocalAnalytics("");  // no collector reachable yet
  // Has to come before launch(): with no preset answer, the stored accept is what lets collection
  // start without a form.
  storeReturningPlayer();                                   // an earlier launch accepted
  launch(std::nullopt);
  frames(3);
  platform::services(engine).send("before_decline");
  engine.frame(kFrame);
  // Makes sure there is something to drop; otherwise the zero counts below would prove nothing.
  ASSERT_GT(local.queuedCount(), 0u);
  ASSERT_TRUE(changeConsent(engine, false));
  // No frame runs after the change, so the queue must be emptied by changeConsent() itself.
  EXPECT_EQ(local.queuedCount(), 0u);
  EXPECT_FALSE(local.collectionEnabled());
  services.setAnalytics(nullptr);
  EXPECT_EQ(eventsInTheFile(), 0u);
  EXPECT_EQ(engine.prefs().getString(platform::LocalConsent::kStoreKey, ""), "decline") << "the choice is stored";
}

TEST_F(PrivacyTest, AFormClosedUnansweredCollectsNothing) {
  platform::LocalAnalytics& local = useLocalAnalytics("");
  // The form closes at once without a choice, and collection must stay off just as after a
  // decline.
  launch(ConsentAnswer::Unknown);
  frames(3);
  platform::services(engine).send("shop_open");
  engine.frame(kFrame);
  EXPECT_FALSE(local.collectionEnabled());
  EXPECT_EQ(local.queuedCount(), 0u);
}

}  // namespace
}  // namespace startup::test
