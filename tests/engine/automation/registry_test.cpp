/*
 * Checks the automation registry, which maps dotted paths such as common.coin to variables,
 * members, lambdas and functions and converts loosely typed values to their C++ types. One fixture
 * binds a plain group and a hand-registered controller; the other binds a controller whose fields
 * come from a macro list. Controller paths resolve through a static instance pointer at the moment
 * of access, so a test has to publish its object in Instance before it can read, write or call.
 * Failures come back as text in the result, and the tests compare that text, so the wording of the
 * messages is held fixed here too.
 */
#include "engine/automation/registry.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/automation/field_list.h"

namespace gr::automation {
namespace {

// Lift is 3 with nothing at 1 or 2, so passing 3 proves that the number is the enumerator's own
// value; its position in the list would be 1.
enum class Status { Idle = 0, Lift = 3 };

// Mixes the member kinds the registry has to tell apart: 64-bit, float, const, enum and vector
// fields, and const as well as non-const methods. The default weight of 1.5 keeps the computed
// "heavy" field false until a test writes more than 2.
struct Gauge {
  static Gauge* Instance;
  std::int64_t coin = 0;
  float weight = 1.5f;
  // Being const is what makes this field read-only in the registry; it is registered with the same
  // call as the writable members.
  const int limit = 7;
  Status status = Status::Idle;
  std::vector<int> levels{1, 2};
  int add(int a, int b) { return a + b; }
  std::string label(const std::string& s, bool loud) const { return loud ? s + "!" : s; }
  void setStatus(Status s) { status = s; }
};
Gauge* Gauge::Instance = nullptr;

// The common group reads and writes these two directly. They outlive a test, so SetUp has to zero
// them or one test's additions would show in the next.
std::int64_t gCoin = 0;
int gLevel = 0;

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCoin = 0;
    gLevel = 0;
    // The pointer is static, and an earlier test may have left it aimed at a gauge destroyed with
    // its fixture. Starting from null also lets a test see the error for a missing instance.
    Gauge::Instance = nullptr;
    // This name is quoted in the error for a missing instance; a fixed one makes the whole message
    // predictable.
    reg.setSceneName([] { return std::string("Scenes/Gym"); });
    auto common = reg.group("common");
    common.field("coin", &gCoin);
    // A getter with a setter makes a writable field. A getter alone, as for "double" below, makes
    // a read-only one.
    common.field(
        "level", [] { return gLevel; }, [](int v) { gLevel = v; });
    common.field("double", [] { return gLevel * 2; });
    common.method("addCoin", [](std::int64_t n) { gCoin += n; });
    common.method("scale", [](float f, double d) { return f * d; });
    // Registers the address of the pointer and not its present null, so an instance published
    // later is found without registering again.
    auto gauge = reg.controller("Gauge", &Gauge::Instance);
    gauge.field("coin", &Gauge::coin).field("weight", &Gauge::weight).field("limit", &Gauge::limit);
    gauge.field("status", &Gauge::status).field("levels", &Gauge::levels);
    // A lambda taking the controller by reference is a computed member: the registry hands it the
    // published instance on each read.
    gauge.field("heavy", [](Gauge& g) { return g.weight > 2.0f; });
    gauge.method("add", &Gauge::add).method("label", &Gauge::label).method("setStatus", &Gauge::setStatus);
    // The Gauge& is supplied by the registry and does not count as an argument, so a caller passes
    // just n: {3} adds 6 to coin.
    gauge.method("addTwice", [](Gauge& g, int n) { g.coin += 2 * n; });
  }
  Registry reg;
  // Lives as long as the fixture, but the registry cannot reach it until a test assigns its
  // address to Gauge::Instance.
  Gauge gauge;
};

TEST_F(RegistryTest, GlobalFieldsReadAndWriteThroughPointersAndLambdas) {
  // A trip through a double would round 9007199254740993 to 9007199254740992 and fail both
  // comparisons below.
  const std::int64_t big = (std::int64_t{1} << 53) + 1;  // not representable as a double
  ASSERT_TRUE(reg.set("common.coin", big).ok());
  EXPECT_EQ(gCoin, big);
  EXPECT_EQ(reg.get("common.coin").value, Value(big));
  ASSERT_TRUE(reg.set("common.level", 4).ok());
  // Computed on reading from the level written one line above: 4 * 2 = 8.
  EXPECT_EQ(reg.get("common.double").value, Value(8));
  EXPECT_EQ(reg.set("common.double", 1).error, "common.double is read-only");
}

TEST_F(RegistryTest, ControllerMembersNeedThePublishedInstance) {
  EXPECT_EQ(reg.get("Gauge.coin").error, "Gauge has no instance in scene 'Scenes/Gym'");
  EXPECT_EQ(reg.call("Gauge", "add", {1, 2}).error, "Gauge has no instance in scene 'Scenes/Gym'");
  // From here on the paths that failed above resolve, with no new registration in between.
  Gauge::Instance = &gauge;
  ASSERT_TRUE(reg.set("Gauge.weight", 2.5).ok());
  // 2.5 has an exact float form, so the double written can be compared with ==. It also exceeds 2,
  // which turns "heavy" true.
  EXPECT_EQ(gauge.weight, 2.5f);
  EXPECT_EQ(reg.get("Gauge.heavy").value, Value(true));
  EXPECT_EQ(reg.get("Gauge.limit").value, Value(7));
  EXPECT_EQ(reg.set("Gauge.limit", 8).error, "Gauge.limit is read-only");
  ASSERT_TRUE(reg.set("Gauge.levels", Value::Array{3, 4, 5}).ok());
  EXPECT_EQ(gauge.levels, (std::vector<int>{3, 4, 5}));
}

TEST_F(RegistryTest, EnumsTravelAsTheirIntegerValue) {
  Gauge::Instance = &gauge;
  ASSERT_TRUE(reg.call("Gauge", "setStatus", {3}).ok());
  EXPECT_EQ(gauge.status, Status::Lift);
  EXPECT_EQ(reg.get("Gauge.status").value, Value(3));
  ASSERT_TRUE(reg.set("Gauge.status", 0).ok());
  EXPECT_EQ(gauge.status, Status::Idle);
}

TEST_F(RegistryTest, CallsConvertArgumentsAndReturnValues) {
  Gauge::Instance = &gauge;
  EXPECT_EQ(reg.call("Gauge", "add", {2, 40}).value, Value(42));
  EXPECT_EQ(reg.call("Gauge", "label", {"hi", true}).value, Value("hi!"));
  // The integer 2 is accepted for the float parameter, and 2 * 0.25 is exactly 0.5, so no
  // tolerance is needed.
  EXPECT_EQ(reg.call("common", "scale", {2, 0.25}).value, Value(0.5));
  const Result done = reg.call("common", "addCoin", {5});
  ASSERT_TRUE(done.ok());
  EXPECT_TRUE(done.value.isNull());  // void -> null
  EXPECT_EQ(gCoin, 5);
  ASSERT_TRUE(reg.call("Gauge", "addTwice", {3}).ok());
  EXPECT_EQ(gauge.coin, 6);
  // A float with an integral value is an integer; 2^53 + 1 passes exactly.
  ASSERT_TRUE(reg.call("common", "addCoin", {Value(2.0)}).ok());
  // 5 from the first addCoin and 2 from this one.
  EXPECT_EQ(gCoin, 7);
}

// One refused call on Gauge with its full error text. The message counts arguments from 1, so the
// bad "2" in {1, "2"} is argument 2.
struct Mismatch {
  const char* method;
  Value::Array args;
  const char* error;
};

// Conversion never loses anything silently in these rows: 1.5 is not truncated to int, 2^40 is not
// wrapped, the string "2" is not parsed, 1 does not stand for true, and an enumerator's name does
// not stand for its number.
TEST_F(RegistryTest, MismatchedArgumentsAreRefusedNamingIndexAndType) {
  Gauge::Instance = &gauge;
  const Mismatch cases[] = {
      {"add", {1, "2"}, "Gauge.add: argument 2 expects int, got string \"2\""},
      {"add", {1.5, 2}, "Gauge.add: argument 1 expects int, got float 1.5"},
      {"add",
       {Value(std::int64_t{1} << 40), 2},
       "Gauge.add: argument 1 expects int, got int 1099511627776 (out of range for int)"},
      {"add", {1}, "Gauge.add takes 2 arguments, got 1"},
      {"label", {"a", 1}, "Gauge.label: argument 2 expects bool, got int 1"},
      {"label", {Value(), true}, "Gauge.label: argument 1 expects string, got null"},
      {"setStatus", {"Lift"}, "Gauge.setStatus: argument 1 expects int (enum), got string \"Lift\""},
  };
  for (const Mismatch& c : cases) {
    // The rows share the same assertions, so the expected text is attached to a failure to show
    // which row it came from.
    SCOPED_TRACE(c.error);
    const Result r = reg.call("Gauge", c.method, c.args);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, c.error);
  }
  EXPECT_EQ(gauge.coin, 0);
  // Items inside an array are counted from 0, unlike arguments: "x" is the second element and is
  // reported as item 1.
  EXPECT_EQ(reg.set("Gauge.levels", Value::Array{1, "x"}).error,
            "Gauge.levels expects array of int, got array [1, \"x\"] (item 1 is string \"x\")");
  EXPECT_EQ(reg.set("common.coin", true).error, "common.coin expects int64, got bool true");
}

TEST_F(RegistryTest, UnknownNamesListTheNearOnes) {
  const std::string field = reg.get("common.coins").error;
  // rfind with position 0 can match only at the very start, so this is a prefix test: common.coin
  // has to be the first suggestion, and others may follow it.
  EXPECT_EQ(field.rfind("unknown field 'common.coins'; near: common.coin", 0), 0u) << field;
  EXPECT_NE(reg.get("Gauge.weigth").error.find("Gauge.weight"), std::string::npos);
  EXPECT_NE(reg.get("Gaug.coin").error.find("Gauge.coin"), std::string::npos);
  const std::string method = reg.call("common", "addCoins", {}).error;
  EXPECT_NE(method.find("common.addCoin"), std::string::npos) << method;
  // A name that exists but is of the other kind gets its own message, not a list of near names.
  EXPECT_EQ(reg.call("common", "coin", {}).error, "common.coin is a field, not a method (use get/set)");
  EXPECT_EQ(reg.get("zzzzzzzzzzzz").error, "unknown field 'zzzzzzzzzzzz' (list fields for every name)");
}

TEST_F(RegistryTest, RemoveDropsOneTargetAndMembersMayGoAwayDuringTheirOwnCall) {
  // The method removes its own target while it is running, and the call must still deliver the
  // returned string. If the registry ran the stored callable in place, without keeping it alive,
  // the lambda would be destroyed under its own feet.
  reg.group("Other").method("vanish", [this] {
    reg.remove("Other");
    return std::string("gone");
  });
  reg.remove("Gauge");
  EXPECT_FALSE(reg.hasField("Gauge.coin"));
  EXPECT_TRUE(reg.hasField("common.coin"));
  EXPECT_EQ(reg.call("Other", "vanish", {}).value, Value("gone"));
  // The first call already took "Other" away, so the same call now fails.
  EXPECT_FALSE(reg.call("Other", "vanish", {}).ok());
}

TEST_F(RegistryTest, ListingShowsTypesAndSignatures) {
  std::map<std::string, std::string> fields, methods;
  // Collecting into maps by name keeps the checks independent of the order in which the registry
  // lists its entries.
  for (const auto& e : reg.fields()) fields[e.name] = e.type;
  for (const auto& e : reg.methods()) methods[e.name] = e.type;
  EXPECT_EQ(fields["common.coin"], "int64");
  EXPECT_EQ(fields["common.double"], "int (read-only)");
  EXPECT_EQ(fields["Gauge.levels"], "array of int");
  EXPECT_EQ(methods["Gauge.label"], "(string, bool) -> string");
  EXPECT_EQ(methods["common.addCoin"], "(int64) -> null");
}

// A controller whose plain fields come from its list, as the game's controllers declare theirs.
enum class Mode { Off = 0, Fast = 2 };

// Each entry is type, name and default. The list is expanded twice, into the members of Meter and
// into their registrations, so the two cannot drift apart. Braces do not shield commas from the
// preprocessor: {1, 2, 3} reaches X as three arguments, so any macro passed as X has to accept a
// variable number of them.
#define METER_FIELDS(X)                                 \
  X(int, reading, 3)                                    \
  X(std::int64_t, total, 0)                             \
  X(float, scale, 1.5f) /* a comment beside an entry */ \
  X(bool, live, true)                                   \
  X(std::string, label, "meter")                        \
  X(std::vector<int>, marks, {1, 2, 3})                 \
  X(Mode, mode, Mode::Off)                              \
  X(const int, capacity, 10)

struct Meter {
  static Meter* Instance;
  METER_FIELDS(GR_DECLARE_FIELD)
  int unlisted = 0;
};
Meter* Meter::Instance = nullptr;

class FieldListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Meter::Instance = nullptr;
    reg.setSceneName([] { return std::string("Scenes/Gym"); });
    auto c = reg.controller("Meter", &Meter::Instance);
    // Uses the same list that declared the members, so a new entry there needs no change here.
    GR_REGISTER_FIELDS(c, METER_FIELDS);
    c.field("doubled", [](Meter& m) { return 2 * m.reading; });  // computed ones stay beside the list
  }
  // Maps each field path to its listed type. Callers use at(), which throws on an absent path
  // where operator[] would quietly add an empty one.
  std::map<std::string, std::string> listed() const {
    std::map<std::string, std::string> out;
    for (const auto& e : reg.fields()) out[e.name] = e.type;
    return out;
  }
  Registry reg;
  Meter meter;
};

// A row for the round trip: initial has to match the default in METER_FIELDS, and written has to
// differ from it, or reading it back would prove nothing.
struct ListedField {
  const char* path;
  const char* type;  // as `list fields` shows it
  Value initial;     // the list's default
  Value written;
};

TEST_F(FieldListTest, EveryEntryIsDeclaredWithItsDefaultAndReadAndWrittenUnderItsName) {
  Meter::Instance = &meter;
  const ListedField cases[] = {
      {"Meter.reading", "int", 3, 42},
      {"Meter.total", "int64", 0, Value((std::int64_t{1} << 53) + 1)},
      {"Meter.scale", "float", 1.5, 0.25},
      {"Meter.live", "bool", true, false},
      {"Meter.label", "string", "meter", "gauge"},
      {"Meter.marks", "array of int", Value::Array{1, 2, 3}, Value::Array{}},
      {"Meter.mode", "int (enum)", 0, 2},
  };
  const auto types = listed();
  for (const ListedField& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(types.at(c.path), c.type);
    EXPECT_EQ(reg.get(c.path).value, c.initial);
    // The set after << runs only when the assertion has failed; it repeats the write to print the
    // reason.
    ASSERT_TRUE(reg.set(c.path, c.written).ok()) << reg.set(c.path, c.written).error;
    EXPECT_EQ(reg.get(c.path).value, c.written);
  }
  // The writes reached the members themselves.
  EXPECT_EQ(meter.reading, 42);
  EXPECT_EQ(meter.total, (std::int64_t{1} << 53) + 1);
  EXPECT_EQ(meter.mode, Mode::Fast);
  EXPECT_TRUE(meter.marks.empty());
  // reading still holds the 42 written by the loop, and the computed field doubles it.
  EXPECT_EQ(reg.get("Meter.doubled").value, Value(84));
  // A const entry is read-only; a member left out of the list is not reachable.
  EXPECT_EQ(types.at("Meter.capacity"), "int (read-only)");
  EXPECT_EQ(reg.get("Meter.capacity").value, Value(10));
  EXPECT_EQ(reg.set("Meter.capacity", 11).error, "Meter.capacity is read-only");
  EXPECT_FALSE(reg.hasField("Meter.unlisted"));
}

// One refused write with the full error expected for it.
struct WrongValue {
  const char* path;
  Value value;
  const char* error;
};

TEST_F(FieldListTest, AValueOfTheWrongTypeIsRefusedAndLeavesTheMember) {
  Meter::Instance = &meter;
  const WrongValue cases[] = {
      {"Meter.reading", "4", "Meter.reading expects int, got string \"4\""},
      {"Meter.reading", 4.5, "Meter.reading expects int, got float 4.5"},
      {"Meter.reading", Value(std::int64_t{1} << 40),
       "Meter.reading expects int, got int 1099511627776 (out of range for int)"},
      {"Meter.live", 1, "Meter.live expects bool, got int 1"},
      {"Meter.label", Value(), "Meter.label expects string, got null"},
      {"Meter.marks", Value::Array{1, "x"},
       "Meter.marks expects array of int, got array [1, \"x\"] (item 1 is string \"x\")"},
      {"Meter.mode", "Fast", "Meter.mode expects int (enum), got string \"Fast\""},
  };
  for (const WrongValue& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(reg.set(c.path, c.value).error, c.error);
  }
  // The defaults are still in place after all the refusals: "4" was not parsed, 4.5 was not cut to
  // 4, and the array with one bad item did not replace marks in part.
  EXPECT_EQ(meter.reading, 3);
  EXPECT_TRUE(meter.live);
  EXPECT_EQ(meter.label, "meter");
  EXPECT_EQ(meter.marks, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(meter.mode, Mode::Off);
}

TEST_F(FieldListTest, ListedFieldsNeedThePublishedInstanceAndGoWithTheirController) {
  EXPECT_EQ(reg.get("Meter.reading").error, "Meter has no instance in scene 'Scenes/Gym'");
  EXPECT_EQ(reg.set("Meter.reading", 1).error, "Meter has no instance in scene 'Scenes/Gym'");
  // Instance is still null here, so removal works without a published object. The empty list shows
  // that the computed "doubled" went along with the listed fields.
  reg.remove("Meter");
  EXPECT_TRUE(reg.fields().empty());
}

}  // namespace
}  // namespace gr::automation
