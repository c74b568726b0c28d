/*
 * Poses a jointed character and answers where its joints and attachment points are. refreshPose()
 * settles the pose and computes model-space joints from it; the world queries then multiply those
 * with the node's current matrix. A moved node therefore shows at once, while a changed pose or
 * build reaches the joints only with the next refreshPose().
 */
#include "engine/render/humanoid_visual.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animator.h"
#include "engine/render/field_reader.h"
#include "engine/render/rig/body_shape.h"
#include "engine/scene/node.h"

namespace gr {

// Remembers a null result as well, so a node without an Animator is not searched every frame.
Animator* HumanoidVisual::findAnimator() {
  // Components are only ever added, so a count that did not change means the same answer.
  if (componentsSeen_ != node().components().size()) {
    componentsSeen_ = node().components().size();
    animator_ = node().getComponent<Animator>();
  }
  return animator_;
}

// poseSource wins over the Animator; with neither, `pose` stays as code left it and only the
// joints are recomputed.
void HumanoidVisual::refreshPose() {
  if (poseSource) {
    poseSource(pose);
  } else if (Animator* animator = findAnimator()) {
    glm::vec3 root{0.0f};
    animator->samplePose(sampled_, &root);
    pose.reset();
    pose.apply(sampled_);
    // Set after reset() and apply(), so neither can overwrite the sampled root.
    pose.hipsOffset = root;
  }
  makeSkeleton(bodyShape(build)).computeModel(pose, joints_);
  jointsBuild_ = build;
}

glm::mat4 HumanoidVisual::jointWorld(Joint j) const { return node().worldMatrix() * joints_[jointIndex(j)]; }

// Hand and Hold points share a joint and differ only in the offset from attachmentLocal().
Joint HumanoidVisual::attachmentJoint(Attach a) {
  switch (a) {
    case Attach::Hat: return Joint::Head;
    case Attach::HandL:
    case Attach::HoldL: return Joint::HandL;
    case Attach::HandR:
    case Attach::HoldR: return Joint::HandR;
    case Attach::FootL: return Joint::FootL;
    default: return Joint::FootR;
  }
}

// Offsets grow with the build's measurements: a head radius of 0.1 puts the hat 0.15 above the
// head joint. HandL and HandR sit on the joint itself.
glm::mat4 HumanoidVisual::attachmentLocal(Attach a, int build) {
  const BodyShape& s = bodyShape(build);
  switch (a) {
    case Attach::Hat: return glm::translate(glm::mat4(1.0f), {0, s.headRadius * 1.5f, 0});
    case Attach::HoldL:
    case Attach::HoldR: return glm::translate(glm::mat4(1.0f), {0, -s.handRadius * 1.1f, 0.01f});
    case Attach::FootL:
    case Attach::FootR: return glm::translate(glm::mat4(1.0f), {0, -s.ankle * s.heightScale, 0.05f});
    default: return glm::mat4(1.0f);
  }
}

glm::mat4 HumanoidVisual::attachmentWorld(Attach a) const {
  return jointWorld(attachmentJoint(a)) * attachmentLocal(a, build);
}

void HumanoidVisual::onAttach() {
  // -1 means no joints were computed yet; this makes the queries usable before the first frame is
  // drawn.
  if (jointsBuild_ < 0) refreshPose();
}

void HumanoidVisual::deserialize(const nlohmann::json& data) {
  FieldReader r(data);
  build = r.integer("build", build);
  skin = r.color3("skin", skin);
  hair = r.color3("hair", hair);
  hairStyle = r.integer("hairStyle", hairStyle);
  shirt = r.color3("shirt", shirt);
  pants = r.color3("pants", pants);
  shoes = r.color3("shoes", shoes);
  gloves = r.flag("gloves", gloves);
  glovesColor = r.color3("glovesColor", glovesColor);
  hatStyle = r.integer("hatStyle", hatStyle);
  hatColor = r.color3("hatColor", hatColor);
  holdLeft = r.text("holdLeft", holdLeft);
  holdRight = r.text("holdRight", holdRight);
  r.finish();
}

}  // namespace gr
