// Animator: the pose the renderer draws, crossfaded during a transition.
#include <array>
#include <optional>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"

namespace gr {

namespace {

// An empty entry means the clip does not animate that joint, which differs from animating it to
// the rest rotation.
struct ClipPose {
  std::array<std::optional<glm::quat>, kJointCount> joints;
  std::optional<glm::vec3> root;
};

void sampleClip(const AnimationClip* clip, float seconds, ClipPose& out) {
  if (!clip) return;
  glm::vec3 v;
  // Tracks hold Euler angles in degrees, hence the conversion to radians before the quaternion is
  // built.
  for (size_t j = 0; j < kJointCount; ++j)
    if (clip->sampleEuler(static_cast<Joint>(j), seconds, v)) out.joints[j] = glm::quat(glm::radians(v));
  if (clip->sampleRoot(seconds, v)) out.root = v;
}

}  // namespace

void Animator::samplePose(std::vector<JointRotation>& out, glm::vec3* rootPosition) const {
  out.clear();
  ClipPose current;
  sampleClip(current_.clip, clipTime(), current);
  // With no previous clip there is nothing to fade from, so the current pose shows at full weight
  // at once.
  const bool blending = isInTransition() && previous_.clip;
  ClipPose previous;
  if (blending) sampleClip(previous_.clip, previous_.clip->timeAt(previous_.normalized, loops(previous_)), previous);
  const float w = blending ? transitionWeight() : 1.0f;
  const glm::quat rest(1.0f, 0.0f, 0.0f, 0.0f);
  for (size_t j = 0; j < kJointCount; ++j) {
    // Joints that neither clip animates are left out, so `out` can hold fewer than kJointCount
    // entries.
    if (!current.joints[j] && !previous.joints[j]) continue;
    const glm::quat to = current.joints[j].value_or(rest);
    // At weight 0.25 the joint has turned a quarter of the way from the old rotation to the new.
    const glm::quat q = blending ? glm::slerp(previous.joints[j].value_or(rest), to, w) : to;
    out.push_back({static_cast<Joint>(j), q});
  }
  if (rootPosition) {
    const glm::vec3 to = current.root.value_or(glm::vec3(0.0f));
    *rootPosition = blending ? glm::mix(previous.root.value_or(glm::vec3(0.0f)), to, w) : to;
  }
}

}  // namespace gr
