#pragma once
// EventLog: the analytics events the game sent, numbered from 0 in order, for the automation
// `events` command. The analytics wrapper appends every event it logs, whatever the backend.
// - Keeps the newest kMaxKept events; indexes keep counting, so `since` stays meaningful.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/automation/value.h"

namespace gr {
struct Time;
}

namespace gr::automation {

struct LoggedEvent {
  std::int64_t index = 0;
  std::string name;
  std::vector<std::pair<std::string, Value>> params;  // in the order given
  double time = 0.0;                                  // game time
};

class EventLog {
 public:
  static constexpr size_t kMaxKept = 10000;

  explicit EventLog(const Time& clock) : clock_(clock) {}
  void append(std::string name, std::vector<std::pair<std::string, Value>> params = {});
  // Events with index >= `index`, oldest first.
  std::vector<LoggedEvent> since(std::int64_t index) const;
  std::int64_t nextIndex() const { return next_; }

 private:
  const Time& clock_;
  std::deque<LoggedEvent> kept_;
  std::int64_t next_ = 0;
};

}  // namespace gr::automation
