/*
 * Tests the analytics path from a logged event to an HTTP collector: the JSON form, the SQLite
 * queue file, and the upload with its retries. Logged events wait in memory until commit() or a
 * frame moves them to the queue, and an event leaves the queue once the collector has acknowledged
 * its id. The fixture supplies an engine, a log capture and a temporary directory, and several
 * tests open that directory twice to see what survived. Uploads run beside the test thread, so
 * tests poll for their result and lock the collector before reading its maps.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "engine/automation/context.h"
#include "engine/engine.h"
#include "game/platform/log_capture.h"
#include "platform/analytics/event_json.h"
#include "platform/analytics/event_queue.h"
#include "platform/analytics/local_analytics.h"
#include "platform/services.h"
#include "support/automation_client.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using gr::test::LogCapture;

// A collector on a loopback port: stores events by id, answers with the ids it stored.
// failStoredBatches: that many batches are stored but answered with an error (a collector
// that crashed after writing). ackLimit: at most that many ids acknowledged per answer.
class Collector {
 public:
  // Binding comes before the thread starts, so port_ is already set when a test first calls url().
  Collector() {
    server_.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
      // Held for the whole request, because the server handles requests on its own threads while
      // the test reads the same members.
      std::lock_guard lock(mutex_);
      ++posts;
      // With exceptions turned off, bad JSON yields a discarded value, which is answered with 400
      // below.
      const auto body = nlohmann::json::parse(req.body, nullptr, false);
      if (body.is_discarded() || !body.contains("events")) {
        res.status = 400;
        return;
      }
      nlohmann::json ack = nlohmann::json::array();
      for (const auto& e : body["events"]) {
        const std::string id = e.at("id");
        ++received[id];
        // emplace() keeps the entry that is already there, so a resent event raises its count in
        // received but does not replace the first body.
        stored.emplace(id, e);
        // A negative limit acknowledges everything. With ackLimit 1 and three events, all three
        // are stored but the answer names just the first, so the sender still owes the other two.
        if (ackLimit < 0 || static_cast<int>(ack.size()) < ackLimit) ack.push_back(id);
      }
      // Placed after the storing loop on purpose: the sender sees a 503 although its events are
      // already held, which forces a resend of known ids.
      if (failStoredBatches > 0) {
        --failStoredBatches;
        res.status = 503;
        return;
      }
      std::string answer = nlohmann::json{{"ack", ack}}.dump();
      if (answer.size() < padAnswerTo) answer.append(padAnswerTo - answer.size(), ' ');
      res.set_content(answer, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~Collector() {
    // stop() makes listen_after_bind() return; joining without it would block forever.
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
  size_t storedCount() {
    std::lock_guard lock(mutex_);
    return stored.size();
  }

  // Public so that a test can lock it and read the maps directly. It is not recursive, so
  // storedCount() must not be called while holding it.
  std::mutex mutex_;
  std::map<std::string, nlohmann::json> stored;  // one per id: duplicates are dropped
  std::map<std::string, int> received;           // how often each id arrived
  int posts = 0;
  // Like the two settings below, this is written without the lock, so set it before creating the
  // service that uploads here.
  int failStoredBatches = 0;
  int ackLimit = -1;
  std::size_t padAnswerTo = 0;  // trailing blanks: still a valid answer, only long

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Sets just the directory; the upload settings keep their defaults.
AnalyticsOptions inDir(const std::string& dir) {
  AnalyticsOptions o;
  o.dataDir = dir;
  return o;
}

// No waiting between uploads and retry delays of 10 to 50 ms, so several failures and a recovery
// fit well inside the time limit of eventually().
AnalyticsOptions fastUpload(const std::string& dir, const std::string& url) {
  AnalyticsOptions o;
  o.dataDir = dir;
  o.uploadUrl = url;
  o.uploadIntervalSeconds = 0.0;
  o.retryBaseSeconds = 0.01;
  o.retryMaxSeconds = 0.05;
  o.timeoutSeconds = 5.0;
  return o;
}

// Waits for a condition the worker thread brings about (bounded, so a fault fails, not hangs).
template <class F>
bool eventually(F condition) {
  // 3000 rounds of 5 ms give at least 15 seconds. The condition runs many times, so it must not
  // change what it checks, and it is tried once more after the last sleep.
  for (int i = 0; i < 3000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return condition();
}

class AnalyticsTest : public ::testing::Test {
 protected:
  // Advances the engine by one 60 Hz step, which also runs the job step where LocalAnalytics
  // commits.
  void frame() { engine.frame(1.0f / 60.0f); }
  // Members are destroyed in reverse order: the engine goes first, then the directory, and the log
  // capture last, so it covers the engine's whole life. Services created inside a test body are
  // gone before any of them.
  LogCapture log;
  gr::test::TempDir dir;
  gr::Engine engine;
};

// ---------------------------------------------------------------- the stored form

TEST(EventJson, KeepsTypesAndOrderOfParameters) {
  // One parameter of each stored type, plus 3.0, which would come back as an integer if the JSON
  // lost its decimal form. The fractions 0.25 and .5 are exact in binary, so plain equality works.
  AnalyticsEvent e{"abc-1",
                   EventKind::AdRevenue,
                   "paid",
                   {{"value", 0.25}, {"level", std::int64_t{7}}, {"currency", "USD"}, {"whole", 3.0}},
                   1718000000.5};
  std::string reason;
  const auto back = eventFromJson(eventToJson(e), &reason);
  ASSERT_TRUE(back) << reason;
  EXPECT_EQ(back->id, "abc-1");
  EXPECT_EQ(back->kind, EventKind::AdRevenue);
  ASSERT_EQ(back->params.size(), 4u);
  EXPECT_EQ(back->params[0].name, "value");
  EXPECT_EQ(std::get<double>(back->params[0].value), 0.25);
  EXPECT_EQ(std::get<std::int64_t>(back->params[1].value), 7);
  EXPECT_EQ(std::get<std::string>(back->params[2].value), "USD");
  EXPECT_EQ(std::get<double>(back->params[3].value), 3.0) << "a whole double stays a double";
  EXPECT_EQ(back->time, 1718000000.5);
  EXPECT_FALSE(eventFromJson("{\"id\":1}", &reason));
}

TEST(EventJson, CollectorAnswers) {
  EXPECT_EQ(ackedIds(R"({"ack":["a","b"]})", nullptr), (std::vector<std::string>{"a", "b"}));
  // In turn: an empty body, text that is not JSON, an object without "ack", an "ack" that is not
  // an array, and an array at the top level.
  for (const char* bad : {"", "ok", "{}", R"({"ack":"a"})", "[1]"}) {
    std::string reason;
    EXPECT_FALSE(ackedIds(bad, &reason)) << bad;
    EXPECT_FALSE(reason.empty());
  }
}

// ---------------------------------------------------------------- recording

TEST_F(AnalyticsTest, EveryEventGetsAUniqueIdAndIsDurableByTheEndOfTheFrame) {
  gr::automation::Context automation(engine);
  platform::Services& services = platform::services(engine);
  // The services take ownership; the returned reference lets the test look at the counts of the
  // installed object.
  LocalAnalytics& analytics = services.setAnalytics(std::make_unique<LocalAnalytics>(engine, inDir(dir.path())));
  services.send("btn_click", {{"id_click", "play_home"}});
  services.send(EventKind::Attribution, "af_rewarded_ad_call_show");
  services.send(EventKind::AdRevenue, "paid_ad_revenue", {{"value", 0.0125}, {"currency", "USD"}});
  // Before the frame all three events are in memory and none in the queue, so a crash at this
  // point would lose them.
  EXPECT_EQ(analytics.pendingCount(), 3u);
  EXPECT_EQ(analytics.queuedCount(), 0u);
  frame();  // nobody calls commit(): the service's own job step does
  EXPECT_EQ(analytics.pendingCount(), 0u);
  const auto queued = analytics.queuedEvents();
  ASSERT_EQ(queued.size(), 3u);
  EXPECT_EQ(queued[0].name, "btn_click");
  EXPECT_EQ(queued[1].kind, EventKind::Attribution);
  // A set merges equal ids, so a size of three means no two are the same.
  EXPECT_EQ(std::set<std::string>({queued[0].id, queued[1].id, queued[2].id}).size(), 3u);
  // The automation `events` command reads the same events.
  const auto logged = automation.events().since(0);
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_EQ(logged[0].name, "btn_click");
  EXPECT_EQ(logged[0].params[0].second, gr::Value("play_home"));
  EXPECT_EQ(logged[2].params[0].second, gr::Value(0.0125));
}

TEST_F(AnalyticsTest, AnEventIsStampedWithTheDeviceClock) {
  // Pinning stops the clock from moving between logging and checking. The expected stamp is
  // 1,800,000,000 - 86,400 = 1,799,913,600.
  engine.deviceClock().pin(1'800'000'000.0);
  engine.deviceClock().setOffset(-86400.0);  // the player set the date a day back
  LocalAnalytics analytics(engine, inDir(dir.path()));
  analytics.logEvent(EventKind::Analytics, "shop_open", {});
  analytics.commit();
  const auto queued = analytics.queuedEvents();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_DOUBLE_EQ(queued[0].time, 1'800'000'000.0 - 86400.0);
}

TEST_F(AnalyticsTest, IdsStayUniqueAcrossRuns) {
  std::set<std::string> ids;
  // Each pass destroys its service before the next opens the same file, as two launches of the
  // game would. The event names are all equal, so an id repeated in the second run would leave
  // fewer than ten in the set.
  for (int run = 0; run < 2; ++run) {
    LocalAnalytics analytics(engine, inDir(dir.path()));
    for (int i = 0; i < 5; ++i) analytics.logEvent(EventKind::Analytics, "e", {});
    analytics.commit();
  }
  LocalAnalytics reader(engine, inDir(dir.path()));
  for (const auto& e : reader.queuedEvents()) ids.insert(e.id);
  EXPECT_EQ(ids.size(), 10u);
}

TEST_F(AnalyticsTest, CollectionOffDropsEvents) {
  LocalAnalytics analytics(engine);
  analytics.setCollectionEnabled(false);
  analytics.logEvent(EventKind::Analytics, "shop_open", {});
  analytics.commit();
  EXPECT_EQ(analytics.queuedCount(), 0u);
  // Turning collection on again does not bring back the earlier event: the final count is 1, not
  // 2.
  analytics.setCollectionEnabled(true);
  analytics.logEvent(EventKind::Analytics, "shop_open", {});
  analytics.commit();
  EXPECT_EQ(analytics.queuedCount(), 1u);
}

TEST_F(AnalyticsTest, TheQueueIsBoundedAndCountsWhatItDropped) {
  AnalyticsOptions o = inDir(dir.path());
  o.maxQueuedEvents = 5;
  LocalAnalytics analytics(engine, o);
  // With room for five, the first commit of e0 to e7 drops e0, e1 and e2. The second adds e8 and
  // e9 and drops e3 and e4, so e5 to e9 remain and the running total is 3 + 2 = 5.
  for (int i = 0; i < 8; ++i) analytics.logEvent(EventKind::Analytics, "e" + std::to_string(i), {});
  analytics.commit();
  for (int i = 8; i < 10; ++i) analytics.logEvent(EventKind::Analytics, "e" + std::to_string(i), {});
  analytics.commit();
  const auto queued = analytics.queuedEvents();
  ASSERT_EQ(queued.size(), 5u);
  EXPECT_EQ(queued.front().name, "e5") << "the oldest go first";
  EXPECT_EQ(queued.back().name, "e9");
  EXPECT_EQ(analytics.droppedCount(), 5);
  EXPECT_TRUE(log.has("dropped the 3 oldest (3 in this run)"));
  EXPECT_TRUE(log.has("dropped the 2 oldest (5 in this run)"));
}

TEST_F(AnalyticsTest, ADamagedQueueFileIsMovedAsideAndANewOneStarted) {
  const std::string path = dir.path() + "/" + AnalyticsOptions::kFileName;
  // The text has no SQLite header, so it cannot open as a database. The temporary stream closes at
  // the end of the statement, which puts the bytes on file before the service looks.
  std::ofstream(path) << std::string(4096, 'x');
  LocalAnalytics analytics(engine, inDir(dir.path()));
  EXPECT_TRUE(log.has("Failed to open event queue '" + path + "'"));
  EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
  analytics.logEvent(EventKind::Analytics, "shop_open", {});
  analytics.commit();
  EXPECT_EQ(analytics.queuedCount(), 1u);
}

// A page flipped in the middle of the file: opening reads fine, only the integrity check sees it.
TEST_F(AnalyticsTest, AFlippedPageIsFoundOnOpenAndEachDamagedQueueGetsItsOwnName) {
  const std::string path = dir.path() + "/" + AnalyticsOptions::kFileName;
  // Builds a valid queue, closes it, then overwrites one page in place. The 400 events carry at
  // least 80,000 bytes of padding, about 19 pages of 4096, so the page at offset 20,480 lies well
  // inside the file and the header page stays intact.
  auto fillAndFlip = [&] {
    {
      std::string error;
      auto queue = EventQueue::open(path, &error);
      ASSERT_TRUE(queue) << error;
      std::vector<AnalyticsEvent> events;
      for (int i = 0; i < 400; ++i)
        events.push_back({"e-" + std::to_string(i), EventKind::Analytics, "e", {{"pad", std::string(200, 'p')}}, 1.0});
      queue->append(events, 1000);
    }
    // A leftover log could hold a newer copy of the overwritten page, and SQLite would read that
    // one and hide the damage.
    ASSERT_FALSE(std::filesystem::exists(path + "-wal")) << "closing checkpoints the log";
    ASSERT_GT(std::filesystem::file_size(path), 8u * 4096u);
    // Opening for both input and output keeps the existing content; output alone would truncate
    // the file.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(5 * 4096);
    const std::string garbage(4096, '\xA5');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  };
  fillAndFlip();
  {
    LocalAnalytics analytics(engine, inDir(dir.path()));
    EXPECT_TRUE(log.has("Failed to open event queue '" + path + "': the database is damaged"));
    EXPECT_EQ(analytics.queuedCount(), 0u);
  }
  EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
  const auto firstAside = std::filesystem::file_size(path + ".damaged");

  // Removes the replacement queue started by the first service, so the second round fills a new
  // file.
  std::filesystem::remove(path);
  fillAndFlip();
  {
    LocalAnalytics analytics(engine, inDir(dir.path()));
    analytics.logEvent(EventKind::Analytics, "shop_open", {});
    analytics.commit();
    EXPECT_EQ(analytics.queuedCount(), 1u);
  }
  // The name ending in ".damaged" is already taken, so the second file gets a numbered one.
  EXPECT_TRUE(log.has("moved it to '" + path + ".damaged-1'"));
  EXPECT_EQ(std::filesystem::file_size(path + ".damaged"), firstAside) << "the earlier one is kept";
  std::string error;
  // The service above is closed by now. Opening the file directly shows that the replacement is a
  // readable queue holding the one new event.
  auto fresh = EventQueue::open(path, &error);
  ASSERT_TRUE(fresh) << error;
  EXPECT_EQ(fresh->size(), 1u);
}

TEST_F(AnalyticsTest, ADamagedRowIsDroppedWithoutSpoilingTheRest) {
  const std::string path = dir.path() + "/" + AnalyticsOptions::kFileName;
  {
    std::string error;
    auto queue = EventQueue::open(path, &error);
    ASSERT_TRUE(queue) << error;
    queue->append({{"a-1", EventKind::Analytics, "first", {}, 1.0}, {"a-2", EventKind::Analytics, "second", {}, 2.0}},
                  100);
  }
  // Break one row behind the queue's back, as a bad sector would.
  sqlite3* db = nullptr;
  // The queue was closed by the block above, so this plain connection has the file to itself. The
  // row remains valid for SQLite and only its JSON is broken, which is why the next open succeeds.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE events SET body='{broken' WHERE id='a-1'", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  std::string error;
  auto queue = EventQueue::open(path, &error);
  ASSERT_TRUE(queue) << error;
  // Reading is what finds the bad row and drops it, so size() has to be checked after this call:
  // it then gives 1 instead of 2.
  const auto rows = queue->oldest(10);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, "a-2");
  EXPECT_EQ(queue->size(), 1u);
  EXPECT_TRUE(log.has("Failed to read queued event 'a-1'"));
}

// ---------------------------------------------------------------- durability

TEST_F(AnalyticsTest, EventsRecordedBeforeAKillAreQueuedAfterARestartAndReachTheCollector) {
  // Forked before this test starts a collector or an analytics service, because a child process
  // inherits only the thread that called fork().
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The game: a few frames with events in each, then killed without any teardown.
    gr::Engine game;
    LocalAnalytics analytics(game, inDir(dir.path()));
    // Four frames of five events make the 20 expected after the restart.
    for (int f = 0; f < 4; ++f) {
      for (int i = 0; i < 5; ++i)
        analytics.logEvent(EventKind::Analytics, "frame" + std::to_string(f), {{"i", std::int64_t{i}}});
      game.frame(1.0f / 60.0f);
    }
    analytics.queuedEvents(1);  // reading waits for the queue's writer: every batch is committed
    // SIGKILL cannot be caught, so no destructor or exit handler runs and the queue file is left
    // for the next open to recover.
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Confirms that the child reached the kill and did not exit or crash earlier, which would make
  // the counts below meaningless.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  Collector collector;
  LocalAnalytics analytics(engine, fastUpload(dir.path(), collector.url()));
  EXPECT_EQ(analytics.queuedCount(), 20u);
  ASSERT_TRUE(eventually([&] { return analytics.queuedCount() == 0; }));
  EXPECT_EQ(collector.storedCount(), 20u);
  std::lock_guard lock(collector.mutex_);
  // The int64 parameter is still a JSON integer after the queue file, the restart and the upload.
  EXPECT_EQ(collector.stored.begin()->second["params"]["i"].is_number_integer(), true);
}

// ---------------------------------------------------------------- upload

TEST_F(AnalyticsTest, ACollectorThatStoredABatchButFailedToAnswerGetsItAgainAndHoldsEachIdOnce) {
  Collector collector;
  collector.failStoredBatches = 2;
  AnalyticsOptions o = fastUpload(dir.path(), collector.url());
  // At most seven events per batch means 20 events need three or more successful posts, on top of
  // the two that fail.
  o.batchSize = 7;
  LocalAnalytics analytics(engine, o);
  std::vector<std::string> recorded;
  for (int f = 0; f < 5; ++f) {
    for (int i = 0; i < 4; ++i) analytics.logEvent(EventKind::Analytics, "e", {{"n", std::int64_t{f * 4 + i}}});
    frame();
  }
  // The worker may have uploaded some events already, so this list can be shorter than 20; the
  // full number is checked on the collector's side.
  for (const auto& e : analytics.queuedEvents()) recorded.push_back(e.id);
  ASSERT_TRUE(eventually([&] { return analytics.queuedCount() == 0; }));
  std::lock_guard lock(collector.mutex_);
  EXPECT_EQ(collector.stored.size(), 20u);
  int resent = 0;
  // An id that arrived three times adds 2, and one that arrived once adds nothing.
  for (const auto& [id, times] : collector.received) resent += times - 1;
  EXPECT_GT(resent, 0) << "the failed batches came again";
  for (const std::string& id : recorded) EXPECT_EQ(collector.stored.count(id), 1u) << id;
  EXPECT_GE(analytics.uploadStats().failures, 2);
}

TEST_F(AnalyticsTest, OnlyAcknowledgedEventsLeaveTheQueue) {
  Collector collector;
  collector.ackLimit = 1;
  AnalyticsOptions o = fastUpload(dir.path(), collector.url());
  LocalAnalytics analytics(engine, o);
  for (int i = 0; i < 3; ++i) analytics.logEvent(EventKind::Analytics, "e", {});
  analytics.commit();
  ASSERT_TRUE(eventually([&] { return analytics.queuedCount() == 0; }));
  std::lock_guard lock(collector.mutex_);
  // Three events at one acknowledgement per answer need at least three posts, while the resent
  // ones still leave three stored entries.
  EXPECT_GE(collector.posts, 3) << "one acknowledged per answer: the rest were sent again";
  EXPECT_EQ(collector.stored.size(), 3u);
}

TEST_F(AnalyticsTest, AnOversizedCollectorAnswerIsRefusedAndTheEventsStay) {
  Collector collector;
  // Eight times the default limit of 1,048,576 bytes makes 8,388,608. The padded answer is valid
  // JSON that names the event, so its size is the sole ground for refusing it.
  collector.padAnswerTo = EventUploader::Options{}.maxAnswerBytes * 8;
  {
    LocalAnalytics analytics(engine, fastUpload(dir.path(), collector.url()));
    analytics.logEvent(EventKind::Analytics, "shop_open", {});
    analytics.commit();
    // Waiting for a second failure shows that the event was tried again and still not removed.
    ASSERT_TRUE(eventually([&] { return analytics.uploadStats().failures >= 2; }));
    EXPECT_EQ(analytics.queuedCount(), 1u) << "an answer read only in part acknowledges nothing";
    EXPECT_EQ(analytics.uploadStats().acked, 0);
  }
  EXPECT_TRUE(log.has("the answer is larger than 1048576 bytes; they stay queued"));
}

TEST_F(AnalyticsTest, NoCollectorMeansEventsWaitWithBackOff) {
  // Nothing is expected to listen on port 1, so connecting fails quickly and does not use up the
  // timeout.
  AnalyticsOptions o = fastUpload(dir.path(), "http://127.0.0.1:1/collect");
  {
    LocalAnalytics analytics(engine, o);
    analytics.logEvent(EventKind::Analytics, "shop_open", {});
    analytics.commit();
    ASSERT_TRUE(eventually([&] { return analytics.uploadStats().failures >= 3; }));
    EXPECT_EQ(analytics.queuedCount(), 1u);
    // After three failures the wait has grown beyond the starting 0.01 seconds.
    EXPECT_GT(analytics.uploadStats().nextRetrySeconds, o.retryBaseSeconds);
  }
  EXPECT_TRUE(log.has("Failed to upload 1 events to 'http://127.0.0.1:1/collect'"));
  // Opened without an upload address, so no upload can change the count while it is read.
  LocalAnalytics later(engine, inDir(dir.path()));
  EXPECT_EQ(later.queuedCount(), 1u) << "nothing is lost offline";
}

TEST_F(AnalyticsTest, DependencyCheckAnswersAtTheJobStep) {
  LocalAnalytics analytics(engine);
  std::optional<DependencyStatus> got;
  analytics.setDependencyStatus(DependencyStatus::UnavailableMissing);
  // The callback is held back, not run inside the call: got is still empty here and is filled by
  // the next frame. It captures got by reference, so got must live until then.
  analytics.checkDependencies([&](DependencyStatus s) { got = s; });
  EXPECT_FALSE(got);
  frame();
  EXPECT_EQ(got, DependencyStatus::UnavailableMissing);
}

TEST(AnalyticsOptions, CommandLine) {
  std::string error;
  EXPECT_TRUE(AnalyticsOptions::fromCommandLine("/d", "", &error)->uploadUrl.empty());
  EXPECT_EQ(AnalyticsOptions::fromCommandLine("/d", "http://host:9/c", &error)->uploadUrl, "http://host:9/c");
  EXPECT_EQ(AnalyticsOptions::fromCommandLine("/d", "", &error)->queuePath(), "/d/analytics.sqlite3");
  EXPECT_FALSE(AnalyticsOptions::fromCommandLine("/d", "collector:9", &error));
  EXPECT_NE(error.find("--analytics-url"), std::string::npos);
}

}  // namespace
}  // namespace platform
