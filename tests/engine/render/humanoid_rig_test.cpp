// The humanoid rig: builds stand on the ground and grow broader; poses move the right limbs.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/humanoid_visual.h"
#include "engine/render/rig/body_shape.h"
#include "engine/render/rig/humanoid_parts.h"
#include "engine/scene/scene.h"

#include <nlohmann/json.hpp>

namespace gr {
namespace {

// Checks the humanoid from bare skeleton to scene component. The rig tests turn a body shape into
// a skeleton, let computeModel fill one model-space matrix per joint from a pose, and read joint
// positions from the translation column of those matrices. The visual tests go through a node
// instead: refreshPose must run after a change of build or pose source and before world matrices
// are read, and scene data fills the component's look while bad values are collected as errors.
glm::vec3 jointPosition(const JointMatrices& m, Joint j) { return glm::vec3(m[jointIndex(j)][3]); }

// Lowest and highest model-space points of a plain body in the rest pose.
Bounds restBounds(int build, const JointMatrices& joints) {
  // Each vertex belongs to a single joint and is stored in that joint's space, so one matrix per
  // vertex, with no weight blending, brings it into model space.
  Bounds b;
  for (const Vertex& v : buildBody(build, BodyLook{}, 0.5f).vertices)
    b.add(glm::vec3(joints[v.joint] * glm::vec4(v.position, 1.0f)));
  return b;
}

TEST(HumanoidRigTest, EveryBuildStandsOnTheGroundAndTheStrongOnesAreBroader) {
  // Starting from zero lets the first build pass; each later one is compared with its predecessor.
  // Shoulders must strictly widen, while height may stay equal.
  float previousShoulders = 0.0f, previousHeight = 0.0f;
  for (int build = 0; build < kBodyBuildCount; ++build) {
    JointMatrices joints;
    makeSkeleton(bodyShape(build)).computeModel(Pose(), joints);
    const Bounds body = restBounds(build, joints);
    EXPECT_NEAR(body.min.y, 0.0f, 0.012f) << "soles of build " << build << " on the ground";
    EXPECT_GT(body.max.y, 1.6f);
    EXPECT_LT(body.max.y, 2.0f);
    const float shoulders =
        glm::distance(jointPosition(joints, Joint::UpperArmL), jointPosition(joints, Joint::UpperArmR));
    EXPECT_GT(shoulders, previousShoulders) << "build " << build;
    EXPECT_GE(body.max.y, previousHeight) << "build " << build;
    previousShoulders = shoulders;
    previousHeight = body.max.y;
    // Left is +X, the face looks along +Z.
    EXPECT_GT(jointPosition(joints, Joint::HandL).x, 0.0f);
    EXPECT_LT(jointPosition(joints, Joint::HandR).x, 0.0f);
  }
}

TEST(HumanoidRigTest, EveryParentComesFirst) {
  EXPECT_FALSE(jointParent(Joint::Hips).has_value());
  // Starts at 1 because only the root, Hips, may lack a parent. With each parent at a lower index,
  // a single forward pass over the joints finds the parent's matrix already computed.
  for (size_t i = 1; i < kJointCount; ++i) {
    const auto parent = jointParent(static_cast<Joint>(i));
    ASSERT_TRUE(parent.has_value()) << jointName(static_cast<Joint>(i));
    EXPECT_LT(jointIndex(*parent), i);
  }
  EXPECT_EQ(jointParent(Joint::HandL), Joint::LowerArmL);
  EXPECT_EQ(jointParent(Joint::FootR), Joint::LowerLegR);
}

TEST(HumanoidRigTest, PoseRotatesTheChainBelowTheJoint) {
  const Skeleton sk = makeSkeleton(bodyShape(2));
  JointMatrices rest, raised;
  sk.computeModel(Pose(), rest);
  Pose pose;
  // A positive turn about +Z carries a hanging left arm outwards through +X: straight down (0, -1)
  // turned by 170° becomes about (0.17, 0.98).
  pose[Joint::UpperArmL] = glm::angleAxis(glm::radians(170.0f), glm::vec3(0, 0, 1));  // arm up, out to the side
  // Hips are the root, so this offset lowers the whole body by 0.3, feet included; nothing bends
  // the legs to keep the soles on the ground.
  pose.hipsOffset = {0, -0.3f, 0};
  sk.computeModel(pose, raised);
  const glm::vec3 head = jointPosition(rest, Joint::Head);
  // The head sinks by 0.3 as well, so head.y - 0.3 is its height in the crouched pose and the hand
  // must end above that.
  EXPECT_GT(jointPosition(raised, Joint::HandL).y, head.y - 0.3f) << "the left hand goes up above the shoulder";
  EXPECT_NEAR(jointPosition(raised, Joint::HandR).y, jointPosition(rest, Joint::HandR).y - 0.3f, 1e-4f)
      << "the right arm only follows the crouch";
  EXPECT_NEAR(jointPosition(raised, Joint::FootL).y, jointPosition(rest, Joint::FootL).y - 0.3f, 1e-4f);
}

TEST(HumanoidVisualTest, AttachmentsFollowTheSkeletonAndTheNode) {
  Engine engine;
  Node& n = engine.scene().createNode("Hero");
  n.setLocalPosition({3, 0, -2});
  auto& h = n.addComponent<HumanoidVisual>();
  h.build = 5;
  // No frame is run here, so the pose has to be refreshed by hand before the world matrices are
  // read.
  h.refreshPose();
  const glm::vec3 hat = glm::vec3(h.attachmentWorld(Attach::Hat)[3]);
  const glm::vec3 head = glm::vec3(h.jointWorld(Joint::Head)[3]);
  EXPECT_GT(hat.y, head.y + 0.15f);
  EXPECT_NEAR(hat.x, 3.0f, 1e-3f);
  const glm::vec3 grip = glm::vec3(h.attachmentWorld(Attach::HoldR)[3]);
  EXPECT_LT(glm::distance(grip, glm::vec3(h.jointWorld(Joint::HandR)[3])), 0.1f);
  // A pose source (tools, tests) wins over the rest pose.
  h.poseSource = [](Pose& p) { p.hipsOffset = {0, 0.5f, 0}; };
  h.refreshPose();
  // The pose source changes nothing but the hips offset, so the hat must rise by exactly that 0.5.
  EXPECT_NEAR(glm::vec3(h.attachmentWorld(Attach::Hat)[3]).y, hat.y + 0.5f, 1e-4f);
}

TEST(HumanoidVisualTest, ReadsItsLookFromSceneData) {
  Engine engine;
  std::vector<std::string> errors;
  const nlohmann::json desc = nlohmann::json::parse(R"({"name": "Npc", "components": [{"type": "HumanoidVisual",
      "build": 4, "skin": "#C98E66", "hairStyle": 3, "gloves": true, "hatStyle": 2, "holdRight": "prop/dumbbell",
      "shirt": "not a colour"}]})");
  log::setStderr(false);
  Node* n = engine.scene().instantiate(desc, nullptr, "test", &errors);
  log::setStderr(true);
  auto* h = n->getComponent<HumanoidVisual>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->build, 4);
  // The hex channel is only divided by 255, with no colour-space conversion: 0xC9 = 201 gives
  // about 0.788.
  EXPECT_NEAR(h->skin.r, 0xC9 / 255.0f, 1e-4f);
  EXPECT_EQ(h->hairStyle, 3);
  EXPECT_TRUE(h->gloves);
  EXPECT_EQ(h->hatStyle, 2);
  EXPECT_EQ(h->holdRight, "prop/dumbbell");
  // The unreadable shirt colour costs one error and leaves the other fields applied. This has to
  // be an ASSERT because errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Npc"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("components[0].shirt: expected a colour"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace gr
