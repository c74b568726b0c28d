#include "engine/render/rig/skeleton.h"

#include <glm/gtc/matrix_transform.hpp>

namespace gr {

namespace {

// Parent of each joint, in the animator's joint order; -1 for the root.
constexpr std::array<int, kJointCount> kParents = {
    -1, 0,  1, 2, 3,  // hips, spine, chest, neck, head
    2,  2,            // shoulder.L, shoulder.R
    5,  6,            // upperArm.L, upperArm.R
    7,  8,            // lowerArm.L, lowerArm.R
    9,  10,           // hand.L, hand.R
    0,  0,            // upperLeg.L, upperLeg.R
    13, 14,           // lowerLeg.L, lowerLeg.R
    15, 16,           // foot.L, foot.R
};

}  // namespace

std::optional<Joint> jointParent(Joint j) {
  const size_t i = jointIndex(j);
  if (i >= kJointCount || kParents[i] < 0) return std::nullopt;
  return static_cast<Joint>(kParents[i]);
}

void Pose::apply(const std::vector<JointRotation>& sampled) {
  for (const JointRotation& r : sampled)
    if (jointIndex(r.joint) < kJointCount) rotations[jointIndex(r.joint)] = r.rotation;
}

void Skeleton::computeModel(const Pose& pose, JointMatrices& out) const {
  for (size_t i = 0; i < kJointCount; ++i) {
    glm::vec3 offset = restOffsets[i];
    if (i == 0) offset += pose.hipsOffset;
    const glm::mat4 local =
        glm::translate(glm::mat4(1.0f), offset) * glm::mat4_cast(restRotations[i] * pose.rotations[i]);
    const int parent = kParents[i];
    out[i] = parent < 0 ? local : out[static_cast<size_t>(parent)] * local;
  }
}

}  // namespace gr
