#pragma once
// Tween: a handle to one running tween, and the fluent way to configure it.
//
//   tween::move(node, {1, 0, 1.2f}, 0.2f).ease(Ease::Flash).delay(0.5f).onComplete([this] { ... });
//   Tween spin = tween::rotateLocal(wheel, {0, 0, 360}, 5.0f, RotateMode::FastBeyond360).loops(-1);
//   spin.kill();
//
// - A handle is 16 bytes and safe to keep: once its tween completes or is killed, every call
//   on it does nothing and the getters read as an empty tween. Handles must not outlive
//   their Engine.
// - Configure a tween before its first update (the frame it was made in): delay, relative and
//   from() are read when it starts; ease, loops and callbacks may change any time.
// - A tween made during an update (in a callback) first moves on the next update.
// - Callbacks run on the main thread at step 5 of the frame. They may kill or start tweens,
//   on the same target too; a callback must not replace itself while it runs.
// - Tweens inside a sequence belong to it: kill or complete the sequence instead.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/tween/ease.h"
#include "engine/tween/tween_state.h"

namespace gr {

class Engine;
class Node;
class Component;
class TweenManager;

// What a tween belongs to: the manager that runs it and the target that kills it. Made from
// the engine (no target), a node or a component (dropped when that node is destroyed).
struct TweenOwner {
  // Implicit on purpose: every builder takes any of the three.
  TweenOwner(Engine& engine);
  TweenOwner(Node& node);
  TweenOwner(Component& component);
  TweenManager* manager;
  const void* target;
  Node* node;
};

class Tween {
 public:
  Tween() = default;  // empty: every call does nothing
  Tween(TweenManager* manager, uint32_t index, uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}

  // -- state
  bool isActive() const;   // neither completed nor killed
  bool isPlaying() const;  // active and not paused
  float duration() const;  // one loop, delay excluded
  float elapsed() const;   // time played, delay excluded
  int completedLoops() const;

  // -- options
  Tween& delay(float seconds);
  Tween& ease(Ease ease, float param = kEaseDefault, float period = kEaseDefault);
  // count: 1 plays once, -1 forever. Yoyo plays every other loop backwards; Incremental
  // starts each loop where the last one ended (sequences treat it as Restart).
  Tween& loops(int count, LoopType type = LoopType::Restart);
  // The end value is an offset from the value at start.
  Tween& relative(bool on = true);
  // Runs from the given end value (an offset with `isRelative`) to the current value, and
  // jumps to that value at once. Value tweens only (moves, scales, fades, colours, UI, to()).
  Tween& from(bool isRelative = false);
  // Time-scale independence: this tween moves with the real frame time.
  Tween& ignoreTimeScale(bool on = true);
  Tween& id(std::string id);
  // Kill-by-target key; the tween is then also dropped with that node.
  Tween& target(Node& node);
  Tween& target(Component& component);

  // -- callbacks
  Tween& onStart(std::function<void()> fn);         // after the delay, before the first change
  Tween& onUpdate(std::function<void()> fn);        // after every change
  Tween& onStepComplete(std::function<void()> fn);  // at the end of every loop
  Tween& onComplete(std::function<void()> fn);      // once, at the very end (not when killed)

  // -- control
  Tween& pause();
  Tween& play();
  // Jumps to the end (of the current loop when looping forever) and fires onComplete.
  void complete();
  void kill(bool complete = false);

  // Internal: for Sequence.
  uint32_t index() const { return index_; }
  TweenManager* manager() const { return manager_; }

 protected:
  TweenState* state() const;

  TweenManager* manager_ = nullptr;
  uint32_t index_ = kNoTween;
  uint32_t generation_ = 0;
};

}  // namespace gr
