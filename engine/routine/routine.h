#pragma once
// Routines: C++20 coroutines owned by a Behaviour, resumed at step 4 of the frame.
//
//   Routine Foo::visit() {
//     co_await wait(3.0f);                       // game time (frozen by timeScale 0)
//     co_await waitUntil([&] { return arrived; });
//     co_await waitClip(*animator, "Eating");    // the clip's length; 0 s when missing
//     co_await otherRoutine();                   // nested: resumes when the child ends
//   }
//   startRoutine(visit());
//
// - A routine runs synchronously up to its first suspension when started.
// - Stopping (stopRoutine / stopAllRoutines / disable / destroy) destroys the frame at a
//   suspension point, never while it runs: a routine that stops itself ends at its next co_await.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>

namespace gr {

class Behaviour;
class Animator;

struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, Realtime, Until, While, EndOfFrame, Child };
  Kind kind = Kind::None;
  double until = 0.0;  // Seconds: game time; Realtime: unscaled time
  int64_t frame = 0;   // NextFrame: the frame it was requested in
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Behaviour* owner = nullptr;
    std::coroutine_handle<promise_type> parent;
    std::coroutine_handle<promise_type> child;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // co_await of a routine nests it: the child starts at once, the parent resumes when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// Awaitables. Each records what the suspended routine waits for; the owner's scheduler checks it.
struct RoutineAwait {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

RoutineAwait wait(float seconds);          // game time
RoutineAwait waitRealtime(float seconds);  // unscaled time
RoutineAwait waitUntil(std::function<bool()> predicate);
RoutineAwait waitWhile(std::function<bool()> predicate);
RoutineAwait nextFrame();
RoutineAwait endOfFrame();
// The length of the named clip of `animator` in game time (divided by its speed); 0 s when the
// clip is missing, so the waiting routine simply moves on. A frozen animator (speed 0) waits
// the length at speed 1, so a routine never hangs on it.
RoutineAwait waitClip(const Animator& animator, const std::string& clip);

using RoutineId = uint64_t;

}  // namespace gr
