#pragma once
// GrantTransaction: what a grant path stores plus what its caller stores beside it, as one store
// transaction. The grant paths (EventAnimation::addItemEarn, common::Update_Gold_Coin) write one
// key at a time through common::prefs(); while a GrantTransaction is open that store collects the
// sets instead, and commit() applies them together (gr::Prefs::apply: all or nothing), so a kill
// never keeps a reward without the mark that it was taken, nor the mark without the reward.
// - Reads while it is open see the collected values first, then the store's.
// - A NaN float is not collected (it would make the store refuse the whole batch): it goes to the
//   store alone, which refuses it with its own log line.
// - Deletes, flush and close go straight to the store.
// - commit() runs once; the destructor commits what commit() has not. Opened inside another one,
//   it commits into the outer one.
// - Without a store (common::prefs() null) it collects nothing and commits nothing.
#include <memory>

namespace gr {
class Prefs;
}

class GrantTransaction {
 public:
  GrantTransaction();
  ~GrantTransaction();
  GrantTransaction(const GrantTransaction&) = delete;
  GrantTransaction& operator=(const GrantTransaction&) = delete;

  void commit();

 private:
  class Collector;
  gr::Prefs* store_ = nullptr;  // what common::prefs() was when it opened
  std::unique_ptr<Collector> collector_;
};
