#pragma once
// The whole-file check both stores run before writing: a flipped page reads fine until its row
// is reached, so a store checks the file once when it opens it.
#include <string>

struct sqlite3;

namespace gr {

// SQLITE_OK when `PRAGMA quick_check` finds nothing; SQLITE_CORRUPT with `reason` set
// ("the database is damaged (...)") when it finds damage; else the error of running it.
int sqliteQuickCheck(sqlite3* db, std::string* reason);

}  // namespace gr
