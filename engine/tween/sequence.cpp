/*
 * Forwards each building step of a sequence to the tween manager, which holds the timeline; the
 * handle itself stores no children. A step on a dead handle, or with a tween that is inactive or
 * from another manager, is silently ignored. All steps return the handle for chaining.
 */
#include "engine/tween/sequence.h"

#include <algorithm>

#include "engine/tween/tween_manager.h"

namespace gr {

namespace {
// Indices mean something only within one manager, so a foreign one could name an unrelated tween.
bool sameManager(TweenManager* mine, const Tween& other, TweenManager* theirs) {
  return mine && other.isActive() && mine == theirs;
}
}  // namespace

Sequence& Sequence::append(Tween tween) {
  // The time -1 stands for the current end.
  if (state() && sameManager(manager_, tween, tween.manager()))
    manager_->sequenceAdd(index_, -1.0, tween.index(), false);
  return *this;
}

Sequence& Sequence::join(Tween tween) {
  // Only the final flag sets this apart from an insert at time 0.
  if (state() && sameManager(manager_, tween, tween.manager())) manager_->sequenceAdd(index_, 0.0, tween.index(), true);
  return *this;
}

// Clamping keeps a negative time from being read as the -1 of append; NaN also becomes 0.
Sequence& Sequence::insert(float atTime, Tween tween) {
  if (state() && sameManager(manager_, tween, tween.manager()))
    manager_->sequenceAdd(index_, std::max(0.0f, atTime), tween.index(), false);
  return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
  if (state()) manager_->sequenceInterval(index_, seconds, false);
  return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
  // The flag puts the interval in front instead of at the end.
  if (state()) manager_->sequenceInterval(index_, seconds, true);
  return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
  if (state()) manager_->sequenceAddCallback(index_, -1.0, std::move(fn));
  return *this;
}

Sequence& Sequence::insertCallback(float atTime, std::function<void()> fn) {
  // Clamped for the same reason as in insert.
  if (state()) manager_->sequenceAddCallback(index_, std::max(0.0f, atTime), std::move(fn));
  return *this;
}

}  // namespace gr
