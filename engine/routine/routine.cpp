#include "engine/routine/routine.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/behaviour.h"

namespace gr {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  // A finished child hands control straight back to its parent.
  if (auto parent = h.promise().parent) {
    parent.promise().child = {};
    parent.promise().wait = {};
    return parent;
  }
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  // Game logic does not throw; if it does, the routine ends and the game goes on.
  try {
    throw;
  } catch (const std::exception& e) {
    log::error("routine", std::string("Failed to run routine: ") + e.what());
  } catch (...) {
    log::error("routine", "Failed to run routine: unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
  // Link first, then transfer to the child; a child that finishes at once transfers straight
  // back through FinalAwaiter, one that suspends leaves the parent waiting on it.
  handle_.promise().owner = parent.promise().owner;
  handle_.promise().parent = parent;
  parent.promise().child = handle_;
  parent.promise().wait = {};
  parent.promise().wait.kind = RoutineWait::Kind::Child;
  return handle_;
}

void RoutineAwait::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.wait = wait;
  if (!p.owner) return;
  const Time& t = p.owner->time();
  switch (wait.kind) {
    case RoutineWait::Kind::Seconds: p.wait.until = t.time + wait.until; break;
    case RoutineWait::Kind::Realtime: p.wait.until = t.unscaledTime + wait.until; break;
    case RoutineWait::Kind::NextFrame: p.wait.frame = t.frameCount; break;
    default: break;
  }
}

RoutineAwait wait(float seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Seconds;
  w.until = seconds;
  return {w};
}

RoutineAwait waitRealtime(float seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Realtime;
  w.until = seconds;
  return {w};
}

RoutineAwait waitUntil(std::function<bool()> predicate) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.predicate = std::move(predicate);
  return {w};
}

RoutineAwait waitWhile(std::function<bool()> predicate) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::While;
  w.predicate = std::move(predicate);
  return {w};
}

RoutineAwait nextFrame() {
  RoutineWait w;
  w.kind = RoutineWait::Kind::NextFrame;
  return {w};
}

RoutineAwait endOfFrame() {
  RoutineWait w;
  w.kind = RoutineWait::Kind::EndOfFrame;
  return {w};
}

}  // namespace gr
