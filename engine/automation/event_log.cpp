/*
 * Holds a window of recent events whose indexes are consecutive, so since() finds its start by
 * subtraction instead of searching.
 */
#include "engine/automation/event_log.h"

#include <algorithm>

#include "engine/core/time.h"

namespace gr::automation {

void EventLog::append(std::string name, std::vector<std::pair<std::string, Value>> params) {
  kept_.push_back({next_++, std::move(name), std::move(params), clock_.time});
  if (kept_.size() > kMaxKept) kept_.pop_front();
}

std::vector<LoggedEvent> EventLog::since(std::int64_t index) const {
  if (kept_.empty()) return {};
  const std::int64_t first = kept_.front().index;
  // With 5..9 kept, asking for 7 skips 2, asking for 3 returns all five, and asking for 12 returns
  // none.
  const auto skip = static_cast<std::ptrdiff_t>(std::clamp<std::int64_t>(index - first, 0, std::ssize(kept_)));
  return {kept_.begin() + skip, kept_.end()};
}

}  // namespace gr::automation
