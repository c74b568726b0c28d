#pragma once
// UiEvent: a list of listeners, as buttons, sliders and toggles expose them
// (button.onClick.addListener([this] { ... })).
// - invoke() calls a copy of the list, so a listener may add or remove listeners safely.
#include <functional>
#include <vector>

namespace gr {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  void addListener(Listener fn) {
    if (fn) listeners_.push_back(std::move(fn));
  }
  void removeAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  void invoke(Args... args) const {
    const std::vector<Listener> copy = listeners_;
    for (const Listener& fn : copy) fn(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace gr
