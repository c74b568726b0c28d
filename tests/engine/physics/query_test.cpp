// Raycasts, sphere casts and overlaps, with their filters.
#include "physics_fixture.h"

namespace gr::test {
namespace {

// Sends rays, swept spheres and overlap volumes into a small fixed scene and checks which
// colliders come back under which filter. Seen from (0, 1, 0) along +z, the trigger Zone spans z 1
// to 3, Near 4 to 6 and Far 9 to 11, and the expected distances follow from those faces. The
// queries run without a step after SetUp, so they must bring the world up to date themselves.
// Triggers are skipped unless the filter asks for them.
class PhysicsQueryTest : public PhysicsTest {
 protected:
  void SetUp() override {
    floor();
    near = &box("Near", {0, 1, 5}, {2, 2, 2});
    far = &box("Far", {0, 1, 10}, {2, 2, 2});
    box("Zone", {0, 1, 2}, {2, 2, 2}, true);
  }
  Node* near = nullptr;
  Node* far = nullptr;
};

TEST_F(PhysicsQueryTest, RaycastReturnsTheNearestSolidHit) {
  RaycastHit hit;
  // The direction has length 2 on purpose: a distance of 4 is in world units, not in multiples of
  // the vector passed in.
  ASSERT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 2}, 100, hit));
  EXPECT_EQ(&hit.node(), near);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit.collider, near->getComponent<BoxCollider>());
}

TEST_F(PhysicsQueryTest, RaycastFilters) {
  RaycastHit hit;
  // A length of 3.5 ends before Near's face at 4, so only Zone lies within reach.
  EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 1}, 3.5f, hit)) << "too short; the trigger is skipped";
  QueryFilter triggers;
  triggers.hitTriggers = true;
  ASSERT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 1}, 3.5f, hit, triggers));
  EXPECT_EQ(hit.node().tag(), "Zone");
  QueryFilter tagged;
  tagged.tag = "Far";
  // A filtered-out collider does not block the ray: it passes through Near and goes on to Far.
  ASSERT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 1}, 100, hit, tagged));
  EXPECT_EQ(&hit.node(), far);
  QueryFilter ignore;
  ignore.ignore = near;
  ASSERT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 1}, 100, hit, ignore));
  EXPECT_EQ(&hit.node(), far);
  near->getComponent<BoxCollider>()->setLayer(3);
  QueryFilter layers;
  // Clears bit 3 and leaves the other bits set, so only layer 3, where Near was just put, is left
  // out.
  layers.layerMask = ~(1u << 3);
  ASSERT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 1}, 100, hit, layers));
  EXPECT_EQ(&hit.node(), far);
  EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 0}, 100, hit)) << "no direction";
}

TEST_F(PhysicsQueryTest, RaycastAllIsSortedByDistance) {
  QueryFilter all;
  all.hitTriggers = true;
  const auto hits = physics().raycastAll({0, 1, 0}, {0, 0, 1}, 100, all);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].node().tag(), "Zone");
  EXPECT_EQ(hits[1].node().tag(), "Near");
  EXPECT_EQ(hits[2].node().tag(), "Far");
}

TEST_F(PhysicsQueryTest, SeesMovesAndDeactivationAtOnce) {
  near->setPosition({10, 1, 5});
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(&hit.node(), far);
  far->setActive(false);
  // Near has moved aside and Far is inactive, which leaves only the trigger on this line, and the
  // default filter skips it.
  EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 1}, 100, hit));
  ASSERT_TRUE(physics().raycast({10, 1, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(&hit.node(), near);
}

TEST_F(PhysicsQueryTest, RaycastHitsDynamicBodiesThroughTheirColliders) {
  Node& ball = engine.scene().createNode("Ball");
  ball.setTag("Ball");
  ball.setLocalPosition({0, 1, 3});
  ball.addComponent<SphereCollider>().setRadius(0.5f);
  auto& rb = ball.addComponent<RigidBody>();
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.node().tag(), "Ball");
  EXPECT_EQ(hit.rigidBody, &rb);
  // The centre is at z = 3 and the radius 0.5, so the surface starts at 2.5, in front of Near.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(PhysicsQueryTest, SphereCastTouchesWhatARayMisses) {
  RaycastHit hit;
  EXPECT_FALSE(physics().raycast({1.3f, 1, 0}, {0, 0, 1}, 100, hit));
  ASSERT_TRUE(physics().sphereCast({1.3f, 1, 0}, 0.5f, {0, 0, 1}, 100, hit));
  EXPECT_EQ(&hit.node(), near);
  // The sphere meets Near's edge at x = 1, z = 4 from 0.3 to the side, so its centre stops at 4 -
  // sqrt(0.25 - 0.09) = 3.6.
  EXPECT_GT(hit.distance, 3.5f);
  EXPECT_LT(hit.distance, 4.0f);
}

TEST_F(PhysicsQueryTest, OverlapsListEachColliderOnce) {
  auto found = physics().overlapSphere({0, 1, 5}, 0.5f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(&found[0]->node(), near);
  QueryFilter all;
  all.hitTriggers = true;
  // Centred in the gap between Zone's end at 3 and Near's start at 4, so the box has to reach both
  // ways along z to find the two.
  found = physics().overlapBox({0, 1, 3.5f}, {0.2f, 0.2f, 2.0f}, {1, 0, 0, 0}, all);
  EXPECT_EQ(found.size(), 2u);  // zone and near; not the floor below
  EXPECT_TRUE(physics().overlapSphere({0, 5, 0}, 0.5f).empty());
}

TEST_F(PhysicsQueryTest, ClosestPointOnShapes) {
  auto* b = near->getComponent<BoxCollider>();
  EXPECT_NEAR(glm::distance(b->closestPoint({0, 1, 0}), glm::vec3(0, 1, 4)), 0.0f, 1e-4f);
  EXPECT_EQ(b->closestPoint({0.5f, 1, 5}), glm::vec3(0.5f, 1, 5)) << "inside: the point itself";
  Node& s = engine.scene().createNode("S");
  s.setLocalPosition({0, 0, 0});
  s.setLocalScale(glm::vec3(2.0f));
  auto& sphere = s.addComponent<SphereCollider>();
  // No radius is set, so a surface at x = 1 under a scale of 2 rests on a default radius of 0.5.
  EXPECT_NEAR(glm::distance(sphere.closestPoint({3, 0, 0}), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace gr::test
