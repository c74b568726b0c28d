/*
 * Tests what the SQLite store adds to the shared Prefs behaviour: values that outlast the session,
 * writes made just for changes, and sensible handling of damaged, busy or unusable files. A
 * typical test brings the file into some state through the store or raw SQL, opens the store,
 * checks values and log lines, then closes and opens again to see what reached the disk. A folder
 * admits one store at a time, so inner scopes, reset() and close() are part of the test logic: the
 * earlier store must let go before the next open can succeed.
 */
#include "engine/prefs/sqlite_prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <thread>

#include "prefs_test_support.h"

namespace gr {
namespace {

namespace fs = std::filesystem;

class SqlitePrefsTest : public ::testing::Test {
 protected:
  std::unique_ptr<SqlitePrefs> open() {
    std::string error;
    // A failed open is reported here with the store's own message, and null is returned. The check
    // is non-fatal because GoogleTest's ASSERT macros work only in functions returning void.
    auto prefs = SqlitePrefs::open(dir.path(), &error);
    EXPECT_NE(prefs, nullptr) << error;
    return prefs;
  }

  // Writes straight into the database, as a damaged or hand-edited file would hold it.
  void rawSql(const std::string& sql, const std::string& file = "prefs.sqlite3") {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file(file).c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    // SQLite sets the message on failure and leaves it null otherwise, hence the fallback text;
    // sqlite3_free accepts null.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
  }

  std::vector<fs::path> movedAside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path());
    }
    // Directory order is unspecified; sorting gives tests a stable first entry.
    std::sort(found.begin(), found.end());
    return found;
  }

  static std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // One folder and one log per test. Stores are locals of the test bodies, so they close before
  // the fixture removes the folder.
  test::TempDir dir;
  test::LogRecorder log{"prefs"};
};

TEST_F(SqlitePrefsTest, ValuesAndTheirTypesSurviveReopening) {
  {
    auto prefs = open();
    prefs->setInt("level", std::numeric_limits<int>::min());
    prefs->setFloat("exp", -0.0f);
    prefs->setFloat("power", 1e-40f);  // a denormal
    prefs->setString("mission", "0_1,1_0");
    prefs->setString("number as text", "42");
    prefs->setString("empty", "");
    prefs->setInt("gone", 1);
    // A deletion has to reach the file as well, or 'gone' would be back after reopening.
    prefs->deleteKey("gone");
  }
  auto prefs = open();
  EXPECT_EQ(prefs->keys(), (std::vector<std::string>{"empty", "exp", "level", "mission", "number as text", "power"}));
  EXPECT_EQ(prefs->getInt("level", 5), std::numeric_limits<int>::min());
  // Compared as bits, since an ordinary comparison would accept 0.0 for -0.0.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs->getFloat("exp", 1.0f)), std::bit_cast<std::uint32_t>(-0.0f));
  EXPECT_EQ(prefs->getFloat("power"), 1e-40f);
  EXPECT_EQ(prefs->getString("mission"), "0_1,1_0");
  EXPECT_EQ(prefs->getString("number as text"), "42");
  EXPECT_EQ(prefs->getInt("number as text", -1), -1);  // still text, not an int
  EXPECT_TRUE(prefs->hasKey("empty"));
  EXPECT_FALSE(prefs->hasKey("gone"));

  prefs->deleteAll();
  // The store is closed before the next open, which both frees the lock and proves that the wipe
  // is in the file rather than just in memory.
  prefs.reset();
  EXPECT_TRUE(open()->keys().empty());
}

TEST_F(SqlitePrefsTest, OnlyChangesAreWritten) {
  auto prefs = open();
  prefs->setInt("coins", 10);
  prefs->setString("name", "Bo");
  prefs->setFloat("exp", 0.0f);
  // Three new keys make three writes; this is the base for the counts that follow.
  ASSERT_EQ(prefs->writeCount(), 3u);

  prefs->setInt("coins", 10);
  prefs->setString("name", "Bo");
  prefs->setFloat("exp", 0.0f);
  prefs->deleteKey("never set");
  EXPECT_EQ(prefs->writeCount(), 3u) << "unchanged values were written again";

  prefs->setFloat("exp", -0.0f);    // another value, though it compares equal
  prefs->setFloat("coins", 10.0f);  // same number, another type
  // Three earlier writes plus these two: neither a changed sign of zero nor a changed type may be
  // taken for "unchanged".
  EXPECT_EQ(prefs->writeCount(), 5u);

  prefs.reset();
  prefs = open();
  prefs->setFloat("coins", 10.0f);  // what the file already holds
  prefs->setString("name", "Bo");
  // The count starts at zero for each opened store. Both sets match what was loaded from the file,
  // so the comparison must work on loaded values and not just on those set in this session.
  EXPECT_EQ(prefs->writeCount(), 0u);
  prefs->deleteAll();
  prefs->deleteAll();
  // The first deleteAll is one write; the second finds nothing left to delete and adds none.
  EXPECT_EQ(prefs->writeCount(), 1u);
}

TEST_F(SqlitePrefsTest, DamagedStoredValuesGiveDefaultsAndCanBeRepaired) {
  open().reset();  // creates the schema
  // The value column has no declared type, so SQLite keeps these as given, including kinds the
  // store's own setters never write. 'huge' is 2 to the 40th, too big for an int, and 'vast' is
  // beyond the range of a float.
  rawSql(
      "INSERT INTO prefs VALUES('null', NULL), ('blob', x'00ff10'), ('huge', 1099511627776), "
      "('vast', 1e300), ('text', '12abc')");
  auto prefs = open();
  EXPECT_EQ(prefs->getInt("null", 1), 1);
  EXPECT_EQ(prefs->getString("blob", "b"), "b");
  EXPECT_EQ(prefs->getInt("huge", 2), 2);
  // A power of two is exact in a float, so the same stored number that fails as an int reads well
  // here and adds no log line.
  EXPECT_EQ(prefs->getFloat("huge"), 1099511627776.0f);  // widening still works
  EXPECT_EQ(prefs->getFloat("vast", 3.0f), 3.0f);
  EXPECT_EQ(prefs->getInt("text", 4), 4);
  EXPECT_EQ(log.count("Failed to read 'null' as int: stored value is null; using default 1"), 1u);
  EXPECT_EQ(log.count("Failed to read 'blob' as text: stored value is blob of 3 bytes"), 1u);
  EXPECT_EQ(log.count("Failed to read 'huge' as int: stored value int 1099511627776 is out of range"), 1u);
  EXPECT_EQ(log.count("Failed to read 'vast' as float: stored value float 1e+300 is out of range"), 1u);
  EXPECT_EQ(log.count("Failed to read 'text' as int: stored value is text '12abc'"), 1u);
  // An unreadable value still counts as present; damage does not make the key vanish.
  EXPECT_TRUE(prefs->hasKey("null"));

  // An ordinary set replaces the damaged row, and the reopening below shows that the repair is in
  // the file.
  prefs->setInt("null", 8);
  prefs.reset();
  EXPECT_EQ(open()->getInt("null"), 8);
}

TEST_F(SqlitePrefsTest, ASecondStoreOnTheSameFolderIsRefusedUntilTheFirstCloses) {
  auto first = open();
  first->setInt("k", 1);
  std::string error;
  // The refusal must also work within one process. A lock of the kind that belongs to the process,
  // such as a POSIX record lock, would let this second open through.
  EXPECT_EQ(SqlitePrefs::open(dir.path(), &error), nullptr);
  EXPECT_EQ(error, "Failed to open preferences '" + dir.file("prefs.sqlite3") +
                       "': another Gym Rise process is using this data folder");
  // The text handed to the caller is also logged, once.
  EXPECT_EQ(log.count(error), 1u);
  EXPECT_EQ(first->getInt("k"), 1);

  // An explicit close must release the folder although the first object still exists.
  first->close();
  auto second = open();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getInt("k"), 1);
}

TEST_F(SqlitePrefsTest, AFileThatIsNoDatabaseIsMovedAsideAndTheStoreStartsAfresh) {
  const std::string garbage = "these bytes were never an SQLite database\n";
  for (int round = 0; round < 2; ++round) {
    // In the second round this overwrites the healthy database left by the first, so the store has
    // to set aside a second file.
    std::ofstream(dir.file("prefs.sqlite3"), std::ios::binary) << garbage;
    auto prefs = open();
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(prefs->keys().empty());
    prefs->setInt("round", round);
    prefs.reset();
    // The replacement must be a working database: the value is read back by a new store.
    EXPECT_EQ(open()->getInt("round", -1), round);
  }
  // Twice in the same second still keeps both copies.
  const auto aside = movedAside();
  ASSERT_EQ(aside.size(), 2u);
  // Both copies hold the original bytes, so neither move replaced the other or altered its file.
  for (const fs::path& path : aside) EXPECT_EQ(readFile(path), garbage);
  EXPECT_EQ(log.count("Failed to open preferences '" + dir.file("prefs.sqlite3") + "'"), 2u);
  // The closing quote is part of the search, so a longer name that merely begins with this one is
  // not counted.
  EXPECT_EQ(log.count("moved it to '" + aside[0].string() + "'"), 1u);
}

TEST_F(SqlitePrefsTest, ADamagedDatabaseKeepsTheValuesItCanStillRead) {
  // The prefs table sits on page 2; a bulky table after it gives us pages to damage.
  rawSql(
      "PRAGMA page_size=4096;"
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
      "INSERT INTO prefs VALUES('coins', 120), ('name', 'Bo'), ('exp', 2.5);"
      "CREATE TABLE bulk(data);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
      "INSERT INTO bulk SELECT randomblob(300) FROM n;");
  {
    std::fstream file(dir.file("prefs.sqlite3"), std::ios::in | std::ios::out | std::ios::binary);
    // The SQL above sets a page size of 4096, so this offset from the end is the start of the last
    // page. Overwriting its first bytes spoils that page and leaves the prefs table intact.
    file.seekp(-4096, std::ios::end);
    file << std::string(64, '\xEE');  // the last leaf of `bulk`: a page header no b-tree has
  }
  auto prefs = open();
  ASSERT_NE(prefs, nullptr);
  EXPECT_EQ(prefs->getInt("coins"), 120);
  EXPECT_EQ(prefs->getString("name"), "Bo");
  EXPECT_EQ(prefs->getFloat("exp"), 2.5f);
  // The file is set aside even though all three values could be read, because the damage lies
  // elsewhere in the same database.
  EXPECT_EQ(movedAside().size(), 1u);
  EXPECT_EQ(log.count("the database is damaged"), 1u);
  EXPECT_EQ(log.count("with the 3 values it still had"), 1u);

  prefs.reset();
  prefs = open();  // the kept values were written into the new file
  EXPECT_EQ(prefs->getInt("coins"), 120);
  // Still one file: the second open found a healthy database and had no reason to move anything.
  EXPECT_EQ(movedAside().size(), 1u);
}

// Files SQLite does not call damaged: the game runs on what it could read, writes nothing, and
// moves nothing, so the next start with the trouble gone finds the save as it was.
TEST_F(SqlitePrefsTest, AFileThatIsNotDamagedIsNeverMovedAsideOrWritten) {
  // arrange builds the trouble and release ends it once the store is open. valuesRead tells
  // whether the store could load the coins despite it.
  struct Case {
    const char* name;
    std::function<void()> arrange;  // leaves a save holding coins 5
    std::function<void()> release;  // after the store has opened
    bool valuesRead;
  };
  // Shared by the arrange and release steps of the middle case, which capture it by reference: one
  // opens the connection, the other closes it.
  sqlite3* holder = nullptr;
  const Case cases[] = {
      {"a table of another shape",
       [this] { rawSql("CREATE TABLE prefs(name, data); INSERT INTO prefs VALUES('coins', 5);"); }, [] {}, false},
      {"a rollback-journal file another program reads for longer than the wait",
       [&] {
         // In rollback-journal mode a reader's lock keeps others from committing, unlike with a
         // write-ahead log. The open transaction therefore stands in the store's way for as long
         // as holder lives.
         rawSql(
             "PRAGMA journal_mode=DELETE; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
             "INSERT INTO prefs VALUES('coins', 5);");
         ASSERT_EQ(sqlite3_open(dir.file("prefs.sqlite3").c_str(), &holder), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(holder, "BEGIN; SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr), SQLITE_OK);
       },
       [&] {
         sqlite3_close(holder);
         holder = nullptr;
       },
       true},
      {"a write-ahead log that cannot be opened",
       [this] {
         // The temporary store closes at the end of this statement; the name of its log must be
         // free for the directory created next.
         open()->setInt("coins", 5);
         fs::create_directory(dir.file("prefs.sqlite3-wal"));
       },
       [] {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder. remove_all is needed because one of them leaves a directory
    // there.
    for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
    log.clear();
    c.arrange();
    const std::string before = readFile(dir.file("prefs.sqlite3"));

    auto prefs = open();
    // The trouble ends after the open, so the checks below also show that the store does not go
    // back to writing later in the session.
    c.release();
    ASSERT_NE(prefs, nullptr);
    EXPECT_FALSE(prefs->persistent());
    // Where the file could be read, its 5 is used; otherwise the key is absent and the default -1
    // comes back.
    EXPECT_EQ(prefs->getInt("coins", -1), c.valuesRead ? 5 : -1);
    prefs->setInt("coins", 6);
    EXPECT_EQ(prefs->getInt("coins"), 6);  // this session still plays
    EXPECT_EQ(log.count("left the file as it is, and this session's changes are kept in memory only"), 1u);
    std::string error;
    // A store running on memory still owns the folder, so no second one can start beside it.
    EXPECT_EQ(SqlitePrefs::open(dir.path(), &error), nullptr) << "the folder stays locked";
    // Closed before the file is compared, so a write made on closing would be noticed too.
    prefs.reset();

    EXPECT_TRUE(movedAside().empty());
    // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
    EXPECT_TRUE(readFile(dir.file("prefs.sqlite3")) == before) << "the file was written";
  }
}

TEST_F(SqlitePrefsTest, ADatabaseBusyForAMomentIsWaitedFor) {
  // Rollback-journal mode again, so that the reader below really blocks the store for a while.
  rawSql(
      "PRAGMA journal_mode=DELETE; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
      "INSERT INTO prefs VALUES('coins', 5);");
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("prefs.sqlite3").c_str(), &reader), SQLITE_OK);
  // The transaction starts before the thread and before open(), so the store is certain to meet
  // the lock.
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread done([reader] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // well inside the store's wait
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  });
  auto prefs = open();
  // The thread still uses the reader connection, so it must finish before that is closed.
  done.join();
  sqlite3_close(reader);
  ASSERT_NE(prefs, nullptr);
  // Unlike the reader that outlasts the wait, this one must not cost the session its persistence.
  EXPECT_TRUE(prefs->persistent());
  EXPECT_EQ(prefs->getInt("coins"), 5);
  prefs->setInt("coins", 6);
  prefs.reset();
  EXPECT_EQ(open()->getInt("coins"), 6);
  EXPECT_TRUE(movedAside().empty());
}

TEST_F(SqlitePrefsTest, AReaderHoldingTheFileNeitherStopsTheStoreNorItsWrites) {
  // Creates the file through the store, which puts it in write-ahead-log mode: a reader then keeps
  // its snapshot while the store appends new values.
  open()->setInt("coins", 5);
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("prefs.sqlite3").c_str(), &reader), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    auto prefs = open();
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(prefs->persistent());
    EXPECT_EQ(prefs->getInt("coins"), 5);
    prefs->setInt("coins", 7);
    prefs->apply(PrefsBatch().setInt("coins", 8).setInt("level", 2));
  }
  // The store above closed while this reader was still connected, so its last changes may still
  // sit in the log. The next open has to find them there.
  sqlite3_close(reader);
  auto prefs = open();
  EXPECT_EQ(prefs->getInt("coins"), 8);
  EXPECT_EQ(prefs->getInt("level"), 2);
  EXPECT_EQ(log.count("Failed"), 0u);
}

// A trigger refuses one key, as a full disk would refuse a write halfway through a batch.
TEST_F(SqlitePrefsTest, ABatchIsStoredWholeOrNotAtAll) {
  {
    auto prefs = open();
    prefs->setInt("coins", 100);
    prefs->setInt("level", 1);
  }
  // The trigger is saved in the database itself, so it also acts on the store's own connection
  // later. It stops just the key 'refused'.
  rawSql(
      "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'refused' "
      "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
  {
    auto prefs = open();
    const std::uint64_t before = prefs->writeCount();
    // The refused key comes last, so two values have been written inside the transaction by the
    // time it fails, and they must be undone.
    prefs->apply(PrefsBatch().setInt("coins", 40).setInt("level", 2).setInt("refused", 1));
    EXPECT_EQ(prefs->getInt("coins"), 40) << "the session goes on with what was bought";
    EXPECT_EQ(prefs->getInt("level"), 2);
    EXPECT_EQ(log.count("Failed to save 'coins', 'level', 'refused' in '" + prefs->path() +
                        "': refused by the test; none of them is saved"),
              1u);
    prefs->apply(PrefsBatch().setInt("coins", 30).setInt("level", 3));
    // After a failed batch the store must go on writing to the file rather than stay on memory
    // alone.
    EXPECT_GT(prefs->writeCount(), before);
  }
  {
    auto prefs = open();
    EXPECT_EQ(prefs->getInt("coins"), 30) << "the later batch without the refused key went through";
    EXPECT_EQ(prefs->getInt("level"), 3);
    // The refused value was kept for the session, but it must not have reached the file along with
    // the later batch.
    EXPECT_FALSE(prefs->hasKey("refused"));
    prefs->apply(PrefsBatch().setInt("coins", 10).setInt("refused", 2));
  }
  auto prefs = open();
  // The second failed batch set coins to 10 in memory only, so the file still holds the 30 of the
  // last good one.
  EXPECT_EQ(prefs->getInt("coins"), 30);
  EXPECT_FALSE(prefs->hasKey("refused"));
  const std::uint64_t before = prefs->writeCount();
  prefs->apply(PrefsBatch().setInt("coins", 30).setInt("level", 3));
  EXPECT_EQ(prefs->writeCount(), before) << "a batch that changes nothing writes nothing";
}

TEST_F(SqlitePrefsTest, OpenFailuresAreErrorsNotCrashes) {
  // A regular file cannot contain a folder, so creating "/sub" under it must fail.
  std::ofstream(dir.file("a file")) << "x";
  std::string error;
  EXPECT_EQ(SqlitePrefs::open(dir.file("a file") + "/sub", &error), nullptr);
  EXPECT_NE(
      error.find("Failed to open preferences '" + dir.file("a file") + "/sub/prefs.sqlite3': cannot create the folder"),
      std::string::npos)
      << error;

  fs::create_directories(dir.file("blocked/prefs.sqlite3"));  // a folder where the file should be
  auto prefs = SqlitePrefs::open(dir.file("blocked"));
  // A folder that cannot be created gives null and an error, whereas an unusable database in an
  // existing folder gives a store that works on memory.
  ASSERT_NE(prefs, nullptr) << "the game still runs, on memory";
  EXPECT_FALSE(prefs->persistent());
  EXPECT_EQ(log.count("Failed to open preferences '" + dir.file("blocked/prefs.sqlite3") + "': "), 1u);
  EXPECT_TRUE(fs::is_directory(dir.file("blocked/prefs.sqlite3"))) << "it must not be moved aside as damage";
}

TEST_F(SqlitePrefsTest, CreatesMissingFoldersAndWritesAheadOfTheLog) {
  auto prefs = SqlitePrefs::open(dir.file("deep/er/folder"));
  ASSERT_NE(prefs, nullptr);
  prefs->setInt("k", 1);
  // SQLite normally removes the log when the last connection closes, so it is looked for while the
  // store is open and has just written.
  EXPECT_TRUE(fs::exists(dir.file("deep/er/folder/prefs.sqlite3-wal")));
  prefs->flush();
  prefs.reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("deep/er/folder/prefs.sqlite3").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  // Write-ahead logging is recorded in the database file, so a plain connection sees the mode the
  // store chose.
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  // Statements are finalised first, because sqlite3_close refuses a connection that still has one.
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST_F(SqlitePrefsTest, AfterCloseValuesAreKeptInMemoryOnly) {
  auto prefs = open();
  prefs->setInt("coins", 1);
  prefs->close();
  prefs->setInt("coins", 2);
  prefs->setString("name", "Al");
  EXPECT_EQ(prefs->getInt("coins"), 2);
  // Two sets were made after closing, but the warning appears once.
  EXPECT_EQ(log.count("the store is closed"), 1u);

  auto reopened = open();
  // The closed store still exists with 2 in memory; the file keeps the value from before the
  // close.
  EXPECT_EQ(reopened->getInt("coins"), 1);
  EXPECT_FALSE(reopened->hasKey("name"));
}

}  // namespace
}  // namespace gr
