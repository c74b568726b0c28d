#pragma once
// Sequence: a tween made of tweens and callbacks on one timeline.
//
//   auto seq = tween::sequence(*this);
//   seq.append(tween::scale(notice, 1.05f, 0.2f))
//      .append(tween::scale(notice, 1.0f, 0.2f).delay(0.2f))
//      .appendInterval(3.0f)
//      .append(tween::scale(notice, 0.0f, 0.2f))
//      .appendCallback([this] { granted(); });
//   seq.onComplete(...).loops(2, LoopType::Yoyo);
//
// - It is a tween itself: delay, ease (of the whole timeline; Linear by default), loops,
//   callbacks, kill and complete work on it.
// - Add children before its first update; a child's own delay and loops count in its length.
//   A child looping forever plays once. Adding a started, nested or dead tween is refused.
// - When one frame passes several children's starts, ends and callbacks, they happen in
//   time order; at equal times, in the order they were added.
// - A child whose target is destroyed is skipped; the sequence keeps its timing.
#include <functional>

#include "engine/tween/tween.h"

namespace gr {

class Sequence : public Tween {
 public:
  Sequence() = default;
  Sequence(TweenManager* manager, uint32_t index, uint32_t generation) : Tween(manager, index, generation) {}

  Sequence& append(Tween tween);  // at the current end
  Sequence& join(Tween tween);    // with the last added tween
  Sequence& insert(float atTime, Tween tween);
  Sequence& appendInterval(float seconds);
  Sequence& prependInterval(float seconds);  // shifts everything already added
  Sequence& appendCallback(std::function<void()> fn);
  Sequence& insertCallback(float atTime, std::function<void()> fn);
};

}  // namespace gr
