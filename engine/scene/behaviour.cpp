/*
 * Runs a behaviour's coroutines and delayed calls, and resolves node paths for it. A started
 * routine runs at once to its first suspension; tickRoutines then resumes it when the wait held by
 * its innermost child is over. Stopping only marks a routine, and destroyFinished frees it once
 * ticking_ is back at zero. Delayed calls live in a separate list that tickInvokes checks against
 * game time.
 */
#include "engine/scene/behaviour.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"

namespace gr {
namespace {

// The two passes are exclusive: the end-of-frame pass releases EndOfFrame waits and nothing else.
// A Child wait falls to the default, because the finishing child resumes its parent directly.
bool waitIsOver(const RoutineWait& w, const Time& t, bool endOfFramePass) {
  using K = RoutineWait::Kind;
  if (w.kind == K::EndOfFrame) return endOfFramePass;
  if (endOfFramePass) return false;
  switch (w.kind) {
    case K::None: return true;
    case K::NextFrame: return t.frameCount > w.frame;
    // RoutineAwait has already made this absolute: wait(3) suspended at time 10 stores 13.
    case K::Seconds: return t.time >= w.until;
    case K::Realtime: return t.unscaledTime >= w.until;
    case K::Until: return !w.predicate || w.predicate();
    case K::While: return !w.predicate || !w.predicate();
    default: return false;
  }
}

Routine::Handle leafOf(Routine::Handle h) {
  while (h.promise().child) h = h.promise().child;
  return h;
}

}  // namespace

Behaviour::~Behaviour() {
  // Destroying the outermost frame is enough: a nested child's Routine lives in its parent's frame
  // and goes with it.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
}

void Behaviour::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  scene().lifecycle().setEnabled(*this, enabled);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && node().activeInHierarchy(); }

const Time& Behaviour::time() const { return engine().time(); }

RoutineId Behaviour::startRoutine(Routine routine) {
  if (!routine.valid()) return 0;
  Routine::Handle h = routine.release();
  // Must precede the resume, since a timed wait reads the owner's clock to compute its deadline.
  h.promise().owner = this;
  const RoutineId id = nextRoutine_++;
  routines_.push_back({id, h, false});
  wantTicks();
  // Runs synchronously to its first suspension, like any coroutine start.
  ++ticking_;
  // A running routine may start another, so ticking_ is a count (1, 2, 1) and cleanup waits for
  // the outermost.
  h.resume();
  --ticking_;
  destroyFinished();
  return id;
}

void Behaviour::wantTicks() {
  if (!(walks_ & kTickWalk)) scene().wantTicks(*this);
}

void Behaviour::stopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r.id == id) r.cancelled = true;
  destroyFinished();
}

void Behaviour::stopAllRoutines() {
  for (auto& r : routines_) r.cancelled = true;
  destroyFinished();
}

size_t Behaviour::routineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const Running& r) {
    return !r.cancelled && r.handle && !r.handle.done();
  }));
}

void Behaviour::destroyFinished() {
  // Frames are only destroyed while none of this behaviour's routines is executing.
  if (ticking_ > 0) return;
  std::erase_if(routines_, [](Running& r) {
    if (r.cancelled || !r.handle || r.handle.done()) {
      if (r.handle) r.handle.destroy();
      return true;
    }
    return false;
  });
}

void Behaviour::tickRoutines(bool endOfFramePass) {
  if (routines_.empty()) return;
  const Time& t = time();
  ++ticking_;
  const size_t count = routines_.size();  // routines started now wait for the next pass
  // Index, not iterator: a resumed routine may start others and reallocate routines_. Nothing is
  // erased while ticking_ is raised, so indices hold.
  for (size_t i = 0; i < count && i < routines_.size(); ++i) {
    if (routines_[i].cancelled) continue;
    Routine::Handle top = routines_[i].handle;
    if (!top || top.done()) continue;
    Routine::Handle leaf = leafOf(top);
    if (!waitIsOver(leaf.promise().wait, t, endOfFramePass)) continue;
    // Cleared before resuming, so the next co_await's wait survives. The leaf may finish and be
    // freed during resume, so it isn't touched afterwards.
    leaf.promise().wait = {};
    leaf.resume();
  }
  --ticking_;
  destroyFinished();
}

InvokeId Behaviour::invoke(float delay, std::function<void()> fn) {
  return invokeRepeating(delay, -1.0f, std::move(fn));
}

InvokeId Behaviour::invokeRepeating(float delay, float interval, std::function<void()> fn) {
  const InvokeId id = nextInvoke_++;
  wantTicks();
  invokes_.push_back({id, time().time + std::max(0.0f, delay), interval, std::move(fn)});
  return id;
}

void Behaviour::cancelInvoke(InvokeId id) {
  std::erase_if(invokes_, [id](const Invoke& i) { return i.id == id; });
}

void Behaviour::cancelInvoke() { invokes_.clear(); }

void Behaviour::tickInvokes() {
  if (invokes_.empty()) return;
  const double now = time().time;
  // Ids are collected first because a call may add or cancel others and invalidate iterators.
  std::vector<InvokeId> due;
  for (const auto& i : invokes_)
    if (i.due <= now) due.push_back(i.id);
  for (InvokeId id : due) {
    auto it = std::find_if(invokes_.begin(), invokes_.end(), [id](const Invoke& i) { return i.id == id; });
    if (it == invokes_.end()) continue;  // cancelled by an earlier call
    // A copy, since erasing the entry or growing the list from inside the call would destroy the
    // function being run.
    std::function<void()> fn = it->fn;
    if (it->interval < 0.0f) {
      invokes_.erase(it);
    } else {
      // A repeating call fires at most once per frame, even after a long hitch.
      const float step = std::max(it->interval, 0.001f);
      it->due += step;
      // With interval 0.5, due 10 and now 12.2, 10.5 has passed too, so the next is 12.7; missed
      // calls are dropped.
      if (it->due <= now) it->due = now + step;
    }
    fn();
  }
}

Node* Behaviour::bind(const std::string& path) {
  Node* found = nullptr;
  if (!path.empty() && path[0] == '/')
    found = scene().find(path.substr(1));
  else
    found = node().find(path);
  if (!found) bindError(path, "no such node");
  return found;
}

void Behaviour::bindError(const std::string& path, const char* reason) {
  const std::string message =
      "Failed to bind '" + node().path() + (path.starts_with('/') ? "" : "/") + path + "': " + reason;
  log::error("scene", message);
  scene().addBindError(message);
}

}  // namespace gr
