/*
 * Sends JSON commands to an automation session and checks the answers, often against the engine
 * state behind them. send(), ok() and error() each pass a command in; ok() hands back the answer
 * and error() its error text. The session finds game state by names that the fixture's constructor
 * registers, such as common.coin, and runs frames on the same engine that the tests read directly.
 * What one command changes is therefore seen by the next one in a test.
 */
#include "engine/automation/session.h"

#include "engine/prefs/prefs.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "session_fixture.h"

namespace gr::automation {
namespace {

using nlohmann::json;

// Counts its lifecycle calls so tests can tell which have run. The newest probe to wake publishes
// itself in Instance, which the registry reads to find the object behind Probe.starts and
// Probe.updates.
struct Probe : Behaviour {
  static Probe* Instance;
  int awakes = 0, enables = 0, starts = 0, updates = 0, destroys = 0;
  void awake() override {
    ++awakes;
    Instance = this;
  }
  void onEnable() override { ++enables; }
  void start() override { ++starts; }
  void update() override { ++updates; }
  void onDestroy() override {
    ++destroys;
    // With two probes, the older one may be destroyed after the newer has woken; the check keeps
    // it from clearing the newer one's pointer.
    if (Instance == this) Instance = nullptr;
  }
};
Probe* Probe::Instance = nullptr;

std::int64_t gCoin = 0;

class SessionTest : public SessionFixture {
 protected:
  SessionTest() {
    // gCoin outlives the fixture, and GoogleTest builds a new fixture for each test, so a balance
    // left by an earlier test is cleared here.
    gCoin = 0;
    auto common = context.registry().group("common");
    common.field("coin", &gCoin);
    common.method("addCoin", [](std::int64_t n) { return gCoin += n; });
    // The address of Instance is registered, not its value, which is still null here. A probe
    // added later is found through the same registration.
    auto probe = context.registry().controller("Probe", &Probe::Instance);
    probe.field("starts", &Probe::starts).field("updates", &Probe::updates);
  }
  // awake and onEnable have already run when this returns; start and update wait for a frame.
  Probe& addProbe() {
    Node& n = engine.scene().createNode("Probe");
    return n.addComponent<Probe>();
  }
};

TEST_F(SessionTest, IdsAreEchoedOnSuccessAndFailure) {
  EXPECT_EQ(ok({{"cmd", "frames"}, {"n", 0}, {"id", 7}})["id"], 7);
  EXPECT_EQ(send(json{{"cmd", "nope"}, {"id", "a-1"}})["id"], "a-1");
  EXPECT_FALSE(send(json{{"cmd", "frames"}}).contains("id"));
}

TEST_F(SessionTest, MalformedLinesGetAnErrorAndTheSessionGoesOn) {
  // In turn: cut-off JSON, no JSON, an empty line, an array instead of an object, no cmd, and a
  // cmd that is not a string.
  const char* lines[] = {"{\"cmd\": ", "not json", "", "[1,2]", "{\"id\": 3}", "{\"cmd\": 5}"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    const json a = send(std::string(line));
    EXPECT_FALSE(a["ok"].get<bool>());
    EXPECT_FALSE(a["error"].get<std::string>().empty());
  }
  EXPECT_EQ(send(std::string("{\"id\": 3}"))["error"], "missing \"cmd\" (a string)");
  // The id is still echoed when cmd is missing, so a caller can match the failure to its request.
  EXPECT_EQ(send(std::string("{\"id\": 3}"))["id"], 3);
  EXPECT_NE(error({{"cmd", "fly"}}).find("commands: advance, frames"), std::string::npos);
  EXPECT_EQ(error({{"cmd", "frames"}, {"n", "3"}}), "\"n\" must be an integer, got \"3\"");
  // A carriage return left at the end by CRLF line ends does not spoil the command.
  EXPECT_TRUE(send(std::string("{\"cmd\":\"frames\",\"n\":1}\r"))["ok"].get<bool>());
}

TEST_F(SessionTest, StartAndUpdatesWaitForTheFirstFrame) {
  Probe& probe = addProbe();
  EXPECT_EQ(probe.awakes, 1);
  EXPECT_EQ(probe.enables, 1);
  EXPECT_EQ(ok({{"cmd", "get"}, {"path", "Probe.starts"}})["value"], 0);
  ok({{"cmd", "frames"}, {"n", 2}});
  EXPECT_EQ(ok({{"cmd", "get"}, {"path", "Probe.starts"}})["value"], 1);
  EXPECT_EQ(ok({{"cmd", "get"}, {"path", "Probe.updates"}})["value"], 2);
}

TEST_F(SessionTest, AdvanceRunsFixedFramesOfUnscaledTime) {
  json a = ok({{"cmd", "advance"}, {"seconds", 1.0}});
  // Frames are 1/60 s long, so 1.0 s takes 60. The 0.01 s below is 0.6 of a frame and costs a
  // whole one.
  EXPECT_EQ(a["frames"], 60);
  EXPECT_NEAR(a["time"].get<double>(), 1.0, 1e-4);
  EXPECT_EQ(ok({{"cmd", "advance"}, {"seconds", 0.01}})["frames"], 1);  // a part frame rounds up
  EXPECT_EQ(ok({{"cmd", "advance"}, {"seconds", 0}})["frames"], 0);
  EXPECT_NE(error({{"cmd", "advance"}, {"seconds", -1}}).find("0 or more"), std::string::npos);
}

TEST_F(SessionTest, AdvanceEndsWhileTimeScaleIsZeroAndGameTimeStays) {
  ok({{"cmd", "advance"}, {"seconds", 0.5}});
  const double before = ok({{"cmd", "get"}, {"path", "time"}})["value"];
  // Frames are counted in unscaled time; counted in game time, the advance below would never end
  // at scale 0. It runs 2.0 * 60 = 120 frames, time stands still, and unscaledTime goes from 0.5
  // to 2.5.
  ok({{"cmd", "set"}, {"path", "timeScale"}, {"value", 0}});
  json a = ok({{"cmd", "advance"}, {"seconds", 2.0}});
  EXPECT_EQ(a["frames"], 120);
  EXPECT_EQ(a["time"].get<double>(), before);
  EXPECT_NEAR(ok({{"cmd", "get"}, {"path", "unscaledTime"}})["value"].get<double>(), 2.5, 1e-4);
  EXPECT_EQ(ok({{"cmd", "get"}, {"path", "timeScale"}})["value"], 0.0);
}

TEST_F(SessionTest, AQuitSignalEndsALongAdvanceBetweenFrames) {
  // The session asks this between frames. It turns true once three frames are done, so the advance
  // stops there instead of running all 3600 * 60 = 216000.
  session.setInterrupt([this] { return engine.time().frameCount >= 3; });
  EXPECT_EQ(error({{"cmd", "advance"}, {"seconds", 3600}}), "interrupted: the game is quitting");
  EXPECT_EQ(engine.time().frameCount, 3);
  // The interrupt is still true here, but its error text does not contain the word frames, so this
  // match shows that the huge frame count itself is refused.
  EXPECT_NE(error({{"cmd", "advance"}, {"seconds", 1e300}}).find("frames"), std::string::npos);
}

TEST_F(SessionTest, GetSetAndCallKeep64BitIntegersExact) {
  // 2^62 + 1 needs 63 bits while a double holds 53, so a detour through double on the way would
  // lose the final 1.
  const std::int64_t big = (std::int64_t{1} << 62) + 1;
  ok({{"cmd", "set"}, {"path", "common.coin"}, {"value", big}});
  EXPECT_EQ(ok({{"cmd", "get"}, {"path", "common.coin"}})["value"].get<std::int64_t>(), big);
  EXPECT_EQ(ok({{"cmd", "call"}, {"target", "common"}, {"method", "addCoin"}, {"args", {1}}})["value"], big + 1);
  EXPECT_EQ(error({{"cmd", "call"}, {"target", "common"}, {"method", "addCoin"}, {"args", {"1"}}}),
            "common.addCoin: argument 1 expects int64, got string \"1\"");
  // This is 2^64 - 1, which fits an unsigned 64-bit integer but not the signed field. It is
  // refused rather than wrapped to -1.
  EXPECT_EQ(error({{"cmd", "set"}, {"path", "common.coin"}, {"value", 18446744073709551615ull}}),
            "common.coin: 18446744073709551615 is beyond the 64-bit integer range");
  EXPECT_EQ(error({{"cmd", "set"}, {"path", "common.coin"}, {"value", {{"a", 1}}}}),
            "common.coin: objects are not values (use arrays)");
  // No probe was added in this test, so Instance is null. The read must fail with a message
  // instead of following the pointer.
  EXPECT_EQ(error({{"cmd", "get"}, {"path", "Probe.starts"}}), "Probe has no instance in scene ''");
  EXPECT_NE(error({{"cmd", "get"}, {"path", "common.con"}}).find("near: common.coin"), std::string::npos);
}

TEST_F(SessionTest, SceneIsABuiltInFieldThatLoadsOnSet) {
  // Setting scene loads it, so a set can fail for want of a file. The error below shows how a name
  // becomes a path: the slash in Scenes/Nowhere turns into an underscore.
  ok({{"cmd", "set"}, {"path", "scene"}, {"value", "Scenes/Test"}});
  EXPECT_EQ(ok({{"cmd", "get"}, {"path", "scene"}})["value"], "Scenes/Test");
  EXPECT_EQ(error({{"cmd", "set"}, {"path", "scene"}, {"value", "Scenes/Nowhere"}}),
            "Failed to load scene 'Scenes/Nowhere': no file content/scenes/Scenes_Nowhere.json");
  EXPECT_EQ(error({{"cmd", "set"}, {"path", "time"}, {"value", 3}}), "time is read-only");
}

TEST_F(SessionTest, MessagesAreTakenOnceWithTheirTimes) {
  ok({{"cmd", "advance"}, {"seconds", 0.5}});
  context.messages().append("Not enough coins");
  context.messages().append("Level up");
  // Reading takes the messages out, which is why the second read at the end is empty. Both were
  // appended after half a second of game time, so they carry 0.5.
  json a = ok({{"cmd", "messages"}});
  ASSERT_EQ(a["messages"].size(), 2u);
  EXPECT_EQ(a["messages"][0]["text"], "Not enough coins");
  EXPECT_NEAR(a["messages"][1]["time"].get<double>(), 0.5, 1e-4);
  EXPECT_TRUE(ok({{"cmd", "messages"}})["messages"].empty());
}

TEST_F(SessionTest, EventsAreReadFromAnIndex) {
  context.events().append("level_start", {{"level", 3}, {"mode", "gym"}});
  context.events().append("ad_shown");
  json all = ok({{"cmd", "events"}});
  ASSERT_EQ(all["events"].size(), 2u);
  EXPECT_EQ(all["events"][0]["params"], (json{{"level", 3}, {"mode", "gym"}}));
  // next is the index to pass as since to get newer events. Unlike messages, events stay after
  // being read: since 1 still returns the second one, and since 5, past the end, gives an empty
  // list.
  EXPECT_EQ(all["next"], 2);
  json later = ok({{"cmd", "events"}, {"since", 1}});
  ASSERT_EQ(later["events"].size(), 1u);
  EXPECT_EQ(later["events"][0]["index"], 1);
  EXPECT_EQ(later["events"][0]["name"], "ad_shown");
  EXPECT_TRUE(ok({{"cmd", "events"}, {"since", 5}})["events"].empty());
}

TEST_F(SessionTest, PrefsOperationsReachTheEnginesStore) {
  ok({{"cmd", "prefs"}, {"op", "set"}, {"key", "coins"}, {"type", "int"}, {"value", 12}});
  EXPECT_EQ(engine.prefs().getInt("coins"), 12);
  ok({{"cmd", "prefs"}, {"op", "set"}, {"key", "name"}, {"value", "Lin"}});  // type from the value
  EXPECT_EQ(ok({{"cmd", "prefs"}, {"op", "get"}, {"key", "name"}, {"type", "string"}})["value"], "Lin");
  // For a key that does not exist, value serves as the fallback for get.
  EXPECT_EQ(ok({{"cmd", "prefs"}, {"op", "get"}, {"key", "gone"}, {"type", "float"}, {"value", 2.5}})["value"], 2.5);
  EXPECT_EQ(ok({{"cmd", "prefs"}, {"op", "has"}, {"key", "coins"}})["value"], true);
  ok({{"cmd", "prefs"}, {"op", "delete"}, {"key", "coins"}});
  EXPECT_FALSE(engine.prefs().hasKey("coins"));
  // 5000000000 is above 2147483647, the largest 32-bit int, and is refused rather than cut down.
  EXPECT_NE(error({{"cmd", "prefs"}, {"op", "set"}, {"key", "k"}, {"type", "int"}, {"value", 5000000000}})
                .find("beyond the int range"),
            std::string::npos);
  EXPECT_NE(error({{"cmd", "prefs"}, {"op", "get"}, {"key", "k"}}).find("\"type\" must be"), std::string::npos);
  EXPECT_NE(error({{"cmd", "prefs"}, {"op", "drop"}, {"key", "k"}}).find("\"op\" must be"), std::string::npos);
}

TEST_F(SessionTest, ListNamesFieldsMethodsAndNodes) {
  Node& root = engine.scene().createNode("Canvas");
  engine.scene().createNode("Panel", &root).createChild("Button");
  json fields = ok({{"cmd", "list"}, {"what", "fields"}});
  for (const char* name : {"common.coin", "scene", "time", "timeScale"}) {
    EXPECT_NE(std::find(fields["names"].begin(), fields["names"].end(), name), fields["names"].end()) << name;
  }
  EXPECT_EQ(ok({{"cmd", "list"}, {"what", "methods"}})["names"], json::array({"common.addCoin"}));
  EXPECT_EQ(ok({{"cmd", "list"}, {"what", "nodes"}})["names"],
            json::array({"Canvas", "Canvas/Panel", "Canvas/Panel/Button"}));
  // under takes a node name, leaves that node itself out and still gives paths from the root.
  EXPECT_EQ(ok({{"cmd", "list"}, {"what", "nodes"}, {"under", "Panel"}})["names"],
            json::array({"Canvas/Panel/Button"}));
  EXPECT_NE(error({{"cmd", "list"}, {"what", "things"}}).find("fields, methods or nodes"), std::string::npos);
}

TEST_F(SessionTest, NodesAreFoundByNameUnderOrPath) {
  Node& canvas = engine.scene().createNode("Canvas");
  Node& a = canvas.createChild("A");
  a.createChild("Label").setLocalPosition({1, 2, 3});
  canvas.createChild("B").createChild("Label").setActive(false);
  a.setLocalPosition({10, 0, 0});

  // Two nodes are called Label; without under, the one in A, created first, is found.
  json byName = ok({{"cmd", "node"}, {"name", "Label"}});
  EXPECT_EQ(byName["path"], "Canvas/A/Label");
  // The position is in world space: A's 10, 0, 0 plus the label's own 1, 2, 3 gives 11, 2, 3.
  EXPECT_EQ(byName["position"], json::array({11.0, 2.0, 3.0}));
  json under = ok({{"cmd", "node"}, {"name", "Label"}, {"under", "B"}});
  EXPECT_EQ(under["active"], false);
  EXPECT_EQ(under["activeInHierarchy"], false);
  EXPECT_EQ(ok({{"cmd", "node"}, {"path", "Canvas/B/Label"}})["path"], "Canvas/B/Label");
  EXPECT_TRUE(byName["text"].is_null());

  EXPECT_EQ(error({{"cmd", "node"}, {"path", "Canvas/C/Label"}}),
            "no node at 'Canvas/C/Label': 'Canvas' has no child 'C' (children: A, B)");
  EXPECT_EQ(error({{"cmd", "node"}, {"name", "Label"}, {"under", "Nowhere"}}), "no node named 'Nowhere' in scene ''");
  EXPECT_EQ(error({{"cmd", "node"}, {"name", "Icon"}, {"under", "A"}}), "no node named 'Icon' under 'Canvas/A'");
  EXPECT_EQ(error({{"cmd", "node"}}), "missing \"name\" (with optional \"under\") or \"path\"");
}

TEST_F(SessionTest, HeadlessScreenshotAndWalkWithoutCharacterAreErrors) {
  EXPECT_EQ(error({{"cmd", "screenshot"}, {"file", "x.png"}}),
            "screenshot needs --offscreen or a window (this run is headless)");
  EXPECT_EQ(error({{"cmd", "walk_to"}, {"node", "Crate"}, {"timeout", 1}}), "no player character in scene ''");
}

TEST_F(SessionTest, HelloAnswersTheProtocolAndGameVersions) {
  context.addCommand("ads", [](const nlohmann::ordered_json&, nlohmann::ordered_json&) { return std::string(); });
  const json a = ok({{"cmd", "hello"}, {"id", 1}});
  EXPECT_EQ(a["protocol"], kProtocolVersion);
  EXPECT_EQ(a["version"], GR_VERSION);
  for (const char* name : {"hello", "clock", "advance", "quit", "ads"})
    EXPECT_NE(std::find(a["commands"].begin(), a["commands"].end(), name), a["commands"].end()) << name;
}

// The device clock is the time of day the game and its services read; the frame clock is not it.
TEST_F(SessionTest, ClockMovesTheDeviceTimeForEveryReaderButNeverTheFrameTime) {
  // Pinning makes the device time a known constant. The fractions .25 and .75 are exact in binary,
  // so the doubles below can be compared with EXPECT_EQ.
  engine.deviceClock().pin(1'700'000'000.25);
  ok({{"cmd", "advance"}, {"seconds", 1}});
  const Time before = engine.time();
  const double steadyBefore = engine.deviceClock().monotonicSeconds();
  // Each offset counts from the pinned time, not from the last offset: after 86400, -3600.5 gives
  // 1699996399.75. unixTime drops the fraction, hence 1699996399.
  const struct {
    double offset;
    double unix;
    std::int64_t unixTime;
  } cases[] = {{86400, 1'700'086'400.25, 1'700'086'400},
               {-3600.5, 1'699'996'399.75, 1'699'996'399},
               {0, 1'700'000'000.25, 1'700'000'000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    const json a = ok({{"cmd", "clock"}, {"offset", c.offset}});
    EXPECT_EQ(a["offset"], c.offset);
    EXPECT_EQ(a["unix"], c.unix);
    EXPECT_EQ(a["unixTime"], c.unixTime);
    EXPECT_EQ(engine.deviceClock().unixSeconds(), c.unix);  // what game code reads
    EXPECT_EQ(engine.deviceClock().unixTime(), c.unixTime);
    EXPECT_EQ(ok({{"cmd", "clock"}})["unix"], c.unix);  // without offset it only reads
    EXPECT_EQ(engine.time().time, before.time);
    EXPECT_EQ(engine.time().unscaledTime, before.unscaledTime);
    EXPECT_EQ(engine.time().frameCount, before.frameCount);
  }
  ok({{"cmd", "clock"}, {"offset", -86400 * 365}});
  EXPECT_GE(engine.deviceClock().monotonicSeconds(), steadyBefore);  // the steady clock never goes back
  EXPECT_NEAR(ok({{"cmd", "advance"}, {"seconds", 1}})["time"].get<double>(), before.time + 1.0, 1e-4);
}

TEST_F(SessionTest, QuitAnswersAndAsksTheCallerToTearDown) {
  EXPECT_FALSE(session.quitRequested());
  // quit raises a flag and still answers; whoever runs the session has to look at quitRequested()
  // and shut down.
  ok({{"cmd", "quit"}, {"id", 1}});
  EXPECT_TRUE(session.quitRequested());
}

TEST_F(SessionTest, GameCodeThatThrowsIsAnErrorAnswer) {
  // Asking for the group common again adds to the one the constructor filled. The frame after the
  // exception shows that the session still works.
  context.registry().group("common").method("explode", []() -> int { throw std::runtime_error("boom"); });
  EXPECT_EQ(error({{"cmd", "call"}, {"target", "common"}, {"method", "explode"}}), "the game threw: boom");
  ok({{"cmd", "frames"}, {"n", 1}});
}

}  // namespace
}  // namespace gr::automation

namespace gr::automation {
namespace {

class AddedCommandTest : public SessionFixture {};

TEST_F(AddedCommandTest, LaterLayersAddCommandsThatAnswerAndFailLikeBuiltIns) {
  // The returned string is the error text and empty means success; the fields of the answer are
  // written through the second parameter.
  context.addCommand("ping", [](const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer) -> std::string {
    if (!cmd.contains("n")) return "ping needs \"n\"";
    answer["pong"] = cmd["n"].get<int>() + 1;
    return "";
  });
  EXPECT_EQ(send(nlohmann::json{{"cmd", "ping"}, {"n", 41}})["pong"], 42);
  const auto failed = send(nlohmann::json{{"cmd", "ping"}});
  EXPECT_FALSE(failed["ok"].get<bool>());
  EXPECT_EQ(failed["error"], "ping needs \"n\"");
  EXPECT_NE(send(nlohmann::json{{"cmd", "nope"}})["error"].get<std::string>().find("ping"), std::string::npos);
}

}  // namespace
}  // namespace gr::automation
