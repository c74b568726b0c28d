#pragma once
// ListenerList: the notifications of an audio-ad service, to any number of subscribers.
// - subscribe() hands back a Subscription that unsubscribes when it is reset or destroyed, so
//   a behaviour that holds one as a member can never be called after it is freed, and a
//   subscription that outlives the service does nothing.
// - notify() calls a copy of the list: a listener may subscribe or unsubscribe while it runs.
#include <map>
#include <memory>
#include <utility>

namespace platform {

template <class Listener>
class ListenerList {
  struct State {
    std::map<int, Listener> listeners;
    int next = 1;
  };

 public:
  class Subscription {
   public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
      if (this != &other) {
        reset();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
      }
      return *this;
    }
    ~Subscription() { reset(); }

    void reset() {
      if (auto state = state_.lock()) state->listeners.erase(id_);
      state_.reset();
      id_ = 0;
    }
    bool active() const {
      auto state = state_.lock();
      return state && state->listeners.count(id_) > 0;
    }

   private:
    friend class ListenerList;
    Subscription(std::weak_ptr<State> state, int id) : state_(std::move(state)), id_(id) {}
    std::weak_ptr<State> state_;
    int id_ = 0;
  };

  [[nodiscard]] Subscription subscribe(Listener listener) {
    const int id = state_->next++;
    state_->listeners.emplace(id, std::move(listener));
    return Subscription(state_, id);
  }

  template <class Fn>
  void notify(Fn&& fn) const {
    const auto copy = state_->listeners;
    for (const auto& [id, listener] : copy) fn(listener);
  }

  std::size_t size() const { return state_->listeners.size(); }

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace platform
