#pragma once
// MessageLog: the texts the game's message box has shown, with the game time they appeared.
// The message box appends; the automation `messages` command takes what is new.
// - Keeps the newest kMaxKept entries, so a long windowed run does not grow without end.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace gr {
struct Time;
}

namespace gr::automation {

struct Message {
  std::string text;
  double time = 0.0;  // game time
};

class MessageLog {
 public:
  static constexpr size_t kMaxKept = 1000;

  explicit MessageLog(const Time& clock) : clock_(clock) {}
  void append(std::string text);
  // Messages appended since the previous call (oldest first).
  std::vector<Message> takeNew();
  size_t size() const { return kept_.size(); }

 private:
  const Time& clock_;
  std::deque<Message> kept_;
  size_t unread_ = 0;  // the newest `unread_` entries of kept_
};

}  // namespace gr::automation
