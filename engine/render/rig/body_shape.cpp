#include "engine/render/rig/body_shape.h"

#include <algorithm>

namespace gr {

namespace {

// arm, forearm, thigh, calf, chest w, chest d, waist, shoulder, neck, muscle, height
const BodyShape kBuilds[kBodyBuildCount] = {
    {0.038f, 0.034f, 0.058f, 0.044f, 0.30f, 0.17f, 0.25f, 0.165f, 0.045f, 0.00f, 0.97f},
    {0.046f, 0.040f, 0.066f, 0.049f, 0.34f, 0.19f, 0.27f, 0.185f, 0.050f, 0.15f, 0.98f},
    {0.054f, 0.046f, 0.074f, 0.055f, 0.39f, 0.21f, 0.29f, 0.205f, 0.056f, 0.35f, 1.00f},
    {0.064f, 0.053f, 0.083f, 0.061f, 0.45f, 0.23f, 0.30f, 0.230f, 0.064f, 0.55f, 1.02f},
    {0.076f, 0.061f, 0.093f, 0.068f, 0.52f, 0.26f, 0.31f, 0.260f, 0.074f, 0.80f, 1.04f},
    {0.090f, 0.070f, 0.104f, 0.076f, 0.60f, 0.29f, 0.33f, 0.295f, 0.086f, 1.00f, 1.06f},
};

}  // namespace

const BodyShape& bodyShape(int build) { return kBuilds[std::clamp(build, 0, kBodyBuildCount - 1)]; }

Skeleton makeSkeleton(const BodyShape& s) {
  Skeleton sk;
  const float h = s.heightScale;
  auto set = [&](Joint j, glm::vec3 v) { sk.restOffsets[jointIndex(j)] = v; };
  set(Joint::Hips, {0, (s.upperLeg + s.lowerLeg + s.ankle) * h, 0});
  set(Joint::Spine, {0, s.spine * h, 0});
  set(Joint::Chest, {0, s.chest * h, 0});
  set(Joint::Neck, {0, s.chestTop * h, 0});
  set(Joint::Head, {0, s.neck * h, 0});
  for (float side : {1.0f, -1.0f}) {
    const bool left = side > 0;
    set(left ? Joint::ShoulderL : Joint::ShoulderR, {side * s.shoulderHalf * 0.35f, s.chestTop * h * 0.72f, 0});
    set(left ? Joint::UpperArmL : Joint::UpperArmR, {side * s.shoulderHalf * 0.65f, 0, 0});
    set(left ? Joint::LowerArmL : Joint::LowerArmR, {0, -s.upperArm * h, 0});
    set(left ? Joint::HandL : Joint::HandR, {0, -s.lowerArm * h, 0});
    set(left ? Joint::UpperLegL : Joint::UpperLegR, {side * (s.hipHalf + s.waistWidth * 0.15f), -0.04f, 0});
    set(left ? Joint::LowerLegL : Joint::LowerLegR, {0, -s.upperLeg * h, 0});
    set(left ? Joint::FootL : Joint::FootR, {0, -s.lowerLeg * h, 0});
  }
  // The legs start 0.04 below the hips joint; the feet still reach the ground.
  sk.restOffsets[jointIndex(Joint::Hips)].y += 0.04f;
  // Broad chests and big arms push the arms out (about Z: a positive angle swings the +X arm out).
  const float armOut = glm::radians(5.0f + 14.0f * s.muscle);
  sk.restRotations[jointIndex(Joint::UpperArmL)] = glm::angleAxis(armOut, glm::vec3(0, 0, 1));
  sk.restRotations[jointIndex(Joint::UpperArmR)] = glm::angleAxis(-armOut, glm::vec3(0, 0, 1));
  return sk;
}

}  // namespace gr
