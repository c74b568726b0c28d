#pragma once
// AnimationClip: one named clip of a clip set: its length, loop flag, events and joint tracks.
// - Event times are normalized (0 = start, 1 = end of one loop), so a loop-end event stays at
//   the end when the clip's length is retuned.
// - Key times are seconds within the clip; tracks hold euler degrees per joint and a root
//   position track. Outside its keys a track holds its first / last key.
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/anim/animation_event_receiver.h"
#include "engine/anim/joint.h"
#include "engine/anim/key_ease.h"

namespace gr {

struct ClipEvent {
  float normalizedTime = 1.0f;
  AnimationEvent event;
};

struct VectorKey {
  float time = 0.0f;
  glm::vec3 value{0.0f};  // euler degrees (rotation tracks) or position (root track)
  KeyEase ease;           // Linear
};

class AnimationClip {
 public:
  std::string name;
  float length = 0.0f;  // seconds at speed 1, > 0
  bool loop = true;
  std::vector<ClipEvent> events;  // sorted by normalizedTime
  std::array<std::vector<VectorKey>, kJointCount> rotations;
  std::vector<VectorKey> root;

  bool hasTrack(Joint joint) const { return !rotations[static_cast<size_t>(joint)].empty(); }
  bool hasRoot() const { return !root.empty(); }
  // Euler degrees of `joint` at `seconds`; false when the clip has no track for it.
  bool sampleEuler(Joint joint, float seconds, glm::vec3& out) const;
  bool sampleRoot(float seconds, glm::vec3& out) const;
  // Clip time in seconds after `normalized` loops: wraps when looping, holds the end otherwise
  // (a state may loop a clip authored as one-shot, so the flag is passed in).
  float timeAt(double normalized, bool looping) const;

  static glm::vec3 sampleTrack(const std::vector<VectorKey>& keys, float seconds);
};

}  // namespace gr
