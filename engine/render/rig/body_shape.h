#pragma once
// Body builds of the humanoid, 0 (thin) to 5 (very muscular): the level's body model.
// Lengths are in metres; the skeleton and every body part are derived from one row.
#include "engine/render/rig/skeleton.h"

namespace gr {

inline constexpr int kBodyBuildCount = 6;

struct BodyShape {
  float armRadius;  // upper arm
  float forearmRadius;
  float legRadius;  // thigh
  float calfRadius;
  float chestWidth;
  float chestDepth;
  float waistWidth;
  float shoulderHalf;  // chest centre to the arm socket, along X
  float neckRadius;
  float muscle;  // 0..1: pecs, deltoids, biceps
  float heightScale;
  // Shared proportions (a big, friendly head).
  float upperLeg = 0.40f, lowerLeg = 0.38f, ankle = 0.08f, hipHalf = 0.09f;
  float spine = 0.12f, chest = 0.17f, chestTop = 0.22f, neck = 0.07f, headRadius = 0.15f;
  float upperArm = 0.27f, lowerArm = 0.24f, handRadius = 0.045f;
};

// The row for `build`, clamped to 0..5.
const BodyShape& bodyShape(int build);
Skeleton makeSkeleton(const BodyShape& shape);

}  // namespace gr
