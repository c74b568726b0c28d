/*
 * Keeps a list of purchase records in memory and mirrors it to a JSON file. The constructor loads
 * the file through parse(); later changes made with add() or through a pointer from find() touch
 * memory only until save() writes the whole list. save() goes through a temporary file and a
 * rename, so the order of write, sync and rename is what protects the old content.
 */
#include "platform/purchases/store_ledger.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace platform {
namespace {

constexpr const char* kLog = "store";
constexpr int kVersion = 1;

// write() may take only part of the text: if it accepts 300 of 500 bytes, done becomes 300 and the
// next round sends the remaining 200. A call interrupted by a signal is repeated; a result of zero
// counts as failure, which avoids looping forever.
bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A rename is recorded in the folder, so the folder needs its own sync to survive a power loss.
// This is best effort: failures are not reported. A bare file name has an empty parent path and
// uses ".".
void syncFolderOf(const std::string& file) {
  const std::string dir = std::filesystem::path(file).parent_path().string();
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

StoreLedger::StoreLedger(std::string file) : file_(std::move(file)) { load(); }

// The pointer aims into the vector, so a later add() may invalidate it. With duplicate ids the
// first entry wins.
LedgerEntry* StoreLedger::find(const std::string& transactionId) {
  for (LedgerEntry& e : entries_)
    if (e.transactionId == transactionId) return &e;
  return nullptr;
}

void StoreLedger::add(LedgerEntry entry) { entries_.push_back(std::move(entry)); }

std::string StoreLedger::serialize(const std::vector<LedgerEntry>& entries) {
  nlohmann::json list = nlohmann::json::array();
  for (const LedgerEntry& e : entries)
    list.push_back({{"transaction", e.transactionId},
                    {"product", e.productId},
                    {"pending", e.pending},
                    {"acknowledged", e.acknowledged},
                    {"consumed", e.consumed},
                    {"time", e.time}});
  return nlohmann::json{{"version", kVersion}, {"transactions", list}}.dump(1) + "\n";
}

// out is replaced only on success, so a failure halfway leaves the caller's list as it was. If the
// second entry lacks its product, the reason starts with "transactions[1]".
bool StoreLedger::parse(const std::string& text, std::vector<LedgerEntry>& out, std::string* why) {
  // With exceptions switched off, malformed or empty text gives a discarded value, which is tested
  // below.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  auto list = doc.find("transactions");
  if (list == doc.end() || !list->is_array()) return fail("'transactions' is not a list");
  std::vector<LedgerEntry> entries;
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& t = (*list)[i];
    const std::string at = "transactions[" + std::to_string(i) + "]";
    if (!t.is_object() || !t.contains("transaction") || !t["transaction"].is_string() || !t.contains("product") ||
        !t["product"].is_string())
      return fail(at + " has no transaction or product text");
    LedgerEntry e;
    e.transactionId = t["transaction"].get<std::string>();
    e.productId = t["product"].get<std::string>();
    // Flags and time may be absent and then default to false and 0.
    e.pending = t.value("pending", false);
    e.acknowledged = t.value("acknowledged", false);
    e.consumed = t.value("consumed", false);
    e.time = t.value("time", std::int64_t{0});
    entries.push_back(std::move(e));
  }
  out = std::move(entries);
  return true;
}

void StoreLedger::load() {
  if (file_.empty()) return;
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;  // a first run
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  std::string why;
  if (parse(text.str(), entries_, &why)) return;
  const std::string aside = file_ + ".corrupt-" + std::to_string(std::time(nullptr));
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  gr::log::error(kLog, "Failed to read store ledger '" + file_ + "': " + why + "; moved aside to '" + aside +
                           "', starting with an empty ledger");
  entries_.clear();
}

bool StoreLedger::save() {
  if (file_.empty()) return true;
  const std::string temp = file_ + ".new";
  const std::string text = serialize(entries_);
  // O_TRUNC clears a leftover from an interrupted save; mode 0600 limits access to the file's
  // owner.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool ok = fd >= 0 && writeAll(fd, text) && ::fsync(fd) == 0;
  // Kept before close(), which may overwrite errno.
  const int err = errno;
  if (fd >= 0) ::close(fd);
  if (ok && std::rename(temp.c_str(), file_.c_str()) != 0) ok = false;
  if (!ok) {
    gr::log::error(kLog, "Failed to write store ledger '" + file_ + "': " + std::strerror(err ? err : errno) +
                             "; this run keeps it in memory");
    ::unlink(temp.c_str());
    return false;
  }
  syncFolderOf(file_);
  return true;
}

}  // namespace platform
