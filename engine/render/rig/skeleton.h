#pragma once
// Skeleton of the procedural humanoid: the animator's joint set (engine/anim/joint.h), rest
// offsets from each parent, and a pose of local rotations on top of the rest pose. The rest
// pose stands straight, arms down, facing +Z, its left side on +X.
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <vector>

#include "engine/anim/joint.h"

namespace gr {

inline constexpr size_t jointIndex(Joint j) { return static_cast<size_t>(j); }
// Hips has no parent (nullopt); every other joint's parent comes before it in enum order.
std::optional<Joint> jointParent(Joint j);

// Local rotations relative to the rest pose, plus a hips offset (bob, crouch, jump).
struct Pose {
  std::array<glm::quat, kJointCount> rotations;
  glm::vec3 hipsOffset{0.0f};
  Pose() { reset(); }
  void reset() {
    rotations.fill(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    hipsOffset = glm::vec3(0.0f);
  }
  // Sets the sampled joints (the animator's output); joints not listed keep their rotation.
  void apply(const std::vector<JointRotation>& sampled);
  glm::quat& operator[](Joint j) { return rotations[jointIndex(j)]; }
  const glm::quat& operator[](Joint j) const { return rotations[jointIndex(j)]; }
};

using JointMatrices = std::array<glm::mat4, kJointCount>;

class Skeleton {
 public:
  Skeleton() { restRotations.fill(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }
  // Offset of each joint from its parent in the rest pose (hips: from the model origin).
  std::array<glm::vec3, kJointCount> restOffsets{};
  // The build's stance (broad builds hold their arms away from the body); a pose rotates on top.
  std::array<glm::quat, kJointCount> restRotations;

  // Model-space joint matrices for `pose`; parents are resolved first by construction.
  void computeModel(const Pose& pose, JointMatrices& out) const;
};

}  // namespace gr
