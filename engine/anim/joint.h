#pragma once
// The joints of the humanoid rig that clip tracks animate, and one sampled joint rotation.
// - Names in data: hips, spine, chest, neck, head, shoulder.L/R, upperArm.L/R, lowerArm.L/R,
//   hand.L/R, upperLeg.L/R, lowerLeg.L/R, foot.L/R (the root position track is separate).
#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string_view>

namespace gr {

enum class Joint : uint8_t {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  ShoulderL,
  ShoulderR,
  UpperArmL,
  UpperArmR,
  LowerArmL,
  LowerArmR,
  HandL,
  HandR,
  UpperLegL,
  UpperLegR,
  LowerLegL,
  LowerLegR,
  FootL,
  FootR,
  Count
};
constexpr size_t kJointCount = static_cast<size_t>(Joint::Count);

std::string_view jointName(Joint joint);
std::optional<Joint> jointFromName(std::string_view name);

// Local rotation of a joint relative to its bind pose (identity = rest).
struct JointRotation {
  Joint joint = Joint::Hips;
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace gr
