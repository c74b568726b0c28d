/*
 * Turns the text verdict of SQLite's quick check into a result code, so callers handle damage like
 * any other SQLite error.
 */
#include "engine/prefs/sqlite_check.h"

#include <sqlite3.h>

#include <cstring>

namespace gr {

int sqliteQuickCheck(sqlite3* db, std::string* reason) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const auto* result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // Damage arrives as an ordinary row, so the step code alone would not show it.
    rc = SQLITE_OK;
    if (!result || std::strcmp(result, "ok") != 0) {
      *reason = "the database is damaged (" + std::string(result ? result : "no check result") + ")";
      rc = SQLITE_CORRUPT;
    }
  }
  sqlite3_finalize(statement);
  return rc;
}

}  // namespace gr
