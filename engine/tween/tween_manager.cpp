/*
 * Advances pooled tweens through time: update() picks a time step for each running top-level
 * tween, goTo() turns its elapsed time into a loop number and a position within that loop, and
 * show() writes the value or hands the position to the sequence code. Callbacks may kill or start
 * tweens midway, so killing only marks a slot Dead, and goTo() gives up once its tween has died.
 * compact(), which must come last in update(), empties dead slots and raises their generation, so
 * that old handles miss in find().
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace gr {

namespace {
// Frame times summed in floats land a hair before or after a loop's end; this much counts as there.
constexpr double kTimeSlack = 1e-6;

// At e = 1 this gives b exactly, where a + (b - a) * e could round to a near miss. An e outside
// 0..1 extrapolates, which lets an overshooting ease pass its end.
glm::vec4 mix(const glm::vec4& a, const glm::vec4& b, float e) { return a * (1.0f - e) + b * e; }
}  // namespace

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
  running_.reserve(128);
  free_.reserve(128);
}

TweenManager::~TweenManager() = default;

// ---------------------------------------------------------------- pool

uint32_t TweenManager::allocate(const TweenOwner& owner, TweenState::Kind kind) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(pool_.size());
    pool_.emplace_back();
  }
  // A reused slot was reset by reclaim(), so only what differs from the defaults is set here.
  TweenState& t = slot(index);
  t.status = TweenState::Status::Live;
  t.kind = kind;
  t.target = owner.target;
  t.node = owner.node;
  t.ease = kind == TweenState::Kind::Sequence ? Ease::Linear : defaultEase_;
  running_.push_back(index);
  return index;
}

// Frees a sequence's children along with it, whatever their status, since they are not in
// running_. The Free test keeps an index from entering free_ twice, which would give two tweens
// one slot.
void TweenManager::reclaim(uint32_t index) {
  TweenState& t = slot(index);
  if (t.status == TweenState::Status::Free) return;
  for (const SequenceEntry& e : t.entries)
    if (e.child != kNoTween) reclaim(e.child);
  TweenState fresh;
  // The raised generation outdates handles to the old tween, even once the slot is live again.
  fresh.generation = t.generation + 1;
  fresh.entries = std::move(t.entries);
  fresh.entries.clear();  // keeps its capacity for the next sequence in this slot
  t = std::move(fresh);
  free_.push_back(index);
}

// Filters running_ in place, keeping start order. A sequence reclaimed earlier in this pass may
// have freed a child that is still listed further on; that child has lost its parent mark by then,
// hence the test for Free.
void TweenManager::compact() {
  size_t kept = 0;
  for (const uint32_t index : running_) {
    TweenState& t = slot(index);
    // Nested tweens leave the list: their sequence drives and reclaims them.
    if (t.parent != kNoTween || t.status == TweenState::Status::Free) continue;
    if (t.live())
      running_[kept++] = index;
    else
      reclaim(index);
  }
  running_.resize(kept);
}

// A Dead slot counts as gone too, so a handle stops working at the kill and not at the later
// reclaim.
TweenState* TweenManager::find(uint32_t index, uint32_t generation) {
  if (index >= pool_.size()) return nullptr;
  TweenState& t = slot(index);
  return t.live() && t.generation == generation ? &t : nullptr;
}

Tween TweenManager::makeValue(const TweenOwner& owner, int dims, Getter get, Setter set, glm::vec4 end, float duration,
                              glm::vec4 start) {
  const uint32_t index = allocate(owner, TweenState::Kind::Value);
  TweenState& t = slot(index);
  t.dims = std::clamp(dims, 1, 4);
  t.get = std::move(get);
  t.set = std::move(set);
  t.end = end;
  // With no getter there is nothing to read at start, so the given value is fixed now and fromSet
  // tells startTween() to leave it.
  if (!t.get) {
    t.start = start;
    t.fromSet = true;
  }
  t.duration = std::max(0.0f, duration);
  return Tween(this, index, t.generation);
}

Tween TweenManager::makeProgress(const TweenOwner& owner, float duration, std::function<void(bool)> begin,
                                 std::function<void(float)> apply) {
  const uint32_t index = allocate(owner, TweenState::Kind::Value);
  TweenState& t = slot(index);
  // apply receives only x, the eased progress. Incremental loops carry on upwards: the second runs
  // from 1 to 2.
  t.start = glm::vec4(0.0f);
  t.end = glm::vec4(1.0f);
  t.fromSet = true;
  t.begin = std::move(begin);
  t.apply = std::move(apply);
  t.duration = std::max(0.0f, duration);
  t.ease = Ease::Linear;
  return Tween(this, index, t.generation);
}

Sequence TweenManager::makeSequence(const TweenOwner& owner) {
  const uint32_t index = allocate(owner, TweenState::Kind::Sequence);
  return Sequence(this, index, slot(index).generation);
}

// ---------------------------------------------------------------- frame

void TweenManager::update(float deltaTime, float unscaledDeltaTime) {
  const size_t count = running_.size();  // tweens made from here on wait for the next update
  // Goes by index because a callback may start a tween, and the push_back can move the list's
  // storage. The reference t stays good, as a deque keeps its elements in place when it grows at
  // the back.
  for (size_t i = 0; i < count; ++i) {
    const uint32_t index = running_[i];
    TweenState& t = slot(index);
    // A child added to a sequence since the last compact() is still listed here; stepping it would
    // advance it twice.
    if (!t.live() || t.parent != kNoTween || !t.playing) continue;
    const float step = t.ignoreTimeScale ? unscaledDeltaTime : deltaTime;
    // With a zero step nothing is shown and no callback fires, not even onStart or onUpdate.
    if (step <= 0.0f) continue;
    if (goTo(index, t.time + step) && t.completed) t.status = TweenState::Status::Dead;
  }
  compact();
}

void TweenManager::onNodeDestroyed(Node& node) {
  // Walks the pool and not running_, because nested children have left that list and may belong to
  // the node as well.
  for (TweenState& t : pool_)
    if (t.live() && t.node == &node) t.status = TweenState::Status::Dead;
}

size_t TweenManager::activeCount() const {
  return static_cast<size_t>(std::count_if(running_.begin(), running_.end(), [this](uint32_t index) {
    const TweenState& t = slot(index);
    return t.live() && t.parent == kNoTween;
  }));
}

// ---------------------------------------------------------------- kill

template <class Match>
static int killMatching(const std::vector<uint32_t>& running, std::deque<TweenState>& pool, Match match,
                        TweenManager& manager, bool complete) {
  int killed = 0;
  const size_t count = running.size();  // tweens started by completion callbacks are spared
  for (size_t i = 0; i < count; ++i) {
    const uint32_t index = running[i];
    const TweenState& t = pool[index];
    if (!t.live() || t.parent != kNoTween || !match(t)) continue;
    manager.killIndex(index, complete);
    ++killed;
  }
  return killed;
}

int TweenManager::kill(const void* target, bool complete) {
  // Tweens without a target store null, so a null argument would match them.
  if (!target) return 0;
  return killMatching(
      running_, pool_, [target](const TweenState& t) { return t.target == target; }, *this, complete);
}

int TweenManager::killById(std::string_view id, bool complete) {
  if (id.empty()) return 0;
  return killMatching(
      running_, pool_, [id](const TweenState& t) { return t.id == id; }, *this, complete);
}

int TweenManager::killAll(bool complete) {
  return killMatching(
      running_, pool_, [](const TweenState&) { return true; }, *this, complete);
}

bool TweenManager::isTweening(const void* target) const {
  // Uses the same test as killMatching(), so it is true when kill(target) would find something.
  return target && std::any_of(running_.begin(), running_.end(), [&](uint32_t index) {
           const TweenState& t = slot(index);
           return t.live() && t.parent == kNoTween && t.target == target;
         });
}

void TweenManager::killIndex(uint32_t index, bool complete) {
  TweenState& t = slot(index);
  if (!t.live()) return;
  if (complete) this->complete(index);
  // complete() leaves a nested tween untouched, so such a child is killed here without jumping to
  // its end.
  if (t.live()) t.status = TweenState::Status::Dead;
}

void TweenManager::complete(uint32_t index) {
  TweenState& t = slot(index);
  if (!t.live() || t.completed || t.parent != kNoTween) return;
  // Starting first captures the start values and lets onStart run before the end time is worked
  // out below.
  if (!t.started) {
    startTween(index);
    if (!t.live()) return;
  }
  // For example, with three loops done and a duration of 2, loops becomes 4 and the end lies at
  // delay + 8.
  if (t.loops < 0) t.loops = t.completedLoops + 1;  // forever: the current loop is the last
  const double end = t.delay + t.duration * t.loops;
  if (goTo(index, std::max(end, t.time)) && t.completed) t.status = TweenState::Status::Dead;
}

// Turns the tween round: the end value given becomes the start, and the current value the end.
// With the target at 5 and an end of 2 it runs 2 to 5, or 7 to 5 when relative. The start is
// written at once, so the target jumps there even while a delay is pending.
void TweenManager::applyFrom(uint32_t index, bool isRelative) {
  TweenState& t = slot(index);
  if (!t.live() || t.started || !t.get) return;
  const glm::vec4 current = t.get();
  t.start = isRelative ? current + t.end : t.end;
  t.end = current;
  t.fromSet = true;
  t.relative = false;
  if (t.set) t.set(t.start);
}

// ---------------------------------------------------------------- playing

bool TweenManager::fire(uint32_t index, std::function<void()> TweenState::*callback) {
  TweenState& t = slot(index);
  // The slot outlives the call even when the callback kills its tween: reclaiming waits for compact().
  if (const auto& fn = t.*callback) fn();
  return t.live();
}

void TweenManager::startTween(uint32_t index) {
  TweenState& t = slot(index);
  // Set before any callback runs, so that complete() called from onStart does not start the tween
  // again.
  t.started = true;
  if (t.kind == TweenState::Kind::Value) {
    if (t.begin) t.begin(t.relative);
    if (t.get && !t.fromSet) {
      t.start = t.get();
      // The offset becomes an absolute end once, here: a start of 3 and an end of 2 give 5.
      if (t.relative) t.end += t.start;
    }
  }
  fire(index, &TweenState::onStart);
}

bool TweenManager::goTo(uint32_t index, double time) {
  TweenState& t = slot(index);
  t.time = time;
  double active = time - t.delay;
  if (!t.started) {
    // Still in the delay: the time is kept, nothing is shown, and the tween counts as alive.
    if (active < 0.0) return true;
    startTween(index);
    if (!t.live()) return false;
  }
  // A started tween taken back into its delay shows its start value.
  active = std::max(active, 0.0);

  int loop = 0;
  double x = 1.0;  // within the loop, 0..1
  bool done = false;
  int finished = 0;  // loops complete at this time
  if (t.duration <= 0.0) {
    // Zero length: each visit finishes a loop (all of them when the count is finite).
    done = t.loops >= 0;
    finished = done ? t.loops : t.completedLoops + 1;
    loop = finished - 1;
  } else {
    const double loopsPlayed = std::min(active / t.duration, 1e9);  // an int loop index, even after ages
    done = t.loops >= 0 && loopsPlayed >= t.loops - kTimeSlack;
    // With a duration of 0.5 and 3 loops, 1.2 seconds is 2.4 loops: loop 2 at x = 0.4, two
    // finished. At 1.6 seconds it is done and holds loop 2 at x = 1.
    if (done) {
      loop = t.loops - 1;
      finished = t.loops;
    } else {
      // The slack can round up to a loop not quite reached, which makes the difference below
      // slightly negative; the clamp brings it to 0.
      loop = static_cast<int>(std::floor(loopsPlayed + kTimeSlack));
      x = std::clamp(loopsPlayed - loop, 0.0, 1.0);
      finished = loop;
    }
  }

  // Lowering the count lets step and completion callbacks fire again on the next way forward.
  if (finished < t.completedLoops) {  // moved back (a yoyo sequence plays its children backwards)
    t.completedLoops = finished;
    t.completed = false;
  }
  // Shows each skipped loop at its end, so a long frame drops no step callback and no child of a
  // sequence. The last loop is left to the code below, which puts onUpdate before its
  // onStepComplete and onComplete.
  while (t.completedLoops < finished && !(done && t.completedLoops == t.loops - 1)) {
    if (!show(index, t.completedLoops, 1.0)) return false;
    ++t.completedLoops;
    if (!fire(index, &TweenState::onStepComplete)) return false;
  }
  if (t.completed) return true;
  if (!show(index, loop, x)) return false;
  if (!fire(index, &TweenState::onUpdate)) return false;
  if (done) {
    t.completedLoops = t.loops;
    // Set before the callbacks, so complete() called from one of them returns at once.
    t.completed = true;
    if (!fire(index, &TweenState::onStepComplete)) return false;
    if (!fire(index, &TweenState::onComplete)) return false;
  }
  return true;
}

bool TweenManager::show(uint32_t index, int loop, double x) {
  TweenState& t = slot(index);
  if (t.kind == TweenState::Kind::Sequence) return showSequence(index, loop, x);
  showValue(t, loop, static_cast<float>(x));
  return t.live();
}

void TweenManager::showValue(TweenState& t, int loop, float x) {
  const bool backwards = t.loopType == LoopType::Yoyo && loop % 2 == 1;
  // Flipping x before easing makes the way back retrace the same curve.
  const float e = evaluate(t.ease, backwards ? 1.0f - x : x, t.easeParam, t.easePeriod);
  glm::vec4 value;
  if (t.loopType == LoopType::Incremental && loop > 0) {
    // From 0 to 10, loop 2 runs from 20 to 30.
    const glm::vec4 shift = (t.end - t.start) * static_cast<float>(loop);
    value = mix(t.start + shift, t.end + shift, e);
  } else {
    value = mix(t.start, t.end, e);  // exact at both ends
  }
  if (t.apply)
    t.apply(value.x);
  else if (t.set)
    t.set(value);
}

}  // namespace gr
