// Rigid bodies: gravity and resting, the four force modes, constraints, teleports and sleep.
#include <glm/gtc/quaternion.hpp>

#include "physics_fixture.h"

namespace gr::test {
namespace {

// Drives single bodies through the engine in 0.02 s steps and compares their velocity and pose
// with values worked out by hand. Most cases start from freeBox(), whose known mass and missing
// gravity leave the applied force, torque or drag as the only influence; the others drop or push
// bodies on the shared floor. Calls made between steps, such as a force, a velocity or a new node
// position, take effect in the step that follows, while velocity limits and waking are also
// checked before it. The parameterised suites run one body of code over the force modes and over
// several collider layouts.
class RigidBodyTest : public PhysicsTest {
 protected:
  // A 1 x 1 x 1 box of mass 2 in free space (no gravity, no drag).
  RigidBody& freeBox(RigidBodyConstraints constraints = RigidBodyConstraints::None) {
    Node& n = engine.scene().createNode("Box");
    n.setLocalPosition({0, 10, 0});
    n.addComponent<BoxCollider>();
    auto& rb = n.addComponent<RigidBody>();
    rb.setMass(2.0f);
    rb.setUseGravity(false);
    // Cleared so that the spin checked after a step is what the torque gave, with nothing damped
    // away.
    rb.setAngularDrag(0.0f);
    rb.setConstraints(constraints);
    return rb;
  }
};

TEST_F(RigidBodyTest, FallsAndRestsOnTheFloor) {
  floor();
  Node& ball = engine.scene().createNode("Ball");
  ball.setLocalPosition({0, 4, 0});
  ball.addComponent<SphereCollider>().setRadius(0.5f);
  auto& rb = ball.addComponent<RigidBody>();
  steps(10);
  EXPECT_LT(ball.position().y, 4.0f) << "pose is written back to the node";
  // Ten steps are 0.2 s of falling, enough for roughly -2 under ordinary gravity, so -1 leaves
  // room.
  EXPECT_LT(rb.velocity().y, -1.0f);
  steps(200);
  EXPECT_NEAR(ball.position().y, 0.5f, 0.03f);
  EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 0.05f);
}

// Shared by the linear and the torque suite. The numbers noted on the field hold for the linear
// one; the torque suite stores the angular change for 1 unit of torque in the same field.
struct ModeCase {
  ForceMode mode;
  float expectedDeltaV;  // for 10 units on a mass of 2 over one 0.02 s step
};

// Turns the mode into the test's name suffix. The enum value is used as an index, so the names
// must stay in the enum's order, and a new mode needs its own entry or the read runs past the
// array.
std::string modeName(const ::testing::TestParamInfo<ModeCase>& info) {
  static constexpr const char* kNames[] = {"Force", "Acceleration", "Impulse", "VelocityChange"};
  return kNames[static_cast<int>(info.param.mode)];
}

class ForceModeTest : public RigidBodyTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModeTest, LinearVelocityChangeAfterOneStep) {
  RigidBody& rb = freeBox();
  rb.addForce({10, 0, 0}, GetParam().mode);
  steps(1);
  EXPECT_NEAR(rb.velocity().x, GetParam().expectedDeltaV, 1e-4f);
  steps(1);
  // The velocity must stay the same over a second step: a force still held would double it in the
  // Force case from 0.1 to 0.2.
  EXPECT_NEAR(rb.velocity().x, GetParam().expectedDeltaV, 1e-4f) << "a force lasts one step only";
}

// Time counts for the first two modes and mass for Force and Impulse: 10 * 0.02 / 2 = 0.1, 10 *
// 0.02 = 0.2, 10 / 2 = 5, and 10 unchanged.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ModeCase{ForceMode::Force, 10 * 0.02f / 2},
                                           ModeCase{ForceMode::Acceleration, 10 * 0.02f},
                                           ModeCase{ForceMode::Impulse, 10.0f / 2},
                                           ModeCase{ForceMode::VelocityChange, 10.0f}),
                         modeName);

// Unit box of mass 2: inertia 2 * (1 + 1) / 12 = 1/3 about every axis.
class TorqueModeTest : public RigidBodyTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(TorqueModeTest, AngularVelocityChangeAfterOneStep) {
  RigidBody& rb = freeBox();
  // Keeps the speed cap out of these cases; the fastest expected spin is 3.
  rb.maxAngularVelocity = 100.0f;
  rb.addTorque({0, 1, 0}, GetParam().mode);
  steps(1);
  EXPECT_NEAR(rb.angularVelocity().y, GetParam().expectedDeltaV, 1e-3f);
}

// Dividing by an inertia of 1/3 is the factor 3: Force gives 0.06 and Impulse 3, while the other
// two modes ignore inertia and give 0.02 and 1.
INSTANTIATE_TEST_SUITE_P(Modes, TorqueModeTest,
                         ::testing::Values(ModeCase{ForceMode::Force, 1 * 0.02f * 3},
                                           ModeCase{ForceMode::Acceleration, 1 * 0.02f},
                                           ModeCase{ForceMode::Impulse, 1.0f * 3},
                                           ModeCase{ForceMode::VelocityChange, 1.0f}),
                         modeName);

TEST_F(RigidBodyTest, ForceAtAnOffPointAlsoTurns) {
  RigidBody& rb = freeBox();
  rb.addForceAtPosition({0, 0, 1}, rb.position() + glm::vec3(1, 0, 0), ForceMode::Impulse);
  steps(1);
  // The off-centre push still moves the centre in full, 1 / 2 = 0.5. The spin comes on top: an
  // angular impulse of -1 over an inertia of 1/3 is -3.
  EXPECT_NEAR(rb.velocity().z, 0.5f, 1e-4f);
  EXPECT_NEAR(rb.angularVelocity().y, -3.0f, 1e-3f);  // r x J = (1,0,0) x (0,0,1) = (0,-1,0)
}

TEST_F(RigidBodyTest, AngularSpeedIsCappedLikeTheCommonEngine) {
  RigidBody& rb = freeBox();
  rb.addTorque({0, 10, 0}, ForceMode::VelocityChange);
  steps(1);
  // No cap is set here, so the default of 7 cuts the requested 10.
  EXPECT_NEAR(rb.angularVelocity().y, 7.0f, 1e-3f);
}

TEST_F(RigidBodyTest, FrozenAxesDoNotMoveOrTurn) {
  RigidBody& rb = freeBox(RigidBodyConstraints::FreezePositionY | RigidBodyConstraints::FreezeRotation);
  // freeBox() switched gravity off; turning it on puts a steady load on the frozen Y axis as well
  // as the single upward kick.
  rb.setUseGravity(true);
  rb.addForce({3, 5, 0}, ForceMode::VelocityChange);
  rb.addTorque({1, 1, 1}, ForceMode::VelocityChange);
  rb.addForceAtPosition({0, 0, 10}, rb.position() + glm::vec3(1, 0, 0), ForceMode::Impulse);
  steps(25);
  EXPECT_NEAR(rb.node().position().y, 10.0f, 1e-5f);
  // X stays free: speed 3 for 25 * 0.02 = 0.5 s gives 1.5.
  EXPECT_NEAR(rb.node().position().x, 3.0f * 0.5f, 1e-3f);
  EXPECT_EQ(rb.angularVelocity(), glm::vec3(0.0f));
  // The dot product with the identity rotation is 1 only when the node has not turned.
  EXPECT_NEAR(glm::dot(rb.node().rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-6f);
}

TEST_F(RigidBodyTest, SettingVelocityRespectsConstraintsAndSurvivesRebuild) {
  RigidBody& rb = freeBox(RigidBodyConstraints::FreezePositionZ);
  rb.setVelocity({1, 2, 3});
  // No step has run, so the setter itself drops the frozen Z part.
  EXPECT_EQ(rb.velocity(), glm::vec3(1, 2, 0));
  rb.setMass(5.0f);  // rebuilds the body
  EXPECT_EQ(rb.velocity(), glm::vec3(1, 2, 0));
}

TEST_F(RigidBodyTest, DragSlowsByOneOverOnePlusDragTimesStep) {
  RigidBody& rb = freeBox();
  rb.setDrag(5.0f);
  rb.setVelocity({10, 0, 0});
  steps(1);
  // The speed is divided by 1 + 5 * 0.02 = 1.1, giving about 9.09. A division slows the body
  // without ever turning it round, however large the drag.
  EXPECT_NEAR(rb.velocity().x, 10.0f / (1.0f + 5.0f * 0.02f), 1e-3f);
}

TEST_F(RigidBodyTest, MovingTheNodeTeleportsADynamicBodyAndKeepsItsVelocity) {
  RigidBody& rb = freeBox();
  rb.setVelocity({1, 0, 0});
  steps(1);
  rb.node().setPosition({-20, 3, 0});
  steps(1);
  // The new node position is taken over first and the step then moves on from it: 1 * 0.02 past
  // -20.
  EXPECT_NEAR(rb.node().position().x, -20.0f + 0.02f, 1e-4f);
  EXPECT_NEAR(rb.position().y, 3.0f, 1e-4f);
}

TEST_F(RigidBodyTest, KinematicBodyGlidesToMovePositionAndPushesDynamicOnes) {
  floor();
  Node& pusher = box("Pusher", {-2, 0.5f, 0}, {1, 1, 1});
  auto& kin = pusher.addComponent<RigidBody>();
  kin.setKinematic(true);
  Node& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  crate.addComponent<RigidBody>();
  steps(5);
  for (int i = 1; i <= 50; ++i) {
    // One target per step, 0.04 further on, which is 0.04 / 0.02 = 2 units per second and reaches
    // x = 0 after 50 steps.
    kin.movePosition({-2.0f + 0.04f * static_cast<float>(i), 0.5f, 0});
    steps(1);
  }
  EXPECT_NEAR(pusher.position().x, 0.0f, 1e-4f);
  // The pusher ends with its front face at 0.5, so a crate with half width 0.5 must be near x = 1
  // or beyond.
  EXPECT_GT(crate.position().x, 0.9f) << "pushed out of the way";
  EXPECT_NEAR(kin.velocity().x, 2.0f, 0.05f) << "kinematic velocity follows the motion";
}

TEST_F(RigidBodyTest, RestingBodyFallsAsleepAndAForceWakesIt) {
  floor();
  Node& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  auto& rb = crate.addComponent<RigidBody>();
  steps(200);
  EXPECT_TRUE(rb.isSleeping());
  rb.addForce({0, 5, 0}, ForceMode::VelocityChange);
  // Checked before the next step: adding the force has to wake the body at once.
  EXPECT_FALSE(rb.isSleeping());
  steps(5);
  EXPECT_GT(crate.position().y, 0.6f);
}

TEST_F(RigidBodyTest, DeactivatedBodyStopsAndResumesWhereItWas) {
  RigidBody& rb = freeBox();
  rb.setVelocity({1, 0, 0});
  steps(5);
  rb.node().setActive(false);
  const float x = rb.node().position().x;
  steps(10);
  // Exact equality, because an inactive body must not be moved at all.
  EXPECT_EQ(rb.node().position().x, x);
  rb.node().setActive(true);
  steps(1);
  EXPECT_NEAR(rb.node().position().x, x + 0.02f, 1e-4f) << "velocity kept across deactivation";
}

TEST_F(RigidBodyTest, ColliderAddedLaterJoinsTheBody) {
  floor();
  Node& n = engine.scene().createNode("Late");
  n.setLocalPosition({0, 2, 0});
  auto& rb = n.addComponent<RigidBody>();
  steps(10);
  EXPECT_LT(n.position().y, 2.0f) << "a body without colliders still falls";
  n.addComponent<SphereCollider>().setRadius(0.25f);
  steps(150);
  // The late collider has to give the running body its shape: it now stops on the floor at its
  // radius instead of falling through.
  EXPECT_NEAR(n.position().y, 0.25f, 0.03f);
  EXPECT_FALSE(rb.isKinematic());
}

// A body's colliders become its shape in different ways (one centred collider is used as it is,
// anything else goes through a compound): each must land where its colliders say, report the
// floor, and be found by a ray as the collider that was hit.
struct ShapeCase {
  const char* name;
  glm::vec3 center;  // of the first box
  bool secondBox;    // another 1 x 1 x 1 box stacked on top of the first
  float restY;       // the node's height at rest
};

class BodyShapeTest : public RigidBodyTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(BodyShapeTest, FallsRestsReportsTheFloorAndIsHitByRays) {
  const ShapeCase& c = GetParam();
  floor();
  Node& n = engine.scene().createNode("Body");
  n.setTag("Body");
  n.setLocalPosition({0, 3, 0});
  // Follows the collider that a ray from above should meet first: the only box, or the second one
  // when there are two.
  Collider* top = &n.addComponent<BoxCollider>();
  top->setCenter(c.center);
  if (c.secondBox) {
    top = &n.addComponent<BoxCollider>();
    top->setCenter(c.center + glm::vec3(0, 1, 0));
  }
  n.addComponent<RigidBody>();
  auto& log = n.addComponent<PhysicsLog>();
  steps(200);
  EXPECT_NEAR(n.position().y, c.restY, 0.03f);
  // One landing gives one report, even when the body is made of two boxes.
  ASSERT_EQ(log.take(), Lines{"hit:Floor"});
  EXPECT_GT(log.collisions.front().normal().y, 0.9f) << "the normal points from the floor into the body";
  RaycastHit hit;
  // The ray is long enough to reach the floor, so a body missing from the world would show up as a
  // wrong node.
  ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit));
  EXPECT_EQ(&hit.node(), &n);
  EXPECT_EQ(hit.collider, top);
}

// The lowest face is at restY + center.y - 0.5 and must come to 0: a centre at 0 rests at 0.5, and
// a centre at 0.5 rests at 0. The second box sits above and changes nothing.
INSTANTIATE_TEST_SUITE_P(Shapes, BodyShapeTest,
                         ::testing::Values(ShapeCase{"Centred", {0, 0, 0}, false, 0.5f},
                                           ShapeCase{"OffCentre", {0, 0.5f, 0}, false, 0.0f},
                                           ShapeCase{"TwoBoxes", {0, 0, 0}, true, 0.5f}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gr::test
