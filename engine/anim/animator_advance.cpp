// Animator: advancing the current state, transitions and clip events.
#include <algorithm>
#include <cmath>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"

namespace gr {

namespace {
constexpr int kMaxStepsPerAdvance = 16;         // exit transitions chained in one advance
constexpr double kMaxLoopsPerAdvance = 1000.0;  // events of a pathological tiny clip at huge speed
}  // namespace

bool Animator::loops(const Playback& p) const {
  if (!p.clip || p.state < 0) return false;
  return graph_->states[static_cast<size_t>(p.state)].loop.value_or(p.clip->loop);
}

// Dividing by the clip length turns seconds into loops: a state at speed 2 with a 0.5 s clip moves
// 4 loops per second. Without a clip the rate is 0, and advance() then leaves the position where
// it is.
double Animator::rate(const Playback& p) const {
  if (!p.clip || p.state < 0) return 0.0;
  return graph_->states[static_cast<size_t>(p.state)].speed / static_cast<double>(p.clip->length);
}

// An empty list holds, which lets a transition with only an exit time pass. c.parameter indexes
// parameters_ directly, so the graph's parameters must sit there at their graph positions.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    const double v = parameters_[static_cast<size_t>(c.parameter)].value;
    bool ok = false;
    switch (c.op) {
      case ConditionOp::TriggerSet: ok = v != 0.0; break;
      case ConditionOp::Equal: ok = v == c.value; break;
      case ConditionOp::NotEqual: ok = v != c.value; break;
      case ConditionOp::Greater: ok = v > c.value; break;
      case ConditionOp::Less: ok = v < c.value; break;
      case ConditionOp::GreaterEqual: ok = v >= c.value; break;
      case ConditionOp::LessEqual: ok = v <= c.value; break;
    }
    if (!ok) return false;
  }
  return true;
}

// The self check covers Any State only: without it, conditions that stay true would keep
// restarting the target. A state's own transition to itself ignores the flag.
bool Animator::canTake(const AnimatorTransition& t) const {
  if (t.from < 0 && t.to == current_.state && !t.canTransitionToSelf) return false;
  return conditionsHold(t);
}

void Animator::take(int transition) {
  const AnimatorTransition& t = graph_->transitions[static_cast<size_t>(transition)];
  for (const auto& c : t.conditions)
    if (c.op == ConditionOp::TriggerSet) assign(parameters_[static_cast<size_t>(c.parameter)], 0.0);
  enter(t.to, t.duration);
}

// Any State first, then the current state's own; only transitions without an exit time.
bool Animator::takeConditionTransition() {
  // Conditions read only the parameters and the current state.
  const std::pair<uint64_t, uint64_t> now{values_, serial_};
  if (now == noTransitionAt_) return false;
  auto tryList = [&](const std::vector<int>& list) {
    for (int i : list) {
      const AnimatorTransition& t = graph_->transitions[static_cast<size_t>(i)];
      if (t.exitTime || !canTake(t)) continue;
      take(i);
      return true;
    }
    return false;
  };
  if (tryList(graph_->anyStateTransitions) || tryList(graph_->states[static_cast<size_t>(current_.state)].transitions))
    return true;
  noTransitionAt_ = now;
  return false;
}

// The first point at or after now where an exit time of `exitTime` lets a transition go.
double Animator::exitPoint(float exitTime) const {
  const double n = current_.normalized;
  const double e = exitTime;
  // A one-shot clip past its exit time can leave right now: 0.8 asked at 1.3 gives 1.3.
  if (!loops(current_)) return std::max(e, n);
  // Rounds up to the next loop whose exit point is not behind: at 2.9 with exit time 0.75,
  // ceil(2.15) = 3 gives 3.75. The max keeps a first point that still lies ahead: at 0.2 the
  // result is 0.75.
  double p = e + std::max(0.0, std::ceil(n - e));
  // A point reached by the previous advance was already checked then.
  if (p < n || (p == n && !current_.fresh)) p += 1.0;
  return p;
}

int Animator::nextExitTransition(double target, double& exitAt) const {
  int best = -1;
  for (int i : graph_->states[static_cast<size_t>(current_.state)].transitions) {
    const AnimatorTransition& t = graph_->transitions[static_cast<size_t>(i)];
    if (!t.exitTime || !conditionsHold(t)) continue;
    const double p = exitPoint(*t.exitTime);
    // The earliest point wins, and the strict < leaves ties to file order. exitAt is written only
    // when something is found.
    if (p <= target && (best < 0 || p < exitAt)) {
      best = i;
      exitAt = p;
    }
  }
  return best;
}

void Animator::advanceBlend(double scaled) {
  if (blendDuration_ <= 0.0f) return;
  previous_.normalized += scaled * rate(previous_);
  blendElapsed_ += static_cast<float>(scaled);
  if (blendElapsed_ >= blendDuration_) {
    blendDuration_ = 0.0f;
    previous_ = {};
  }
}

void Animator::advance(float seconds) {
  if (!graph_ || graph_->empty()) return;
  if (current_.state < 0) enter(graph_->defaultState, 0.0f);
  double remaining = std::max(0.0f, seconds) * static_cast<double>(speed_);
  // Runs before any transition is taken, so a fade that starts in this advance does not use up
  // this advance's time.
  advanceBlend(remaining);
  takeConditionTransition();
  // Each pass plays up to the next exit and hands the leftover time to the next state. At rate 2
  // from 0.5 with 0.5 s left, target is 1.5; an exit at 1.0 costs 0.25 s and leaves 0.25 s. Time
  // left after the last step is dropped.
  for (int step = 0; step < kMaxStepsPerAdvance; ++step) {
    const double r = rate(current_);
    const double n = current_.normalized;
    const double target = r > 0.0 ? n + remaining * r : n;
    double exitAt = 0.0;
    const int exit = nextExitTransition(target, exitAt);
    const double end = exit >= 0 ? exitAt : target;
    // On false, current_ already belongs to another state, so writing `end` into it would corrupt
    // the new position.
    if (!fireEvents(n, end)) return;
    if (r > 0.0) remaining = std::max(0.0, remaining - (end - n) / r);
    current_.normalized = end;
    current_.fresh = false;
    if (exit < 0) return;
    // The events just fired may have changed the parameters the exit depends on.
    if (conditionsHold(graph_->transitions[static_cast<size_t>(exit)])) take(exit);
  }
}

// Covers the points after `from` up to and including `to`, so back-to-back ranges never fire a
// point twice; a fresh state also includes `from`.
bool Animator::fireEvents(double from, double to) {
  const AnimationClip* clip = current_.clip;
  if (!clip || clip->events.empty() || to < from) return true;
  const uint64_t serial = serial_;
  const bool inclusive = current_.fresh;
  auto due = [&](double p) { return (p > from || (inclusive && p == from)) && p <= to; };
  if (!loops(current_)) {
    for (const auto& e : clip->events) {
      if (!due(e.normalizedTime)) continue;
      dispatch(e.event);
      if (serial_ != serial) return false;
    }
    return true;
  }
  // Starts at the loop containing `from`: an event at 0.25 over 0.5 to 2.5 is tried at 0.25, 1.25
  // and 2.25, and the last two fire.
  double k = std::max(0.0, std::floor(from));
  const double last = std::floor(to);
  // Over the cap, the oldest loops are skipped and the most recent ones still fire.
  if (last - k > kMaxLoopsPerAdvance) k = last - kMaxLoopsPerAdvance;
  for (; k <= last; k += 1.0) {
    for (const auto& e : clip->events) {
      const double p = k + e.normalizedTime;
      // Leaving the list early needs the clip's events sorted by normalizedTime.
      if (p > to) break;
      if (!due(p)) continue;
      dispatch(e.event);
      if (serial_ != serial) return false;
    }
  }
  return true;
}

}  // namespace gr
