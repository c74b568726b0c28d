#include "engine/prefs/prefs_salvage.h"

#include <sqlite3.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace gr {
namespace {

constexpr int kMaxProbes = 2048;
constexpr int kMaxDepth = 10;  // probes in a row that find nothing before a gap is given up

// A gap of keys not read yet: strictly between `low` and `high` (none: open at that end).
struct Gap {
  std::optional<std::string> low;
  std::optional<std::string> high;
  int depth = 0;
};

struct ScanResult {
  std::optional<std::string> last;  // the last key read
  bool broken = false;              // ended on an error, not at the end of the rows
};

// A key strictly between `low` and `high` in byte order (SQLite's binary collation), found as
// the midpoint of the two read as base-256 fractions; none when the two are too close.
std::optional<std::string> between(const std::string& low, const std::string& high) {
  const std::size_t n = std::max(low.size(), high.size()) + 1;
  auto digit = [](const std::string& s, std::size_t i) {
    return i < s.size() ? unsigned(static_cast<unsigned char>(s[i])) : 0u;
  };
  std::vector<unsigned> sum(n + 1, 0);
  unsigned carry = 0;
  for (std::size_t i = n; i-- > 0;) {
    const unsigned v = digit(low, i) + digit(high, i) + carry;
    sum[i + 1] = v & 0xffu;
    carry = v >> 8;
  }
  sum[0] = carry;
  std::string mid;
  unsigned rest = sum[0];
  for (std::size_t i = 1; i <= n; ++i) {
    const unsigned v = rest * 256 + sum[i];
    mid.push_back(static_cast<char>(v / 2));
    rest = v & 1u;
  }
  if (rest) mid.push_back(static_cast<char>(0x80));
  if (low < mid && mid < high) return mid;
  return std::nullopt;
}

class Salvage {
 public:
  Salvage(sqlite3* db, const std::function<void(sqlite3_stmt*)>& keep) : db_(db), keep_(keep) {}
  ~Salvage() {
    for (sqlite3_stmt* statement : {all_, allDown_, up_, down_}) sqlite3_finalize(statement);
  }
  Salvage(const Salvage&) = delete;
  Salvage& operator=(const Salvage&) = delete;

  void run();

 private:
  bool prepare();
  ScanResult scan(sqlite3_stmt* statement, bool ascending, const std::optional<std::string>& stop);
  void probe(const Gap& gap);

  sqlite3* db_;
  const std::function<void(sqlite3_stmt*)>& keep_;
  sqlite3_stmt* all_ = nullptr;
  sqlite3_stmt* allDown_ = nullptr;
  sqlite3_stmt* up_ = nullptr;
  sqlite3_stmt* down_ = nullptr;
  std::deque<Gap> gaps_;  // widest first: a good page anywhere is found before any gap is split fine
  int probes_ = 0;
};

bool Salvage::prepare() {
  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {"SELECT key, value FROM prefs ORDER BY key", &all_},
      {"SELECT key, value FROM prefs ORDER BY key DESC", &allDown_},
      {"SELECT key, value FROM prefs WHERE key >= ?1 ORDER BY key", &up_},
      {"SELECT key, value FROM prefs WHERE key < ?1 ORDER BY key DESC", &down_},
  };
  for (const auto& [sql, statement] : statements) {
    if (sqlite3_prepare_v2(db_, sql, -1, statement, nullptr) != SQLITE_OK) return false;
  }
  return true;
}

// Rows until the end, an error, a key out of order, or a key at or past `stop`.
ScanResult Salvage::scan(sqlite3_stmt* statement, bool ascending, const std::optional<std::string>& stop) {
  ScanResult result;
  while (true) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW) {
      result.broken = rc != SQLITE_DONE;
      break;
    }
    if (sqlite3_column_type(statement, 0) != SQLITE_TEXT) {
      result.broken = true;
      break;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    std::string key(text ? text : "", std::size_t(sqlite3_column_bytes(statement, 0)));
    if (stop && (ascending ? key >= *stop : key <= *stop)) break;
    if (result.last && (ascending ? key <= *result.last : key >= *result.last)) {
      result.broken = true;
      break;
    }
    keep_(statement);
    result.last = std::move(key);
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return result;
}

void Salvage::run() {
  if (!prepare()) return;
  const ScanResult first = scan(all_, true, std::nullopt);
  if (!first.broken) return;
  const ScanResult last = scan(allDown_, false, first.last);
  if (!last.broken) return;
  gaps_.push_back({first.last, last.last, 0});
  while (!gaps_.empty() && probes_ < kMaxProbes) {
    const Gap gap = gaps_.front();
    gaps_.pop_front();
    probe(gap);
  }
}

void Salvage::probe(const Gap& gap) {
  const std::string low = gap.low.value_or(std::string());
  // Past the top of the range any key of the game would have.
  const std::string high = gap.high.value_or(std::string(low.size() + 8, '\xff'));
  const std::optional<std::string> mid = between(low, high);
  if (!mid) return;
  ++probes_;
  sqlite3_bind_text(up_, 1, mid->data(), int(mid->size()), SQLITE_TRANSIENT);
  const ScanResult up = scan(up_, true, gap.high);
  sqlite3_bind_text(down_, 1, mid->data(), int(mid->size()), SQLITE_TRANSIENT);
  const ScanResult down = scan(down_, false, gap.low);
  // A probe that read nothing only narrows its gap: those are bounded by the depth.
  const int depth = up.last || down.last ? gap.depth : gap.depth + 1;
  if (depth > kMaxDepth) return;
  if (down.broken) gaps_.push_back({gap.low, down.last ? down.last : mid, depth});
  if (up.broken) gaps_.push_back({up.last ? up.last : mid, gap.high, depth});
}

}  // namespace

void salvagePrefs(sqlite3* db, const std::function<void(sqlite3_stmt* row)>& keep) {
  Salvage salvage(db, keep);
  salvage.run();
}

}  // namespace gr
