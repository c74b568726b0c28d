#pragma once
// TweenState: one slot of the TweenManager's pool. Internal to engine/tween: game code holds
// Tween handles, never these.
// - A value tween blends `start` -> `end` (up to 4 floats) and hands the result to `set`;
//   progress tweens (shakes, jumps, paths) blend 0 -> 1 and capture their start in `begin`.
// - A sequence keeps its children as slots of the same pool, listed in `entries` by start time.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <string>
#include <vector>

#include "engine/tween/ease.h"

namespace gr {

class Node;

enum class LoopType { Restart, Yoyo, Incremental };

inline constexpr uint32_t kNoTween = std::numeric_limits<uint32_t>::max();

struct SequenceEntry {
  double at = 0.0;            // start time within the sequence
  double span = 0.0;          // the child's whole length (delay + loops * duration); 0 for callbacks
  uint32_t child = kNoTween;  // kNoTween: a callback entry
  std::function<void()> callback;
  bool passed = false;  // callback fired in the current pass
};

struct TweenState {
  enum class Status : uint8_t { Free, Live, Dead };
  enum class Kind : uint8_t { Value, Sequence };

  uint32_t generation = 1;
  Status status = Status::Free;
  Kind kind = Kind::Value;
  uint32_t parent = kNoTween;  // the sequence that owns this tween

  // -- timing
  double duration = 0.0;  // one loop; a sequence: its whole timeline
  float delay = 0.0f;
  double time = 0.0;  // elapsed, delay included
  int loops = 1;      // -1: forever
  LoopType loopType = LoopType::Restart;
  int completedLoops = 0;
  Ease ease = Ease::OutQuad;
  float easeParam = kEaseDefault;
  float easePeriod = kEaseDefault;
  bool playing = true;
  bool started = false;
  bool completed = false;
  bool ignoreTimeScale = false;
  bool relative = false;
  bool fromSet = false;  // start given up front (from(), value counters): not read at start

  // -- what it belongs to (kill by target, dropped with its node)
  const void* target = nullptr;
  Node* node = nullptr;
  std::string id;

  // -- value
  int dims = 1;
  glm::vec4 start{0.0f};
  glm::vec4 end{0.0f};
  std::function<glm::vec4()> get;
  std::function<void(const glm::vec4&)> set;
  std::function<void(float progress)> apply;  // progress tweens, in place of `set`
  std::function<void(bool relative)> begin;

  // -- callbacks
  std::function<void()> onStart;
  std::function<void()> onUpdate;
  std::function<void()> onStepComplete;
  std::function<void()> onComplete;

  // -- sequence
  std::vector<SequenceEntry> entries;
  double lastInsert = 0.0;  // where join() places the next child
  double position = 0.0;    // the timeline position last shown by the children
  int shownLoop = 0;        // the loop the children show

  bool live() const { return status == Status::Live; }
};

}  // namespace gr
