#pragma once
// TweenManager: runs every tween of one engine at step 5 of the frame.
// - Tweens live in a pool of slots (stable addresses, reused through a free list) and run from
//   a flat list of slot indices, so a frame allocates nothing.
// - Killed and finished tweens are only marked; their slots are cleared at the end of the
//   next update, when no callback of theirs can be running.
// - Tweens made while the update runs join the next update.
// - onNodeDestroyed drops the node's tweens (and its components') silently: no callback,
//   no access to the node afterwards.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_state.h"

namespace gr {

class Engine;
class Node;

class TweenManager {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  Engine& engine() const { return engine_; }

  void update(float deltaTime, float unscaledDeltaTime);
  void onNodeDestroyed(Node& node);
  // Running tweens and sequences (a sequence counts once).
  size_t activeCount() const;

  // Each returns how many tweens it killed. `complete` jumps them to their end first.
  int kill(const void* target, bool complete = false);
  int killById(std::string_view id, bool complete = false);
  int killAll(bool complete = false);
  bool isTweening(const void* target) const;

  // The ease of tweens that name none (OutQuad, as common tween libraries do); sequences,
  // shakes, punches and jumps start Linear.
  Ease defaultEase() const { return defaultEase_; }
  void setDefaultEase(Ease ease) { defaultEase_ = ease; }

  // -- internal: for Tween, Sequence and the tween:: builders
  using Getter = std::function<glm::vec4()>;
  using Setter = std::function<void(const glm::vec4&)>;
  // A tween of `dims` floats from the getter's value at start (`start` without a getter) to `end`.
  Tween makeValue(const TweenOwner& owner, int dims, Getter get, Setter set, glm::vec4 end, float duration,
                  glm::vec4 start = glm::vec4(0.0f));
  // A tween of progress 0 -> 1; `begin` captures the target's start values.
  Tween makeProgress(const TweenOwner& owner, float duration, std::function<void(bool relative)> begin,
                     std::function<void(float progress)> apply);
  Sequence makeSequence(const TweenOwner& owner);
  TweenState* find(uint32_t index, uint32_t generation);
  void applyFrom(uint32_t index, bool isRelative);
  void complete(uint32_t index);
  void killIndex(uint32_t index, bool complete);
  // Adds `child` at `at` (< 0: at the end); false when the child cannot join.
  bool sequenceAdd(uint32_t sequence, double at, uint32_t child, bool join);
  void sequenceAddCallback(uint32_t sequence, double at, std::function<void()> fn);
  void sequenceInterval(uint32_t sequence, double seconds, bool prepend);

 private:
  uint32_t allocate(const TweenOwner& owner, TweenState::Kind kind);
  void reclaim(uint32_t index);
  void compact();
  void startTween(uint32_t index);
  // Shows the tween at `time` (delay included), firing the callbacks passed on the way.
  // False when the tween died in one of them.
  bool goTo(uint32_t index, double time);
  bool show(uint32_t index, int loop, double x);
  void showValue(TweenState& t, int loop, float x);
  // -- sequences (tween_manager_sequence.cpp)
  bool showSequence(uint32_t index, int loop, double x);
  bool seekChildren(uint32_t index, double from, double to);
  bool showChildrenAt(uint32_t index, double position, bool forward);
  void rewindChildren(uint32_t index);
  double nextEvent(const TweenState& seq, double from, double to) const;
  double previousEvent(const TweenState& seq, double from, double to) const;
  bool fire(uint32_t index, std::function<void()> TweenState::*callback);

  TweenState& slot(uint32_t index) { return pool_[index]; }
  const TweenState& slot(uint32_t index) const { return pool_[index]; }

  Engine& engine_;
  Ease defaultEase_ = Ease::OutQuad;
  std::deque<TweenState> pool_;  // a deque: slots keep their address while the pool grows
  std::vector<uint32_t> free_;
  std::vector<uint32_t> running_;  // top-level tweens in start order; may hold dead ones until compact()
};

}  // namespace gr
