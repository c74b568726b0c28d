// A save with damaged pages keeps every value SQLite can still reach by its key.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/prefs/sqlite_prefs.h"
#include "prefs_test_support.h"

namespace gr {
namespace {

namespace fs = std::filesystem;

// Enough rows for the table to have several leaves and at least three interior pages, which the
// test requires before it damages any.
constexpr int kKeys = 2000;

std::string keyOf(int i) { return "PelmaquorinSave_" + std::to_string(i); }

// Mixed types and sizes, as a real save holds them.
PrefValue valueOf(int i) {
  // The value depends on i alone, so it can be checked without keeping a copy: 6 gives int 42, 4
  // gives 4.5, and 5 gives "list-fffff".
  switch (i % 3) {
    case 0: return std::int64_t{i * 7};
    case 1: return double(i) + 0.5;
    default: return "list-" + std::string(std::size_t(i % 40), char('a' + i % 26));
  }
}

// The defaults -1, -1.0f and "?" are never values that valueOf() makes, so a missing key cannot
// pass for a match.
bool holds(const Prefs& prefs, int i) {
  const PrefValue expected = valueOf(i);
  if (const auto* n = std::get_if<std::int64_t>(&expected)) return prefs.getInt(keyOf(i), -1) == *n;
  if (const auto* d = std::get_if<double>(&expected)) return prefs.getFloat(keyOf(i), -1.0f) == float(*d);
  return prefs.getString(keyOf(i), "?") == std::get<std::string>(expected);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Opens the file as it is on disk, changing nothing in it.
sqlite3* openAsIs(const std::string& path) {
  sqlite3* db = nullptr;
  // With immutable set, SQLite takes no locks and creates no side files, so the look at a damaged
  // file leaves the folder as it was. The store must be closed first, because changes still in a
  // write-ahead log are not seen this way.
  sqlite3_open_v2(("file:" + path + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  return db;
}

// The prefs table's pages in key order: leaves, or interior pages.
std::vector<int> pagesOf(const std::string& path, const char* type) {
  std::vector<int> pages;
  sqlite3* db = openAsIs(path);
  sqlite3_stmt* statement = nullptr;
  // The path column describes a page's place in the tree, so sorting by it gives key order, which
  // page numbers need not follow. If SQLite was built without dbstat, the prepare fails and the
  // list stays empty, which the caller's size check catches.
  const std::string sql =
      "SELECT pageno FROM dbstat WHERE name = 'prefs' AND pagetype = '" + std::string(type) + "' ORDER BY path";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) pages.push_back(sqlite3_column_int(statement, 0));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return pages;
}

// The keys a lookup by key still finds in the damaged file: what the store must keep.
std::vector<int> readableByKey(const std::string& path) {
  std::vector<int> found;
  sqlite3* db = openAsIs(path);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr);
  for (int i = 0; i < kKeys; ++i) {
    const std::string key = keyOf(i);
    sqlite3_bind_text(statement, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
    // A lookup that runs into a damaged page returns an error instead of a row, so its key is left
    // out and nothing is demanded for it.
    if (sqlite3_step(statement) == SQLITE_ROW) found.push_back(i);
    // The statement must be reset before the next key can be bound, after an error as well as
    // after a row.
    sqlite3_reset(statement);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return found;
}

void damagePage(const std::string& path, int page, int pageSize) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  // SQLite numbers pages from 1, so page 3 of 1024 bytes starts at offset 2048.
  file.seekp(std::streamoff(page - 1) * pageSize);
  file << std::string(64, '\xEE');  // a page header no b-tree page has
}

struct DamageCase {
  const char* name;
  const char* pageType;
  std::vector<double> where;  // positions in key order, 0 = first page, 1 = last
};

TEST(SqlitePrefsSalvage, EveryValueStillReadableByKeyComesBack) {
  const DamageCase cases[] = {
      {"the first leaf", "leaf", {0.0}},       {"a leaf in the middle", "leaf", {0.5}},
      {"the last leaf", "leaf", {1.0}},        {"three leaves apart", "leaf", {0.2, 0.5, 0.8}},
      {"an interior page", "internal", {0.5}},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::LogRecorder log{"prefs"};
    const std::string path = dir.file("prefs.sqlite3");
    {
      // The inner scope closes the store before the file is read and damaged directly.
      auto prefs = SqlitePrefs::open(dir.path());
      ASSERT_NE(prefs, nullptr);
      PrefsBatch save;
      for (int i = 0; i < kKeys; ++i) {
        const PrefValue value = valueOf(i);
        if (const auto* n = std::get_if<std::int64_t>(&value))
          save.setInt(keyOf(i), int(*n));
        else if (const auto* d = std::get_if<double>(&value))
          save.setFloat(keyOf(i), float(*d));
        else
          save.setString(keyOf(i), std::get<std::string>(value));
      }
      prefs->apply(save);
    }
    const std::vector<int> pages = pagesOf(path, c.pageType);
    ASSERT_GE(pages.size(), 3u);
    // Adding 0.5 rounds to the nearest index: of five pages, 0.5 gives 2.5 and so index 2, while
    // 1.0 gives 4.5 and so the last, index 4. The 1024 must match the page size of the store's
    // file, or the bytes would land elsewhere.
    for (double at : c.where) damagePage(path, pages[std::size_t(at * double(pages.size() - 1) + 0.5)], 1024);
    const std::vector<int> readable = readableByKey(path);
    // Makes sure the damage really cost some keys; otherwise the case would prove nothing.
    ASSERT_LT(readable.size(), std::size_t(kKeys));
    // Taken before the store opens the file, to compare with the copy it sets aside.
    const std::string damaged = readFile(path);

    auto prefs = SqlitePrefs::open(dir.path());
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(prefs->persistent());
    for (int i : readable) ASSERT_TRUE(holds(*prefs, i)) << keyOf(i) << " was readable but did not come back";
    // The store may recover more than the single lookups found, so the kept keys are counted on
    // their own. Whatever came back must have its right value.
    std::size_t kept = 0;
    for (int i = 0; i < kKeys; ++i) {
      if (!prefs->hasKey(keyOf(i))) continue;
      ++kept;
      EXPECT_TRUE(holds(*prefs, i)) << keyOf(i) << " came back with another value";
    }
    EXPECT_EQ(prefs->keys().size(), kept) << "nothing but the save's own keys";
    EXPECT_EQ(log.count("starting afresh with the " + std::to_string(kept) + " values it still had"), 1u);
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos) aside.push_back(entry.path());
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0].string()), damaged) << "the damaged file is kept as it was";

    // The old store must go first, as it holds the folder lock.
    prefs.reset();
    prefs = SqlitePrefs::open(dir.path());  // the kept values are in the fresh file
    EXPECT_EQ(prefs->keys().size(), kept);
    for (int i : readable) ASSERT_TRUE(holds(*prefs, i)) << keyOf(i);
  }
}

}  // namespace
}  // namespace gr
