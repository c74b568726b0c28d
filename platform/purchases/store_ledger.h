#pragma once
// StoreLedger: what the local store remembers of its transactions, kept in one small JSON file
// of the data folder (<data-dir>/store-ledger.json), as a real store keeps them on its server.
// - Every change is written before the store answers: a new file beside the old one, synced,
//   then renamed over it (and the folder synced), so a kill at any instant leaves either the
//   old ledger or the new one, never a torn one.
// - A damaged file is moved aside (store-ledger.json.corrupt-<unix time>) with a log line
//   naming it and why, and the store starts with an empty ledger; a file that cannot be
//   written is logged and the ledger lives on in memory for the run.
// - Without a file (tests) the ledger lives in memory only.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct LedgerEntry {
  std::string transactionId;
  std::string productId;
  bool pending = false;       // bought, not yet paid
  bool acknowledged = false;  // the game stored the grant
  bool consumed = false;      // a consumable acknowledged: no longer owned
  std::int64_t time = 0;      // unix seconds of the purchase
};

class StoreLedger {
 public:
  explicit StoreLedger(std::string file);

  const std::string& file() const { return file_; }
  const std::vector<LedgerEntry>& entries() const { return entries_; }
  LedgerEntry* find(const std::string& transactionId);
  void add(LedgerEntry entry);
  // Writes the ledger; false (logged) when the file could not be replaced.
  bool save();

  // The file's text for an entry list, and back (false with the reason for a damaged text).
  static std::string serialize(const std::vector<LedgerEntry>& entries);
  static bool parse(const std::string& text, std::vector<LedgerEntry>& out, std::string* why);

 private:
  void load();

  std::string file_;
  std::vector<LedgerEntry> entries_;
};

}  // namespace platform
