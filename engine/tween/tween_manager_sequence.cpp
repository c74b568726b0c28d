// Sequences: children on one timeline, shown in time order even when a frame passes several
// starts, ends and callbacks (the frame is cut at each of them).
#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"

namespace gr {

namespace {
// Counts seconds here, but loops in goTo().
constexpr double kTimeSlack = 1e-6;

void insertSorted(std::vector<SequenceEntry>& entries, SequenceEntry entry) {
  // After every entry at the same time: equal times keep the order they were added in.
  auto it = std::upper_bound(entries.begin(), entries.end(), entry.at,
                             [](double at, const SequenceEntry& e) { return at < e.at; });
  entries.insert(it, std::move(entry));
}

bool refuse(const char* reason) {
  log::warning("tween", std::string("Failed to add tween to sequence: ") + reason);
  return false;
}
}  // namespace

// ---------------------------------------------------------------- building

bool TweenManager::sequenceAdd(uint32_t sequence, double at, uint32_t child, bool join) {
  TweenState& s = slot(sequence);
  TweenState& c = slot(child);
  if (!s.live() || s.kind != TweenState::Kind::Sequence) return false;
  // Playback holds references into entries and a fixed count, so the list must not change once it
  // has begun.
  if (s.started) return refuse("the sequence has already started");
  if (child == sequence || !c.live()) return refuse("the tween is not running");
  if (c.started || c.parent != kNoTween) return refuse("the tween has started or is nested already");
  // Only a parentless child gets here, so a cycle could arise only if it is an ancestor of this
  // sequence. reclaim() would then recurse without end.
  for (uint32_t p = s.parent; p != kNoTween; p = slot(p).parent)
    if (p == child) return refuse("the sequence is inside that tween");
  // An endless child has no finite span to place on the timeline.
  if (c.loops < 0) {
    log::warning("tween", "Sequence child loops forever: it plays once");
    c.loops = 1;
  }
  SequenceEntry entry;
  // Appending 2 seconds to an empty sequence puts the child at 0; joining 3 seconds also starts at
  // 0 and stretches the duration to 3, where the next append begins.
  entry.at = join ? s.lastInsert : (at < 0.0 ? s.duration : at);
  // Measured once, so the child's delay, duration and loops, or a nested sequence's contents, must
  // be final by now. A delay of 0.5 and three loops of 2 give 6.5.
  entry.span = c.delay + c.duration * c.loops;
  entry.child = child;
  // From here on update() skips the child, and compact() drops it from running_.
  c.parent = sequence;
  s.lastInsert = entry.at;
  s.duration = std::max(s.duration, entry.at + entry.span);
  insertSorted(s.entries, std::move(entry));
  return true;
}

void TweenManager::sequenceAddCallback(uint32_t sequence, double at, std::function<void()> fn) {
  TweenState& s = slot(sequence);
  if (!s.live() || s.started) return;
  SequenceEntry entry;
  // lastInsert stays as it is, so a later join still lines up with the last tween and not with
  // this callback.
  entry.at = at < 0.0 ? s.duration : at;
  entry.callback = std::move(fn);
  s.duration = std::max(s.duration, entry.at);
  insertSorted(s.entries, std::move(entry));
}

void TweenManager::sequenceInterval(uint32_t sequence, double seconds, bool prepend) {
  TweenState& s = slot(sequence);
  if (!s.live() || s.started || seconds <= 0.0) return;
  if (prepend) {
    // All entries shift equally, so the list stays sorted.
    for (SequenceEntry& e : s.entries) e.at += seconds;
    s.lastInsert += seconds;
  }
  s.duration += seconds;
}

// ---------------------------------------------------------------- playing

bool TweenManager::showSequence(uint32_t index, int loop, double x) {
  TweenState& s = slot(index);
  const bool backwards = s.loopType == LoopType::Yoyo && loop % 2 == 1;
  const double forward = backwards ? 1.0 - x : x;
  // Linear timelines stay in double, so children start and end on the exact frame.
  const double e =
      s.ease == Ease::Linear ? forward : evaluate(s.ease, static_cast<float>(forward), s.easeParam, s.easePeriod);
  // An overshooting ease is held within the timeline.
  const double position = std::clamp(e * s.duration, 0.0, s.duration);
  // Restarting loops play from 0 again, while a yoyo continues from where the children stand. The
  // rewind resets both shownLoop and position, so it has to come before the two lines below.
  if (loop != s.shownLoop && s.loopType != LoopType::Yoyo) rewindChildren(index);
  s.shownLoop = loop;
  return seekChildren(index, s.position, position);
}

void TweenManager::rewindChildren(uint32_t index) {
  TweenState& s = slot(index);
  // Latest first, so the earliest child's start wins where two share a target. No callbacks.
  for (auto it = s.entries.rbegin(); it != s.entries.rend(); ++it) {
    it->passed = false;
    if (it->child == kNoTween) continue;
    TweenState& c = slot(it->child);
    // A child that never started has written nothing and has no start value to restore.
    if (!c.live() || !c.started) continue;
    if (c.kind == TweenState::Kind::Sequence)
      rewindChildren(it->child);
    else
      showValue(c, 0, 0.0f);
    // started stays true, so the next pass reuses the captured start values and does not fire
    // onStart again.
    c.time = 0.0;
    c.completedLoops = 0;
    c.completed = false;
  }
  s.position = 0.0;
  s.shownLoop = 0;
}

// Finds the nearest start, end or callback time strictly after from, or to when there is none.
// Being strict keeps seekChildren() from stopping at one place forever. With a child over 0..2 and
// a callback at 1, going from 0.5 to 3 stops at 1, 2 and 3.
double TweenManager::nextEvent(const TweenState& s, double from, double to) const {
  double best = to;
  const auto consider = [&](double time) {
    if (time > from && time < best) best = time;
  };
  for (const SequenceEntry& e : s.entries) {
    consider(e.at);
    if (e.child != kNoTween) consider(e.at + e.span);
  }
  return best;
}

double TweenManager::previousEvent(const TweenState& s, double from, double to) const {
  double best = to;
  const auto consider = [&](double time) {
    if (time < from && time > best) best = time;
  };
  for (const SequenceEntry& e : s.entries) {
    consider(e.at);
    if (e.child != kNoTween) consider(e.at + e.span);
  }
  return best;
}

bool TweenManager::seekChildren(uint32_t index, double from, double to) {
  TweenState& s = slot(index);
  const bool forward = to >= from;
  double at = from;
  // Runs once even when from equals to, so a sequence of zero length still fires its callbacks.
  do {
    at = forward ? nextEvent(s, at, to) : previousEvent(s, at, to);
    s.position = at;
    if (!showChildrenAt(index, at, forward)) return false;
  } while (forward ? at < to : at > to);
  return true;
}

bool TweenManager::showChildrenAt(uint32_t index, double position, bool forward) {
  TweenState& s = slot(index);
  const size_t count = s.entries.size();  // fixed once the sequence has started
  for (size_t j = 0; j < count; ++j) {
    // Going backwards the latest entry comes first, so the earliest has the final say on a shared
    // target.
    SequenceEntry& e = s.entries[forward ? j : count - 1 - j];
    if (e.child == kNoTween) {
      // passed stops a callback from firing again at later stops of the same walk. Forwards it
      // fires on reaching its time, backwards only once the position is below it.
      const bool crossed = forward ? !e.passed && e.at <= position : e.passed && e.at > position;
      if (!crossed) continue;
      e.passed = forward;
      if (e.callback) e.callback();
      if (!s.live()) return false;
      continue;
    }
    const TweenState& c = slot(e.child);
    if (!c.live()) continue;  // killed or its target destroyed: skipped, the timing stays
    double local = position - e.at;
    // Snapping to the exact span lets a child finish in this frame despite rounding.
    if (local >= e.span - kTimeSlack) local = e.span;
    if (forward) {
      // A finished child is not written again, so it cannot overwrite a later one on the same
      // target.
      if (local < 0.0 || c.completed) continue;
    } else {
      // Going back, a child that never started has nothing to undo, and one already resting at its
      // end stays there until the position drops below that end.
      if (!c.started || (local >= e.span && c.time >= e.span)) continue;
      local = std::max(local, 0.0);
    }
    // The result is ignored because a child's death does not stop the sequence; only the
    // sequence's own death does.
    goTo(e.child, local);
    if (!s.live()) return false;
  }
  return true;
}

}  // namespace gr
