/*
 * Drives the local remote configuration from reading single values, through choosing a source, to
 * fetching and the automation command. A fetch never answers inside the call: an engine frame
 * delivers the outcome, activate() follows, and only then do the tests look at keys and values.
 * The fixture's fetchNow() packs those steps together, while tests about held, destroyed or
 * commanded fetches take them one by one. The sources covered are the shipped document, given
 * text, a file, a URL served by a local HTTP server, and none. Failed fetches are checked by
 * outcome, by status and reason, and by the logged message.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include "game/gym/EventAnimation.h"
#include "game/services/Advertisements.h"
#include "game/state/common.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "game/platform/log_capture.h"
#include "platform/remote_config/local_remote_config.h"
#include "platform/remote_config/remote_automation.h"
#include "platform/services.h"
#include "support/automation_client.h"

namespace platform {
namespace {

using gr::test::LogCapture;

// Builds a valid document, so only its depth can be the reason to refuse it. A depth of 2 gives
// {"inter_ad_capping_time": 40, "config_ingame": {"a":{"a":1}}}. Each level adds six characters,
// five to open and one to close, so 58,000 levels come to about 348,000.
std::string deeplyNested(int depth) {
  std::string text = "{\"inter_ad_capping_time\": 40, \"config_ingame\": ";
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  text += "1";
  text.append(static_cast<std::size_t>(depth), '}');
  return text + "}";
}

// ---------------------------------------------------------------- readings

TEST(RemoteValue, WholeNumberReadings) {
  // An empty `expected` means the text cannot be read as a whole number. Writing does not matter
  // as long as the value is whole: "30.0" and "1e2" pass, "30.5" does not.
  struct Case {
    const char* text;
    std::optional<std::int64_t> expected;
  } cases[] = {
      {"30", 30},   {" 30 ", 30}, {"-5", -5}, {"30.0", 30},  {"1e2", 100},
      {"30.5", {}}, {"abc", {}},  {"", {}},   {"30abc", {}}, {"true", {}},
  };
  LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RemoteValue("k", c.text).longValue(), c.expected);
  }
  // One message for each of the five unreadable texts and none for the five readable ones.
  EXPECT_EQ(log.count("Failed to read remote value 'k'"), 5);
}

// Letter case is ignored, and numbers other than 0 and 1 are refused: "2" does not count as true.
// An unreadable text gives an empty optional, which is not equal to false, so a caller can tell
// "off" from "unknown".
TEST(RemoteValue, BooleanReadings) {
  struct Case {
    const char* text;
    std::optional<bool> expected;
  } cases[] = {{"true", true}, {"TRUE", true}, {"1", true},   {"yes", true}, {"on", true}, {"false", false},
               {"0", false},   {"off", false}, {"No", false}, {"2", {}},     {"", {}},     {"maybe", {}}};
  LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RemoteValue("b", c.text).booleanValue(), c.expected);
  }
}

// The target already holds the default, and a failed read must leave it as it was. The range is
// that of the target: 99999999999 fits 64 bits but not an int, whose largest value is 2147483647.
// The sign is not judged, so -45 is stored.
TEST(RemoteValue, ReadIntoTargetKeepsTheDefaultOnABadValue) {
  LogCapture log;
  int capping = 30;
  EXPECT_FALSE(RemoteValue("inter_ad_capping_time", "soon").readLong(capping));
  EXPECT_EQ(capping, 30);
  EXPECT_TRUE(log.has("Failed to read remote value 'inter_ad_capping_time': 'soon' is not a whole number"));
  EXPECT_FALSE(RemoteValue("inter_ad_capping_time", "99999999999").readLong(capping));  // beyond int
  EXPECT_EQ(capping, 30);
  EXPECT_TRUE(RemoteValue("inter_ad_capping_time", "-45").readLong(capping));
  EXPECT_EQ(capping, -45);
  float seconds = 120.0f;
  EXPECT_TRUE(RemoteValue("time_delay_show_audiomob", "90").readLong(seconds));
  EXPECT_EQ(seconds, 90.0f);
  bool on = true;
  EXPECT_FALSE(RemoteValue("MREC_ad_on_off", "[]").readBool(on));
  EXPECT_TRUE(on);
}

// ---------------------------------------------------------------- command line

TEST(RemoteConfigOptions, CommandLine) {
  // An empty `source` marks a command line that must be refused with an error text: an unsupported
  // URL scheme, or a file and a URL together. With neither given, the shipped document is used.
  struct Case {
    const char* file;
    const char* url;
    std::optional<RemoteConfigOptions::Source> source;
  } cases[] = {
      {"", "", RemoteConfigOptions::Source::Content},
      {"off", "", RemoteConfigOptions::Source::Off},
      {"/tmp/x.json", "", RemoteConfigOptions::Source::File},
      {"", "http://127.0.0.1:8080/config", RemoteConfigOptions::Source::Url},
      {"", "ftp://host/x", std::nullopt},
      {"a.json", "http://host/x", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " | " + c.url);
    std::string error;
    const auto options = RemoteConfigOptions::fromCommandLine(c.file, c.url, &error);
    // Has to be an ASSERT: it guarantees that `c.source` holds a value whenever `options` does,
    // and the comparison below dereferences both.
    ASSERT_EQ(options.has_value(), c.source.has_value()) << error;
    if (options)
      EXPECT_EQ(options->source, *c.source);
    else
      EXPECT_FALSE(error.empty());
  }
}

// ---------------------------------------------------------------- fetching

class LocalRemoteConfigTest : public ::testing::Test {
 protected:
  // Runs frames until the fetch ends (it always ends at a job step).
  std::optional<FetchOutcome> fetchNow(LocalRemoteConfig& rc) {
    // The fetch callback refers to this local, so the fetch has to end within the frames run
    // below. An empty result tells the caller that it did not.
    std::optional<FetchOutcome> got;
    rc.fetch(0.0, [&](FetchOutcome o) { got = o; });
    EXPECT_FALSE(got) << "a fetch must not answer inside the call";
    // A URL is fetched in real time, so each waiting frame also sleeps 5 ms: 600 × 5 ms allows at
    // least 3 seconds, more than the timeouts these tests set. The other sources need frames only
    // and skip the sleep.
    for (int i = 0; i < 600 && !got; ++i) {
      engine.frame(1.0f / 60.0f);
      if (!got && rc.options().source == RemoteConfigOptions::Source::Url)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Activated after failures too, so a test that expects no keys looks at the state after
    // activation and not merely before it.
    rc.activate();
    return got;
  }
  // The name is fixed, so a second call in the same test replaces the first file. The directory is
  // the fixture's own.
  std::string writeFile(const std::string& text) {
    const std::string path = dir.path() + "/remote.json";
    std::ofstream(path) << text;
    return path;
  }

  // Declared before the engine, so it is built first and destroyed last, and spans the engine's
  // whole life. The configurations are locals of the tests or belong to the engine's services.
  LogCapture log;
  gr::test::TempDir dir;
  gr::Engine engine;
};

TEST_F(LocalRemoteConfigTest, TheShippedDocumentHasEveryKeyAndSwitchesEveryAdFormatOn) {
  // Reads the document the game ships, so adding or removing a key there needs the same change in
  // the list below.
  LocalRemoteConfig rc(engine, RemoteConfigOptions::content());
  EXPECT_EQ(fetchNow(rc), FetchOutcome::Completed);
  EXPECT_EQ(rc.info().status, LastFetchStatus::Success);
  EXPECT_FALSE(rc.info().fetchTime.empty());
  const char* keys[] = {"inter_ad_capping_time_first",
                        "inter_ad_capping_time",
                        "level_show_rate",
                        "noti_capping_time",
                        "offline_play_on_off",
                        "open_ad_capping_time",
                        "open_ad_on_off",
                        "type_show_popup_rate",
                        "config_ingame",
                        "show_banner_collapsible",
                        "capping_collapse_banner",
                        "banner_CB_delay",
                        "banner_ad_capping_time_first",
                        "Collapsible_Banner_android",
                        "AOA_Admob_on_off",
                        "AOA_MAX_on_off",
                        "MREC_ad_on_off",
                        "MREC_ad_interval",
                        "banner_CB1_on_off",
                        "banner_CB2_on_off",
                        "banner_CB3_on_off",
                        "banner_CB_capping",
                        "banner_CB3_capping",
                        "ad_inter_1_on_off",
                        "ad_inter_2_on_off",
                        "ad_inter_3_on_off",
                        "ad_inter_3_capping_time",
                        "Adaptive_Banner_On_Off",
                        "Adaptive_Banner_Capping",
                        "InGame_ad_on_off",
                        "Audio_Ad_on_off",
                        "Audio_Ad_capping",
                        "config_show_ads_interstitial",
                        "time_check_first_play_show_inter",
                        "audiomob_on_off",
                        "time_delay_show_audiomob",
                        "audiomob_capping",
                        "audio_mob_time_more_exp",
                        "first_IAP_show_after_inter",
                        "next_IAP_show_after_inter_count",
                        "IAP_show_session",
                        "IAP_show_session_on_off",
                        "config_Sdk_max_levelplay"};
  // The equal count together with the lookup of each name makes this an exact match: an extra key
  // in the document fails here, a missing one in the loop. A key that is not there reads with the
  // source Static instead of Remote.
  EXPECT_EQ(rc.keys().size(), std::size(keys));
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(rc.value(key).source(), RemoteValue::Source::Remote);
  }
  // Ads running: 1 means off for the app-open switch.
  EXPECT_EQ(rc.value("open_ad_on_off").longValue(), 0);
  for (const char* on : {"AOA_MAX_on_off", "MREC_ad_on_off", "ad_inter_1_on_off", "ad_inter_2_on_off",
                         "ad_inter_3_on_off", "config_show_ads_interstitial", "config_Sdk_max_levelplay"}) {
    EXPECT_EQ(rc.value(on).booleanValue(), true) << on;
  }
  EXPECT_EQ(rc.value("open_ad_capping_time").longValue(), 15);
  // front() is evaluated only when the expectation fails, which is when the list has an element to
  // show.
  EXPECT_TRUE(log.matching("Failed").empty()) << log.matching("Failed").front();
}

// The gym levels on one curve: the one it builds without remote configuration is the one it
// builds from the shipped document (stored levels were reached on it).
TEST_F(LocalRemoteConfigTest, TheGymsLevelCurveIsTheSameWithAndWithoutTheShippedDocument) {
  using Ultility::common;
  LocalRemoteConfig rc(engine, RemoteConfigOptions::content());
  ASSERT_EQ(fetchNow(rc), FetchOutcome::Completed);
  // These values are static and outlive the test, so they are reset here against what ran before
  // and again at the end for what runs after.
  common::resetToDefaults();
  gr::Node& body = engine.scene().createNode("Body");
  auto& gym = body.addComponent<EventAnimation>();
  auto& policy = body.addComponent<Advertisements>();
  // The first table is built from the defaults, before applyConfigInGame() has run. The second
  // call, after it, has to produce the same levels.
  gym.prepareTrainingTables();
  const std::vector<int> offline = gym.list_rank_level;
  ASSERT_TRUE(policy.applyConfigInGame(rc.value("config_ingame").stringValue()));
  // Shows that the document really delivered a table. Without this, equal curves could just mean
  // that both were built from the defaults.
  ASSERT_FALSE(common::rank_exp_player.empty());
  gym.prepareTrainingTables();
  EXPECT_EQ(gym.list_rank_level, offline);
  EXPECT_EQ(offline.size(), 40u);
  EXPECT_EQ(offline[2], 280);
  body.destroy();
  engine.frame(1.0f / 60.0f);
  common::resetToDefaults();
}

TEST_F(LocalRemoteConfigTest, ConfigIngameArrivesAsJsonTextAsObjectOrString) {
  // An object member is handed out as its JSON text and a string member as the text it contains,
  // so the reader parses both the same way.
  LocalRemoteConfig rc(engine, RemoteConfigOptions::document(
                                   R"({"config_ingame": {"ratio_x_coin": 3}, "as_text": "{\"ratio_x_coin\": 4}"})"));
  fetchNow(rc);
  EXPECT_EQ(nlohmann::json::parse(rc.value("config_ingame").stringValue())["ratio_x_coin"], 3);
  EXPECT_EQ(nlohmann::json::parse(rc.value("as_text").stringValue())["ratio_x_coin"], 4);
}

// An array and a null cannot become values, so those two members are dropped with a message each.
// The fetch still counts as completed and the third key arrives.
TEST_F(LocalRemoteConfigTest, AWrongTypedMemberIsLeftOutAndTheRestArrives) {
  LocalRemoteConfig rc(
      engine, RemoteConfigOptions::file(
                  writeFile(R"({"inter_ad_capping_time": [1, 2], "level_show_rate": null, "noti_capping_time": 9})")));
  EXPECT_EQ(fetchNow(rc), FetchOutcome::Completed);
  EXPECT_EQ(rc.keys(), std::vector<std::string>{"noti_capping_time"});
  EXPECT_EQ(rc.value("inter_ad_capping_time").source(), RemoteValue::Source::Static);
  EXPECT_TRUE(log.has("Failed to read remote value 'inter_ad_capping_time'"));
  EXPECT_TRUE(log.has("Failed to read remote value 'level_show_rate'"));
}

TEST_F(LocalRemoteConfigTest, SourcesThatCannotBeReadAreFailedFetchesWithNoKeys) {
  // The failures differ only in the logged text: outcome, status, reason and the empty key list
  // must be the same for each source.
  struct Case {
    const char* name;
    RemoteConfigOptions options;
    const char* logged;
  } cases[] = {
      {"off", RemoteConfigOptions::off(), "is off"},
      {"missing file", RemoteConfigOptions::file("/nonexistent/remote.json"), "cannot open"},
      {"not JSON", RemoteConfigOptions::document("{\"a\": 1,"), "not JSON"},
      {"not an object", RemoteConfigOptions::document("[1, 2]"), "not an object"},
      // 350 KB, far under the answer cap: refused on its text, before any reader recurses on it.
      {"nested 58,000 deep", RemoteConfigOptions::document(deeplyNested(58000)), "nested deeper than 64 levels"},
      {"refused URL", RemoteConfigOptions::url("http://127.0.0.1:1/config"), "Failed to fetch remote configuration"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each round, so the expected text can only come from this case's fetch.
    log.clear();
    // Set on all the cases for simplicity, though only the URL waits on a network. Two seconds
    // stays inside the time fetchNow() allows.
    c.options.timeoutSeconds = 2.0;
    LocalRemoteConfig rc(engine, c.options);
    EXPECT_EQ(fetchNow(rc), FetchOutcome::Faulted);
    EXPECT_EQ(rc.info().status, LastFetchStatus::Failure);
    EXPECT_EQ(rc.info().reason, FetchFailureReason::Error);
    EXPECT_TRUE(rc.keys().empty());
    EXPECT_TRUE(log.has(c.logged));
  }
}

TEST_F(LocalRemoteConfigTest, ForcedStatesDecideHowTheFetchEnds) {
  // `outcome` says how the fetch ended and `status` what info() then reports. Pending shows why
  // both are needed: the fetch completes, yet the status is still pending and no key arrives. The
  // document has one key, so a count of 1 means it was delivered.
  struct Case {
    ForcedFetch forced;
    FetchOutcome outcome;
    LastFetchStatus status;
    FetchFailureReason reason;
    size_t keys;
  } cases[] = {
      {ForcedFetch::Success, FetchOutcome::Completed, LastFetchStatus::Success, FetchFailureReason::None, 1},
      {ForcedFetch::Pending, FetchOutcome::Completed, LastFetchStatus::Pending, FetchFailureReason::None, 0},
      {ForcedFetch::Failure, FetchOutcome::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error, 0},
      {ForcedFetch::Throttled, FetchOutcome::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toString(c.forced));
    LocalRemoteConfig rc(engine, RemoteConfigOptions::document(R"({"level_show_rate": 7})"));
    rc.force(c.forced);
    EXPECT_EQ(fetchNow(rc), c.outcome);
    EXPECT_EQ(rc.info().status, c.status);
    EXPECT_EQ(rc.info().reason, c.reason);
    EXPECT_EQ(rc.keys().size(), c.keys);
    // The end time is filled in for a throttled fetch and stays empty for the other three.
    EXPECT_EQ(rc.info().throttledEndTime.empty(), c.forced != ForcedFetch::Throttled);
  }
}

// A player who moved the phone's date sees the service's times move with it.
TEST_F(LocalRemoteConfigTest, FetchAndThrottleTimesAreReadOffTheDeviceClock) {
  engine.deviceClock().pin(1'800'000'000.0);  // 2027-01-15 08:00:00 UTC
  // The pinned 08:00 plus an offset of 3600 seconds makes the device's time 09:00, which is the
  // fetch time expected below. The throttle then ends one hour later, at 10:00.
  engine.deviceClock().setOffset(3600.0);
  LocalRemoteConfig rc(engine, RemoteConfigOptions::document("{}"));
  ASSERT_EQ(fetchNow(rc), FetchOutcome::Completed);
  EXPECT_EQ(rc.info().fetchTime, "2027-01-15 09:00:00");
  rc.force(ForcedFetch::Throttled);
  ASSERT_EQ(fetchNow(rc), FetchOutcome::Faulted);
  EXPECT_EQ(rc.info().throttledEndTime, "2027-01-15 10:00:00") << "an hour after the device's now";
}

TEST_F(LocalRemoteConfigTest, AHeldFetchStaysInFlightUntilReleasedAndAForceWhileInFlightCounts) {
  LocalRemoteConfig rc(engine, RemoteConfigOptions::document(R"({"level_show_rate": 7})"));
  // The hold is set before the fetch, so frames alone cannot finish it: after 30 of them it still
  // counts as in flight.
  rc.hold(true);
  std::optional<FetchOutcome> got;
  rc.fetch(0.0, [&](FetchOutcome o) { got = o; });
  for (int i = 0; i < 30; ++i) engine.frame(1.0f / 60.0f);
  EXPECT_FALSE(got);
  EXPECT_EQ(rc.fetchesInFlight(), 1);
  // Set after the fetch began and still decisive, so the result is settled when the answer is
  // released and not when the fetch starts.
  rc.force(ForcedFetch::Throttled);
  rc.hold(false);
  EXPECT_FALSE(got) << "released answers still come through the job step";
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(got, FetchOutcome::Faulted);
  EXPECT_EQ(rc.info().reason, FetchFailureReason::Throttled);
  EXPECT_EQ(rc.fetchesInFlight(), 0);
}

TEST_F(LocalRemoteConfigTest, DestroyedBeforeTheAnswerNeverCallsBack) {
  bool called = false;
  platform::Services& services = platform::services(engine);
  services.setRemoteConfig(std::make_unique<LocalRemoteConfig>(engine, RemoteConfigOptions::document("{}")))
      .fetch(0.0, [&](FetchOutcome) { called = true; });
  // Takes the configuration away while its fetch is unanswered. The frame below is the one that
  // would have delivered the answer, and the callback must not run in it.
  services.setRemoteConfig(nullptr);
  EXPECT_EQ(services.remoteConfig(), nullptr);
  engine.frame(1.0f / 60.0f);
  EXPECT_FALSE(called);
}

TEST_F(LocalRemoteConfigTest, UrlSourceGetsTheDocumentOffTheMainThread) {
  httplib::Server server;
  // Atomic because the handler counts on a server thread while the test reads on its own.
  std::atomic<int> hits{0};
  server.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
    ++hits;
    res.set_content(R"({"inter_ad_capping_time": 55, "ad_inter_1_on_off": "false"})", "application/json");
  });
  // A byte now and then: each read is quick, the whole answer never comes.
  server.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
    // Sends one byte each 50 ms until the offset passes 200, which would take about ten seconds.
    // No single wait is near the 0.25 s timeout used below, so only a limit on the whole exchange
    // can end it.
    res.set_chunked_content_provider("application/json", [](std::size_t offset, httplib::DataSink& sink) {
      if (offset > 200) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return sink.write(offset == 0 ? "{" : " ", 1);
    });
  });
  server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("oops", "text/plain");
  });
  // Binding to any free port before the thread starts makes the port known here, without clashing
  // with other programs.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  {
    LocalRemoteConfig rc(engine, RemoteConfigOptions::url(base + "/config"));
    EXPECT_EQ(fetchNow(rc), FetchOutcome::Completed);
    EXPECT_EQ(hits.load(), 1);
    EXPECT_EQ(rc.value("inter_ad_capping_time").longValue(), 55);
    EXPECT_EQ(rc.value("ad_inter_1_on_off").booleanValue(), false);
  }
  {
    LocalRemoteConfig rc(engine, RemoteConfigOptions::url(base + "/broken"));
    EXPECT_EQ(fetchNow(rc), FetchOutcome::Faulted);
    EXPECT_TRUE(rc.keys().empty());
  }
  {
    RemoteConfigOptions trickle = RemoteConfigOptions::url(base + "/trickle");
    // The logged deadline for the whole exchange is 0.5 s, twice this timeout.
    trickle.timeoutSeconds = 0.25;
    LocalRemoteConfig rc(engine, trickle);
    EXPECT_EQ(fetchNow(rc), FetchOutcome::Faulted) << "the fetch ends instead of staying in flight";
    EXPECT_EQ(rc.fetchesInFlight(), 0);
    EXPECT_TRUE(log.has("the exchange took longer than its deadline of 0.5 s"));
  }
  // stop() has to come before join(): the thread sits in the listen loop and returns only once the
  // server is stopped.
  server.stop();
  thread.join();
}

// ---------------------------------------------------------------- automation

TEST_F(LocalRemoteConfigTest, RemoteCommandForcesStateAndDocument) {
  using Json = nlohmann::ordered_json;
  Json answer;
  EXPECT_EQ(handleRemoteCommand(engine, Json{{"cmd", "remote"}, {"state", "throttled"}}, answer),
            "no local remote configuration in this run");
  // Starts from the source that delivers nothing, so a value seen later can only come from the
  // document the command supplies.
  LocalRemoteConfig& rc = platform::services(engine).setRemoteConfig(
      std::make_unique<LocalRemoteConfig>(engine, RemoteConfigOptions::off()));
  EXPECT_NE(handleRemoteCommand(engine, Json{{"state", "sometimes"}}, answer), "");
  EXPECT_NE(handleRemoteCommand(engine, Json{{"document", 3}}, answer), "");
  EXPECT_EQ(rc.forced(), ForcedFetch::Auto) << "a refused command changes nothing";

  answer = Json::object();
  // One command forces the state, replaces the document and starts the fetch. The reply still
  // counts one in flight, because the answer needs the frame below and the value needs activate().
  ASSERT_EQ(handleRemoteCommand(
                engine, Json{{"state", "success"}, {"document", {{"level_show_rate", 3}}}, {"fetch", true}}, answer),
            "");
  EXPECT_EQ(answer["state"], "success");
  EXPECT_EQ(answer["in_flight"], 1);
  engine.frame(1.0f / 60.0f);
  rc.activate();
  EXPECT_EQ(rc.value("level_show_rate").longValue(), 3);
  answer = Json::object();
  // An empty command changes nothing and just reports, which is how a script reads the status and
  // the keys after a fetch.
  ASSERT_EQ(handleRemoteCommand(engine, Json::object(), answer), "");
  EXPECT_EQ(answer["status"], "success");
  EXPECT_EQ(answer["keys"], Json::array({"level_show_rate"}));
}

}  // namespace
}  // namespace platform
