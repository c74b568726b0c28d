/*
 * Turns a position in a clip into joint angles or a root position: timeAt() maps loops played to
 * seconds, and sampleTrack() interpolates between the keys around a given second.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace gr {

glm::vec3 AnimationClip::sampleTrack(const std::vector<VectorKey>& keys, float seconds) {
  if (keys.empty()) return glm::vec3(0.0f);
  if (seconds <= keys.front().time) return keys.front().value;
  if (seconds >= keys.back().time) return keys.back().value;
  // First key after `seconds`; keys are sorted on load.
  auto next =
      std::upper_bound(keys.begin(), keys.end(), seconds, [](float t, const VectorKey& k) { return t < k.time; });
  // The returns above leave `seconds` inside the key range, so `next` has a key before it. With
  // keys at 0 and 2 s, 0.5 s gives u = 0.25, which the later key's ease then shapes.
  const VectorKey& b = *next;
  const VectorKey& a = *(next - 1);
  const float span = b.time - a.time;
  const float u = span > 0.0f ? (seconds - a.time) / span : 1.0f;
  return glm::mix(a.value, b.value, applyKeyEase(b.ease, u));
}

bool AnimationClip::sampleEuler(Joint joint, float seconds, glm::vec3& out) const {
  const auto& keys = rotations[static_cast<size_t>(joint)];
  if (keys.empty()) return false;
  out = sampleTrack(keys, seconds);
  return true;
}

bool AnimationClip::sampleRoot(float seconds, glm::vec3& out) const {
  if (root.empty()) return false;
  out = sampleTrack(root, seconds);
  return true;
}

float AnimationClip::timeAt(double normalized, bool looping) const {
  if (length <= 0.0f) return 0.0f;
  // With length 2, 2.25 loops give 0.5 s when looping and 2 s when not.
  const double phase = looping ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0, 1.0);
  return static_cast<float>(phase * length);
}

}  // namespace gr
