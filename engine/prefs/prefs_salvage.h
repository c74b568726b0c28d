#pragma once
// Reads what a damaged prefs table still holds: every row that can be reached around its
// unreadable pages, not only those before the first one.
// - Scans in key order from both ends; a gap left between them is probed with keys halfway
//   through it, each probe scanning both ways, so good pages between damaged ones come back.
// - Bounded: at most a few thousand probes per file, so damage everywhere cannot stall start-up.
// - Within a scan keys must strictly increase (or decrease): rows that read back out of order
//   are garbage from a damaged page and end that scan.
// - `keep` gets each row once, with the key in column 0 and the value in column 1.
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace gr {

void salvagePrefs(sqlite3* db, const std::function<void(sqlite3_stmt* row)>& keep);

}  // namespace gr
