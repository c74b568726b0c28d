/*
 * Converts joints to and from their data names through one table indexed by the enum's value, so
 * the table must keep the enum's order.
 */
#include "engine/anim/joint.h"

#include <array>

namespace gr {
namespace {
constexpr std::array<std::string_view, kJointCount> kNames = {
    "hips",       "spine",      "chest",      "neck",       "head",   "shoulder.L", "shoulder.R",
    "upperArm.L", "upperArm.R", "lowerArm.L", "lowerArm.R", "hand.L", "hand.R",     "upperLeg.L",
    "upperLeg.R", "lowerLeg.L", "lowerLeg.R", "foot.L",     "foot.R"};
}  // namespace

std::string_view jointName(Joint joint) {
  const auto i = static_cast<size_t>(joint);
  // Joint::Count and larger values give "?", a name jointFromName does not accept.
  return i < kJointCount ? kNames[i] : std::string_view("?");
}

std::optional<Joint> jointFromName(std::string_view name) {
  for (size_t i = 0; i < kJointCount; ++i)
    if (kNames[i] == name) return static_cast<Joint>(i);
  return std::nullopt;
}

}  // namespace gr
