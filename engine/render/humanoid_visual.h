#pragma once
// HumanoidVisual: the procedural character (capsules and spheres on a skeleton) of one of six
// body builds, 0 thin .. 5 very muscular. Colours recolour the shared part meshes; hats, gloves
// and held props hang on attachment points of the skeleton.
// Scene entry: {"type": "HumanoidVisual", "build": 2, "skin": [..], "hair": [..],
//   "hairStyle": 0, "shirt": [..], "pants": [..], "shoes": [..], "gloves": false,
//   "glovesColor": [..], "hatStyle": 0, "hatColor": [..], "holdLeft": "", "holdRight": "prop/dumbbell"}.
// - The pose comes from an Animator on the same node when there is one (sampled each frame
//   before drawing); otherwise `pose` is drawn as set by code.
// - Everything here is GL-free: game code asks joint and attachment positions headless.
#include <functional>
#include <string>

#include "engine/render/rig/skeleton.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace gr {

class Animator;

enum class Attach : uint8_t { Hat, HandL, HandR, FootL, FootR, HoldL, HoldR };

class HumanoidVisual : public Component {
 public:
  int build = 2;
  glm::vec3 skin{1.0f, 0.80f, 0.66f};
  glm::vec3 hair{0.30f, 0.20f, 0.14f};
  int hairStyle = 0;  // 0 short, 1 spiky, 2 ponytail, 3 bald
  glm::vec3 shirt{0.22f, 0.55f, 0.97f};
  glm::vec3 pants{0.24f, 0.27f, 0.36f};
  glm::vec3 shoes{0.94f, 0.29f, 0.29f};
  bool gloves = false;
  glm::vec3 glovesColor{0.94f, 0.22f, 0.22f};
  int hatStyle = 0;  // 0 none, 1 cap, 2 beanie, 3 top hat, 4 crown, 5 sweatband, 6 cowboy
  glm::vec3 hatColor{1.0f, 0.80f, 0.22f};
  std::string holdLeft;  // mesh id carried in the left hand ("prop/dumbbell"), empty: none
  std::string holdRight;

  Pose pose;
  // Optional pose source, used instead of the node's Animator when set (tools, tests).
  std::function<void(Pose&)> poseSource;

  // Samples the pose source and recomputes the joints; the renderer calls it once per frame.
  void refreshPose();
  // Model-space joints of the current pose (valid after refreshPose()).
  const JointMatrices& joints() const { return joints_; }
  glm::mat4 jointWorld(Joint j) const;
  glm::mat4 attachmentWorld(Attach a) const;
  // The attachment point in the joint's space (hat on the crown, a grip in the palm).
  static glm::mat4 attachmentLocal(Attach a, int build);
  static Joint attachmentJoint(Attach a);

  void onAttach() override;
  void deserialize(const nlohmann::json& data) override;

  // Internal: renderer caches for held-mesh handles, valid for the library that made them.
  int32_t resolvedHoldLeft = -1, resolvedHoldRight = -1;
  std::string resolvedHoldLeftId, resolvedHoldRightId;
  const void* resolvedBy = nullptr;

 private:
  Animator* findAnimator();

  JointMatrices joints_{};
  int jointsBuild_ = -1;
  Animator* animator_ = nullptr;
  size_t componentsSeen_ = 0;  // the node's component count when animator_ was looked up
  std::vector<JointRotation> sampled_;
};

}  // namespace gr
