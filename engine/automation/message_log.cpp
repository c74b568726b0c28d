/*
 * Appending grows a bounded queue and an unread count; takeNew copies out that many of the newest
 * entries and zeroes the count.
 */
#include "engine/automation/message_log.h"

#include <algorithm>

#include "engine/core/time.h"

namespace gr::automation {

void MessageLog::append(std::string text) {
  kept_.push_back({std::move(text), clock_.time});
  if (kept_.size() > kMaxKept) kept_.pop_front();
  // Clamped because trimming can drop unread texts, and takeNew would then start before begin().
  unread_ = std::min(unread_ + 1, kept_.size());
}

std::vector<Message> MessageLog::takeNew() {
  std::vector<Message> out(kept_.end() - static_cast<std::ptrdiff_t>(unread_), kept_.end());
  unread_ = 0;
  return out;
}

}  // namespace gr::automation
