/*
 * Drives the analytics wrapper through start-up, fetch, remote values, events and messaging, using
 * local services inside a real engine. The fixture installs the services first and then puts the
 * wrapper on a node; tests steer the services, call the wrapper and step frames by hand. Waits
 * advance only through those frames, so the number of frames a test runs is part of what it
 * checks. Init leads to a dependency answer and then to a fetch, whose outcome decides when values
 * are handed over and events let through. Results are read from the captured log, the automation
 * event list and the services' own counters.
 */
#include "game/services/FireBaseManager.h"

#include <gtest/gtest.h>

#include "engine/automation/context.h"
#include "engine/engine.h"
#include "game/platform/log_capture.h"
#include "platform/analytics/local_analytics.h"
#include "platform/analytics/local_messaging.h"
#include "platform/remote_config/local_remote_config.h"
#include "platform/services.h"
#include "support/case_name.h"

namespace Vondra {
namespace {

using gr::test::LogCapture;
using platform::ForcedFetch;
using platform::RemoteConfigOptions;

// Holds a number, a boolean and a nested object. Tests below rely on these exact values and on the
// order of the keys, so a change here reaches several of them.
constexpr const char* kDocument =
    R"({"inter_ad_capping_time": 40, "config_Sdk_max_levelplay": false, "config_ingame": {"ratio_x_coin": 3}})";

// A run's services and the analytics wrapper on its own node. The automation context is
// there so the test reads events the way the `events` command does.
class FireBaseManagerTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, not the order written here: engine,
  // automation and services come before the three references that need them. The manager is
  // created in the body, when the local services are already installed.
  explicit FireBaseManagerTest(RemoteConfigOptions remote = RemoteConfigOptions::document(kDocument))
      : automation(engine),
        analytics(services.setAnalytics(std::make_unique<platform::LocalAnalytics>(engine))),
        remote(services.setRemoteConfig(std::make_unique<platform::LocalRemoteConfig>(engine, std::move(remote)))),
        messaging(services.setMessaging(std::make_unique<platform::LocalMessaging>(engine))) {
    manager = &engine.scene().createNode("FireBaseManager").addComponent<FireBaseManager>();
  }
  // The handler is static and outlives the fixture. A test may leave a lambda in it that refers to
  // its own locals, which would dangle in the next test.
  ~FireBaseManagerTest() override { FireBaseManager::onUseMaxSdk = nullptr; }

  // Short steps for job and callback order: three frames are 0.05 s, far below the one-second poll
  // of the waits.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
  }
  // Coarse steps keep long waits cheap, at three frames a second. The count is rounded to the
  // nearest whole frame: 1.1 s gives 3.3 + 0.5, cut to 3 frames, which is one full second; 359 s
  // gives 1077 frames.
  void realSeconds(float s) {
    for (int i = 0, n = static_cast<int>(s * 3.0f + 0.5f); i < n; ++i) engine.frame(1.0f / 3.0f);
  }
  // Init and the fetch behind it, done.
  void startAndFetch() {
    manager->Init([this] { ++initDone; });
    frames(3);
    // A failed ASSERT returns from this helper only; the calling test carries on and reports its
    // own failures as well.
    ASSERT_TRUE(manager->_isFetchDone);
  }
  // Events sent so far, as "name{key=value,...}".
  std::vector<std::string> events() {
    // Reads the whole event list from index 0, so events from earlier in the same test are
    // included. Text values are printed bare and other types through describe(); an event without
    // parameters ends in empty braces, as in "end_tutorial{}".
    std::vector<std::string> out;
    for (const auto& e : automation.events().since(0)) {
      std::string text = e.name + "{";
      for (size_t i = 0; i < e.params.size(); ++i)
        text += (i ? "," : "") + e.params[i].first + "=" +
                (e.params[i].second.isString() ? e.params[i].second.asString() : e.params[i].second.describe());
      out.push_back(text + "}");
    }
    return out;
  }

  LogCapture log;
  gr::Engine engine;
  gr::automation::Context automation;
  platform::Services& services = platform::services(engine);
  platform::LocalAnalytics& analytics;
  platform::LocalRemoteConfig& remote;
  platform::LocalMessaging& messaging;
  FireBaseManager* manager = nullptr;
  int initDone = 0;
};

// ---------------------------------------------------------------- start-up and fetch

TEST_F(FireBaseManagerTest, InitReportsAtOnceAndTheFetchCompletesAfter) {
  // The sequence is pinned frame by frame. Init itself only logs; the first frame brings the
  // dependency answer, the done callback and the start of the fetch; the second brings the result
  // of the fetch.
  manager->Init([this] { ++initDone; });
  EXPECT_TRUE(log.has("[3rdLib]==========> Firebase start Init! <=========="));
  EXPECT_EQ(initDone, 0) << "the dependency check answers at the job step";
  frames(1);
  EXPECT_EQ(initDone, 1);
  EXPECT_TRUE(log.has("Fetching data..."));
  EXPECT_FALSE(manager->_isFetchDone) << "Init does not wait for the fetch";
  frames(1);
  EXPECT_TRUE(manager->isFetchDOne());
  EXPECT_TRUE(log.has("[3rdLib]==> Fetch completed successfully! <=="));
  EXPECT_TRUE(log.has("[3rdLib]==> Remote data loaded and ready (last fetch time "));
  // The keys are expected in document order, not sorted.
  EXPECT_EQ(manager->_keyConfigs,
            (std::vector<std::string>{"inter_ad_capping_time", "config_Sdk_max_levelplay", "config_ingame"}));
}

// No remote answer will come: the shipped switches hold and the gated events go out with them.
TEST_F(FireBaseManagerTest, UnavailableDependenciesMeanNoFetchAndTheGatedEventsGoOutWithTheShippedSwitches) {
  analytics.setDependencyStatus(platform::DependencyStatus::UnavailableMissing);
  manager->Init([this] { ++initDone; });
  frames(3);
  EXPECT_EQ(initDone, 1);
  EXPECT_TRUE(log.has("[3rdLib]==> Could not resolve all Firebase dependencies: UnavailableMissing <=="));
  EXPECT_EQ(remote.fetchCount(), 0);
  EXPECT_FALSE(manager->isFetchDOne());
  // isFetchDOne() is still false here and yet both events are sent, so the event gate is a
  // separate condition from a completed fetch.
  manager->LogFirebaseEvent("shop_open");
  manager->FireBaseLogEvent("mode_swim", "swim_option", "start");
  EXPECT_EQ(events().size(), 2u);
}

TEST_F(FireBaseManagerTest, SdkMaxLevelplayReachesTheMediationSwitch) {
  // Starts empty so that a delivered false can be told apart from a handler that was not called.
  // The handler is set before the fetch because the value is passed on while the fetch result is
  // processed.
  std::optional<bool> useMaxSdk;
  FireBaseManager::onUseMaxSdk = [&](bool v) { useMaxSdk = v; };
  startAndFetch();
  EXPECT_EQ(useMaxSdk, false);
}

// One way for a fetch to end without success, with a piece of the log line it must leave. The
// match is on part of the line, so the throttled case can stop before the time that follows.
struct FetchEnd {
  ForcedFetch forced;
  const char* logged;
};

class FireBaseManagerFetchEndTest : public FireBaseManagerTest, public ::testing::WithParamInterface<FetchEnd> {};

TEST_P(FireBaseManagerFetchEndTest, AFetchThatDoesNotSucceedIsLoggedAndNotRetried) {
  // Forced before Init, since the fetch starts on its own once the dependencies are answered.
  remote.force(GetParam().forced);
  manager->Init([this] { ++initDone; });
  frames(3);
  EXPECT_FALSE(manager->_isFetchDone);
  EXPECT_TRUE(log.has(GetParam().logged)) << GetParam().logged;
  // Ninety more frames give a retry time to show itself; the count must stay at the single fetch
  // that Init started.
  realSeconds(30.0f);
  EXPECT_EQ(remote.fetchCount(), 1);
}

// Failure is listed twice because one failed fetch writes two lines, and each is checked in its
// own case. The case name is built from the logged text: substr(11) drops the shared "[3rdLib]==>"
// (8 + 3 characters), and what remains differs in each row, as test names must be unique.
INSTANTIATE_TEST_SUITE_P(
    States, FireBaseManagerFetchEndTest,
    ::testing::Values(FetchEnd{ForcedFetch::Pending, "[3rdLib]==> Latest Fetch call still pending. <=="},
                      FetchEnd{ForcedFetch::Throttled, "[3rdLib]==> Fetch throttled until "},
                      FetchEnd{ForcedFetch::Failure, "[3rdLib]==> Fetch failed for unknown reason <=="},
                      FetchEnd{ForcedFetch::Failure, "[3rdLib]==> Fetch encountered an error <=="}),
    [](const auto& info) { return gr::test::caseName(std::string_view(info.param.logged).substr(11)); });

// ---------------------------------------------------------------- remote values

TEST_F(FireBaseManagerTest, AValueAskedForBeforeTheFetchIsAnsweredRightAfterIt) {
  // Holding the service keeps the fetch open, so the request below is made while Init is done but
  // no values exist yet.
  remote.hold(true);
  manager->Init({});
  frames(2);
  std::optional<std::int64_t> got;
  manager->GetValueRemoteAsync("inter_ad_capping_time", [&](const platform::RemoteValue& v) { got = v.longValue(); });
  realSeconds(3.0f);
  // Several polls have passed by now without an answer, and the request must still be waiting
  // rather than given up.
  EXPECT_FALSE(got);
  remote.hold(false);
  frames(1);
  ASSERT_TRUE(manager->_isFetchDone);
  realSeconds(1.1f);  // the wait polls once a second
  EXPECT_EQ(got, 40);
}

TEST_F(FireBaseManagerTest, AfterTheFetchAValueIsHandedOverAtOnce) {
  startAndFetch();
  std::string text;
  manager->GetValueRemoteAsync("config_ingame", [&](const platform::RemoteValue& v) { text = v.stringValue(); });
  // No frame runs between the request and this check, so the callback has to run inside the call.
  // The nested object comes back as compact JSON, without the space that the source document has
  // after the colon.
  EXPECT_EQ(text, R"({"ratio_x_coin":3})");
}

TEST_F(FireBaseManagerTest, AKeyTheConfigurationLacksIsLoggedAndNeverCalledBack) {
  startAndFetch();
  bool called = false;
  manager->GetValueRemoteAsync("banner_CB1_on_off", [&](const platform::RemoteValue&) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_TRUE(log.has("[3rdLib]==>Remote dont have key banner_CB1_on_off !<=="));
}

// The same fixture with remote configuration switched off, so that the fetch started by Init
// cannot succeed.
class FireBaseManagerOfflineTest : public FireBaseManagerTest {
 protected:
  FireBaseManagerOfflineTest() : FireBaseManagerTest(RemoteConfigOptions::off()) {}
};

// The limit is 360 s, and the checks sit on both sides of it: nothing is logged after 359 s, and
// the time-out line is there after 361 s. A request that times out is only logged; its callback is
// not run, so a caller gets no signal through it.
TEST_F(FireBaseManagerOfflineTest, WithoutNetworkAValueRequestTimesOutAfterSixMinutesButEventsGoOut) {
  manager->Init({});
  frames(3);
  bool called = false;
  manager->GetValueRemoteAsync("inter_ad_capping_time", [&](const platform::RemoteValue&) { called = true; });
  manager->LogEventWithOneParam("Play_Minigame_Hammer");
  realSeconds(359.0f);
  EXPECT_FALSE(log.has("time out"));
  realSeconds(2.0f);
  EXPECT_FALSE(called);
  EXPECT_TRUE(
      log.has("[3rdLib]==>Fetch data inter_ad_capping_time fail, becuz time out! Check your network please!<=="));
  EXPECT_FALSE(log.has("[3rdLib]==>Logevent Play_Minigame_Hammer fail")) << "the failed fetch opened the event gate";
  manager->LogFirebaseEvent("shop_open");
  // The order shows that the first event did not wait for the time-out of the value request; it
  // precedes the one sent after it.
  EXPECT_EQ(events(), (std::vector<std::string>{"Play_Minigame_Hammer{value=1}", "shop_open{}"}));
}

// ---------------------------------------------------------------- events

TEST_F(FireBaseManagerTest, GatedEventsAreDroppedUntilTheFetchAndSentAfter) {
  manager->LogFirebaseEvent("end_tutorial");
  manager->FireBaseLogEvent("mode_date", "date_option", "coffee");
  manager->LogFirebaseIAPSuccess("IAP_Complete", "gym.remove_ads", 2.99, "USD");
  startAndFetch();
  // The three early calls were dropped, not queued: opening the gate does not bring them back. The
  // same calls are then repeated to show that timing alone made the difference.
  EXPECT_TRUE(events().empty());
  manager->LogFirebaseEvent("end_tutorial");
  manager->FireBaseLogEvent("mode_date", "date_option", "coffee");
  manager->LogFirebaseIAPSuccess("IAP_Complete", "gym.remove_ads", 2.99, "USD");
  EXPECT_EQ(events(),
            (std::vector<std::string>{"end_tutorial{}", "mode_date{date_option=coffee}",
                                      "IAP_Complete{Product_Id=gym.remove_ads,Currency_Code=USD,Price=2.99}"}));
}

TEST_F(FireBaseManagerTest, AnEventWithParametersWaitsForTheFetchThenGoesOut) {
  remote.hold(true);
  manager->Init({});
  frames(2);
  // Unlike the gated calls in the test above, this one is kept while the fetch is open and sent at
  // a later poll. The state's name becomes the event name and the level its id_level parameter.
  manager->LogEventLevel(3, LEVEL_STATE_EVENT::start_level);
  realSeconds(2.0f);
  EXPECT_TRUE(events().empty());
  remote.hold(false);
  frames(1);
  realSeconds(1.1f);
  EXPECT_EQ(events(), std::vector<std::string>{"start_level{id_level=3}"});
}

// One call on the wrapper and the event text it must produce. The name is used as the test's
// suffix, so it has to be unique and purely alphanumeric.
struct Shape {
  const char* name;
  std::function<void(FireBaseManager&)> send;
  const char* expected;  // "" when nothing is sent
};

class FireBaseManagerShapeTest : public FireBaseManagerTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(FireBaseManagerShapeTest, SendsTheCatalogueShape) {
  startAndFetch();
  GetParam().send(*manager);
  const auto sent = events();
  if (std::string(GetParam().expected).empty()) {
    EXPECT_TRUE(sent.empty());
  } else {
    // Checks the count first, so that indexing is valid and a call that sends two events fails.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], GetParam().expected);
  }
}

using H = FireBaseManager::EventHash;

// The click rows show how an id is joined with underscores: level -1 is left out while level 0 is
// kept, and a blank custom part is dropped, so "buy", "shop", 0, "hat 3" gives buy_shop_0_hat_3.
// In the ad rows the network is part of the parameter's key, and an empty network leaves two
// underscores in a row, as in ad__load_stats.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, FireBaseManagerShapeTest,
    ::testing::Values(
        Shape{"OneParam", [](auto& m) { m.LogEventWithOneParam("Go_to_toilet"); }, "Go_to_toilet{value=1}"},
        Shape{"Level", [](auto& m) { m.LogEventLevel(12, LEVEL_STATE_EVENT::win_level); }, "win_level{id_level=12}"},
        Shape{"ClickNoLevelBlankCustom", [](auto& m) { m.LogClickBtnEvent("play", "home", -1, "  "); },
              "btn_click{id_click=play_home}"},
        Shape{"ClickLevelAndCustom", [](auto& m) { m.LogClickBtnEvent("buy", "shop", 0, "hat 3"); },
              "btn_click{id_click=buy_shop_0_hat_3}"},
        Shape{"RewardClick", [](auto& m) { m.LogClickRewardBtnEvent("x2", "fight", 5, ""); },
              "reward_ad_on_click{id_click=x2_fight_5}"},
        Shape{"AdEventNoNetwork", [](auto& m) { m.LogADEvent(AD_TYPE::inter, AD_STATE::load, ""); },
              "ad_event{ad__load_stats=ad_inter_load}"},
        Shape{"AdEvent", [](auto& m) { m.LogADEvent(AD_TYPE::mrec, AD_STATE::load_done, "AppLovin"); },
              "ad_event{ad_AppLovin_load_stats=ad_mrec_load_done}"},
        Shape{"ClickAds", [](auto& m) { m.LogEventClickAds(AD_TYPE::reward, "Unity Ads"); },
              "ad_event{ad_Unity_Ads_load_stats=ad_reward_click}"},
        Shape{"CheckerOnNamesAndValues",
              [](auto& m) {
                // Names and values pass the same filter: a space becomes an underscore, while the
                // dot, exclamation mark and question mark are removed. "Level 1.5!" turns into
                // Level_15 and "a b.c?" into a_bc.
                m.LogEventWithParameter("custom", H{{"Level 1.5!", gr::Value("a b.c?")}});
              },
              "custom{Level_15=a_bc}"},
        Shape{"TypedValuesAsText",
              [](auto& m) {
                // Values become text before they are filtered, so 0.5 loses its dot and is sent as
                // 05, and true is written as True.
                m.LogEventWithParameter("typed", H{{"i", gr::Value(7)}, {"f", gr::Value(0.5)}, {"b", gr::Value(true)}});
              },
              "typed{i=7,f=05,b=True}"},
        Shape{"AbsentEntrySkipped",
              [](auto& m) {
                // The entry with an empty key and no value is left out without stopping the rest
                // of the map.
                m.LogEventWithParameter("some", H{{"", gr::Value()}, {"k", gr::Value("v")}});
              },
              "some{k=v}"},
        Shape{"EmptyMapSendsNothing", [](auto& m) { m.LogEventWithParameter("none", H{}); }, ""},
        Shape{"AdjustValueDoesNothing", [](auto& m) { m.LogAdValueAdjust(0.5), m.LogAdValueAdjustLevel(1.0); }, ""}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

TEST_F(FireBaseManagerTest, ParametersAreLoggedOneByOne) {
  startAndFetch();
  manager->LogClickBtnEvent("play", "home", -1, "");
  // The logged value is the joined id, so the line is written after the parts have been put
  // together.
  EXPECT_TRUE(log.has("[3rdLib]==> LogEvent btn_click- Key = id_click -  Value =play_home <=="));
}

// For show and show_fail the text combines both types: loaded open and shown resume give
// ad_open_show_resume, with _fail added on failure. A load uses the loaded type alone. Showing,
// whether it works or fails, sets both fields back to resume; loading leaves them as they were.
TEST_F(FireBaseManagerTest, ResumeEventsMapShowStatesByTheTypeShown) {
  struct Case {
    AD_TYPE loaded, shown;
    AD_STATE state;
    const char* expected;
    AD_TYPE loadedAfter, shownAfter;
  } cases[] = {
      {AD_TYPE::open, AD_TYPE::open, AD_STATE::show, "ad_open_show_open", AD_TYPE::resume, AD_TYPE::resume},
      {AD_TYPE::open, AD_TYPE::resume, AD_STATE::show, "ad_open_show_resume", AD_TYPE::resume, AD_TYPE::resume},
      {AD_TYPE::resume, AD_TYPE::open, AD_STATE::show_fail, "ad_resume_show_open_fail", AD_TYPE::resume,
       AD_TYPE::resume},
      {AD_TYPE::open, AD_TYPE::resume, AD_STATE::show_fail, "ad_open_show_resume_fail", AD_TYPE::resume,
       AD_TYPE::resume},
      {AD_TYPE::open, AD_TYPE::open, AD_STATE::load, "ad_open_load", AD_TYPE::open, AD_TYPE::open},
  };
  startAndFetch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The rows share one engine, so the event index is noted before each call and only later
    // events are read.
    const auto before = automation.events().nextIndex();
    manager->_adTypeLoaded = c.loaded;
    manager->adTypeShow = c.shown;
    manager->LogADResumeEvent(c.state, "");
    const auto sent = automation.events().since(before);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "ad_event");
    EXPECT_EQ(sent[0].params[0].first, "ad__load_stats");
    EXPECT_EQ(sent[0].params[0].second, gr::Value(c.expected));
    EXPECT_EQ(manager->_adTypeLoaded, c.loadedAfter);
    EXPECT_EQ(manager->adTypeShow, c.shownAfter);
  }
}

TEST_F(FireBaseManagerTest, EventsOfAFrameAreDurableWhenTheFrameEnds) {
  startAndFetch();
  frames(1);
  // The baseline is taken after an extra frame, so that the comparison below counts only the event
  // sent by the late behaviour.
  const size_t before = analytics.queuedCount();
  // Sent after the job step (as an end-of-frame reward handler does): only the wrapper's
  // end-of-frame commit can store it in this frame.
  struct Late : gr::Behaviour {
    FireBaseManager* m = nullptr;
    void start() override { startRoutine(send()); }
    gr::Routine send() {
      // Suspends until the end-of-frame pass. The pointer m is first read after this, so assigning
      // it once addComponent has returned is early enough.
      co_await gr::endOfFrame();
      m->LogFirebaseEvent("late_event");
    }
  };
  engine.scene().createNode("Late").addComponent<Late>().m = manager;
  frames(1);
  EXPECT_EQ(analytics.pendingCount(), 1u) << "the late behaviour runs after the wrapper in the end-of-frame pass";
  // The event is counted as pending after the first frame and as queued after the second, and the
  // queue must grow by exactly one.
  frames(1);
  EXPECT_EQ(analytics.queuedCount(), before + 1);
}

// ---------------------------------------------------------------- messaging

TEST_F(FireBaseManagerTest, TokenMessagesAndPermissionAnswersAreLogged) {
  // Set before start-up, because the permission request and its answer fall within the frames that
  // startAndFetch runs.
  messaging.setPermissionAnswer(platform::PermissionAnswer::DeniedAndDontAskAgain);
  startAndFetch();
  // The line gives the token's length only, which is enough to show that one arrived.
  EXPECT_TRUE(log.has("Received Registration Token: (" + std::to_string(messaging.token().size()) + " characters"));
  EXPECT_FALSE(log.has(messaging.token())) << "the token itself is in no line";
  EXPECT_TRUE(log.has("android.permission.POST_NOTIFICATIONS PermissionDeniedAndDontAskAgain"));
  messaging.deliver("gym-news");
  // A delivered message reaches the wrapper when a frame runs, not inside deliver().
  frames(1);
  EXPECT_TRUE(log.has("Received a new message from: gym-news"));
  manager->PermissionCallbacks_PermissionGranted("camera");
  manager->PermissionCallbacks_PermissionDenied("mic");
  EXPECT_TRUE(log.has("camera PermissionCallbacks_PermissionGranted"));
  EXPECT_TRUE(log.has("mic PermissionCallbacks_PermissionDenied"));
}

// ---------------------------------------------------------------- automation

TEST_F(FireBaseManagerTest, FieldsAndOperationsAreReachableByName) {
  auto& reg = automation.registry();
  startAndFetch();
  EXPECT_EQ(reg.get("FireBaseManager._isFetchDone").value, gr::Value(true));
  EXPECT_EQ(reg.get("FireBaseManager.adTypeShow").value, gr::Value(1));
  // Enums cross the registry as integers: 3 stands for inter and 0 for load, as the resulting
  // event shows. Reordering either enum would change what automation callers send.
  ASSERT_TRUE(reg.call("FireBaseManager", "LogADEvent", {gr::Value(3), gr::Value(0), gr::Value("net")}).ok());
  EXPECT_EQ(events().back(), "ad_event{ad_net_load_stats=ad_inter_load}");
  // The value comes back as text, "40", although the document holds a number.
  EXPECT_EQ(reg.call("FireBaseManager", "GetValueRemote", {gr::Value("inter_ad_capping_time")}).value, gr::Value("40"));
}

}  // namespace
}  // namespace Vondra
