// Behaviour every Prefs backend shares: run against the memory store and the SQLite one.
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/prefs/sqlite_prefs.h"
#include "prefs_test_support.h"

namespace gr {
namespace {

using namespace std::string_literals;

// The fixture asks no more of a backend than a make() that returns a fresh store, so another one
// joins the suite by offering that and being added to Backends.
struct MemoryBackend {
  std::unique_ptr<Prefs> make() { return std::make_unique<MemoryPrefs>(); }
};

// The folder belongs to the backend, so it lasts as long as the fixture and a fresh one is used
// for each test.
struct SqliteBackend {
  test::TempDir dir;
  std::unique_ptr<Prefs> make() { return SqlitePrefs::open(dir.path()); }
};

template <class Backend>
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs = backend.make();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use prefs
    // without a null check.
    ASSERT_NE(prefs, nullptr);
  }

  // Members are destroyed in reverse order: prefs goes first, while the recorder and the backend's
  // folder still exist. Declaring prefs above backend would remove the folder under an open store.
  Backend backend;
  test::LogRecorder log{"prefs"};
  std::unique_ptr<Prefs> prefs;
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
struct BackendName {
  template <class Backend>
  static std::string GetName(int) {
    // Gives readable suite names in the test output instead of the type's index.
    return std::is_same_v<Backend, MemoryBackend> ? "Memory" : "Sqlite";
  }
};
TYPED_TEST_SUITE(PrefsTest, Backends, BackendName);

TYPED_TEST(PrefsTest, MissingKeysGiveTheDefaultSilently) {
  // The fixture is a dependent base class of a typed test, so its members are found only through
  // this->.
  Prefs& p = *this->prefs;
  EXPECT_EQ(p.getInt("none"), 0);
  EXPECT_EQ(p.getInt("none", -7), -7);
  EXPECT_EQ(p.getFloat("none"), 0.0f);
  EXPECT_EQ(p.getFloat("none", 2.5f), 2.5f);
  EXPECT_EQ(p.getString("none"), "");
  EXPECT_EQ(p.getString("none", "fallback"), "fallback");
  EXPECT_FALSE(p.hasKey("none"));
  // An absent key is a normal case, not damage, so none of the reads above may log.
  EXPECT_TRUE(this->log.lines().empty());
}

TYPED_TEST(PrefsTest, ValuesComeBackExactly) {
  Prefs& p = *this->prefs;
  const int ints[] = {0, 1, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  for (int value : ints) {
    p.setInt("i", value);
    // The default 123 is not among the values, so a set that was lost shows up as a mismatch.
    EXPECT_EQ(p.getInt("i", 123), value);
  }
  const float floats[] = {0.1f, -0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::infinity()};
  for (float value : floats) {
    p.setFloat("f", value);
    // Bits are compared because -0.0f == 0.0f holds: a store that dropped the sign of zero would
    // pass a plain comparison.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(p.getFloat("f", 9.0f)), std::bit_cast<std::uint32_t>(value)) << value;
  }
  // The s suffix keeps the text after the embedded nul; as a plain literal it would end at "nul"
  // and test nothing special. The empty text must also come back as itself and not as the default
  // "d".
  const std::string texts[] = {"", "0_0,1_0,2_0", "练习力量 🏋", "nul\0inside"s, std::string(5000, 'x')};
  for (const std::string& value : texts) {
    p.setString("s", value);
    EXPECT_EQ(p.getString("s", "d"), value);
  }
  p.setInt("", 5);  // an empty key is still a key
  EXPECT_EQ(p.getInt(""), 5);
  EXPECT_TRUE(this->log.lines().empty());
}

// One mismatched read: store puts a value under 'k', readsAsExpected reads it as some type, and
// logged is a part of the one line that read must produce.
struct ReadCase {
  const char* name;
  std::function<void(Prefs&)> store;
  std::function<bool(const Prefs&)> readsAsExpected;
  const char* logged;  // nullptr: the read is fine
};

TYPED_TEST(PrefsTest, ReadingAnotherTypeGivesTheDefaultAndSaysWhy) {
  // Nothing is parsed across types: text '42' read as int gives the default 0, and float 1.5 read
  // as int gives 2 rather than 1. The one conversion allowed is int to float, where -3 reads as
  // -3.0 and logs nothing.
  const ReadCase cases[] = {
      {"text as int", [](Prefs& p) { p.setString("k", "abc"); }, [](const Prefs& p) { return p.getInt("k", 7) == 7; },
       "Failed to read 'k' as int: stored value is text 'abc'; using default 7"},
      {"numeric text as int", [](Prefs& p) { p.setString("k", "42"); },
       [](const Prefs& p) { return p.getInt("k") == 0; }, "as int: stored value is text '42'; using default 0"},
      {"float as int", [](Prefs& p) { p.setFloat("k", 1.5f); }, [](const Prefs& p) { return p.getInt("k", 2) == 2; },
       "as int: stored value is float 1.5; using default 2"},
      {"int as text", [](Prefs& p) { p.setInt("k", 3); }, [](const Prefs& p) { return p.getString("k", "d") == "d"; },
       "as text: stored value is int 3; using default 'd'"},
      {"float as text", [](Prefs& p) { p.setFloat("k", 0.5f); },
       [](const Prefs& p) { return p.getString("k").empty(); }, "as text: stored value is float 0.5"},
      {"text as float", [](Prefs& p) { p.setString("k", "1.5"); },
       [](const Prefs& p) { return p.getFloat("k", 4.0f) == 4.0f; },
       "as float: stored value is text '1.5'; using default 4"},
      {"int as float widens", [](Prefs& p) { p.setInt("k", -3); },
       [](const Prefs& p) { return p.getFloat("k", 9.0f) == -3.0f; }, nullptr},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the key 'k', so the value and the log line of the previous case must go
    // before the next one is counted.
    this->prefs->deleteAll();
    this->log.clear();
    c.store(*this->prefs);
    EXPECT_TRUE(c.readsAsExpected(*this->prefs));
    if (c.logged) {
      // Fatal, because the next line indexes the first entry and would read past the end of an
      // empty log.
      ASSERT_EQ(this->log.lines().size(), 1u);
      EXPECT_NE(this->log.lines()[0].find(c.logged), std::string::npos) << this->log.lines()[0];
    } else {
      EXPECT_TRUE(this->log.lines().empty());
    }
  }
}

TYPED_TEST(PrefsTest, ADamagedKeyIsLoggedOnceUntilItChanges) {
  Prefs& p = *this->prefs;
  p.setString("coins", "lots");
  p.setString("gems", "many");
  // Nine bad reads in all, as a game loop would make them: six of 'coins', as int and as float,
  // and three of 'gems'. The report is kept per key and not per read or per requested type, so two
  // lines remain.
  for (int frame = 0; frame < 3; ++frame) {
    p.getInt("coins");
    p.getFloat("coins");
    p.getInt("gems");
  }
  EXPECT_EQ(this->log.count("'coins'"), 1u);
  EXPECT_EQ(this->log.count("'gems'"), 1u);

  p.setString("coins", "lots");  // same value: still the same damage, still reported
  p.getInt("coins");
  EXPECT_EQ(this->log.count("'coins'"), 1u);

  // The comparison is on the stored value, so a different text under the same key ends the silence
  // even though its type is still wrong.
  p.setString("coins", "more");  // new damage: reported again
  p.getInt("coins");
  EXPECT_EQ(this->log.count("'coins'"), 2u);
}

TYPED_TEST(PrefsTest, NaNIsRefusedAndThePreviousValueKept) {
  Prefs& p = *this->prefs;
  p.setFloat("speed", 1.25f);
  // The refusal must leave the key as it was, neither removing it nor storing a replacement.
  p.setFloat("speed", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(p.getFloat("speed"), 1.25f);
  EXPECT_EQ(this->log.count("Failed to save 'speed': NaN"), 1u);
  // With no previous value to keep, a refused set must not create the key either.
  p.setFloat("fresh", std::nanf(""));
  EXPECT_FALSE(p.hasKey("fresh"));
}

TYPED_TEST(PrefsTest, AKeyTakesTheTypeOfItsLastSet) {
  Prefs& p = *this->prefs;
  p.setInt("k", 10);
  p.setString("k", "ten");
  EXPECT_EQ(p.getString("k"), "ten");
  p.setFloat("k", 10.5f);
  EXPECT_EQ(p.getFloat("k"), 10.5f);
  // No trace of the earlier text 'ten' may remain once the key holds a float; the read falls back
  // to its default.
  EXPECT_EQ(p.getString("k", "x"), "x");
}

TYPED_TEST(PrefsTest, DeletingKeys) {
  Prefs& p = *this->prefs;
  p.setInt("b", 1);
  p.setFloat("a", 2.0f);
  p.setString("c", "3");
  // The keys were set in the order b, a, c, so this also fixes that keys() returns them sorted.
  EXPECT_EQ(p.keys(), (std::vector<std::string>{"a", "b", "c"}));

  p.deleteKey("b");
  // Deleting an absent key does nothing and must not disturb the others.
  p.deleteKey("missing");
  EXPECT_FALSE(p.hasKey("b"));
  EXPECT_EQ(p.getInt("b", 5), 5);
  EXPECT_TRUE(p.hasKey("a"));

  p.deleteAll();
  EXPECT_TRUE(p.keys().empty());
  EXPECT_FALSE(p.hasKey("c"));
  p.setInt("b", 4);  // the store still works after a wipe
  EXPECT_EQ(p.getInt("b"), 4);
}

TYPED_TEST(PrefsTest, ABatchSetsEveryValueOrNoneOfThem) {
  Prefs& p = *this->prefs;
  p.setInt("coins", 100);
  // The key 'coins' appears twice with 40 and then 30; the batch keeps the order of its calls, so
  // 30 is what remains.
  p.apply(PrefsBatch().setInt("coins", 40).setString("owned", "1,1,0").setFloat("exp", 2.5f).setInt("coins", 30));
  EXPECT_EQ(p.getInt("coins"), 30) << "a key set twice keeps the later value";
  EXPECT_EQ(p.getString("owned"), "1,1,0");
  EXPECT_EQ(p.getFloat("exp"), 2.5f);
  EXPECT_EQ(p.getInt("owned", -1), -1) << "types are kept as by single sets";

  // The NaN sits between two good values, so the test catches both a store that writes up to the
  // bad value (coins 0) and one that merely skips it (level 9).
  p.apply(PrefsBatch().setInt("coins", 0).setFloat("exp", std::numeric_limits<float>::quiet_NaN()).setInt("level", 9));
  EXPECT_EQ(p.getInt("coins"), 30) << "one unstorable value refuses the whole batch";
  EXPECT_EQ(p.getFloat("exp"), 2.5f);
  EXPECT_FALSE(p.hasKey("level"));
  // The message names every key of the batch, since all of them were refused, and then the one
  // that caused it.
  EXPECT_EQ(this->log.count("Failed to save 'coins', 'exp', 'level': NaN is not a storable float (for 'exp'); "
                            "saving none of them"),
            1u);
  p.apply(PrefsBatch());  // nothing to do
  EXPECT_EQ(p.keys(), (std::vector<std::string>{"coins", "exp", "owned"}));
}

}  // namespace
}  // namespace gr
