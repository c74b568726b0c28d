// Physics components read from scene files, and the shapes behind them.
#include <nlohmann/json.hpp>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "physics_fixture.h"

namespace gr::test {
namespace {

// Builds nodes from JSON text through the scene's own loader, then checks the component values,
// the reported errors and how the shapes behave under rays and falling bodies. load() returns the
// new node and adds field problems to the caller's list, so a test looks at that list before it
// relies on the node; text that is not valid JSON throws in the parser instead. The last test
// skips the loader and covers node scale.
class PhysicsSceneFieldsTest : public PhysicsTest {
 protected:
  Node* load(const char* text, std::vector<std::string>& errors) {
    return engine.scene().instantiate(nlohmann::json::parse(text), nullptr, "test", &errors);
  }
};

TEST_F(PhysicsSceneFieldsTest, FieldsReachTheComponents) {
  std::vector<std::string> errors;
  Node* n = load(R"({"name": "Crate", "tag": "Box", "position": [0, 3, 0], "components": [
      {"type": "BoxCollider", "size": [2, 1, 2], "center": [0, 0.5, 0], "isTrigger": false, "layer": 4},
      {"type": "SphereCollider", "radius": 0.25, "isTrigger": true, "enabled": false},
      {"type": "CapsuleCollider", "radius": 0.2, "height": 1.5, "direction": "X"},
      {"type": "Rigidbody", "mass": 3, "useGravity": false, "drag": 0.5,
       "constraints": ["FreezeRotation", "FreezePositionY"], "velocity": [1, 0, 0]}]})",
                 errors);
  // Stops before n is used if a field was refused. It also shows that "Rigidbody" is accepted as a
  // type name beside the "RigidBody" of the next test.
  ASSERT_TRUE(errors.empty()) << errors.front();
  auto* box = n->getComponent<BoxCollider>();
  EXPECT_EQ(box->size(), glm::vec3(2, 1, 2));
  EXPECT_EQ(box->center(), glm::vec3(0, 0.5f, 0));
  EXPECT_EQ(box->layer(), 4);
  auto* sphere = n->getComponent<SphereCollider>();
  EXPECT_TRUE(sphere->isTrigger());
  EXPECT_FALSE(sphere->enabled());
  EXPECT_FALSE(sphere->inWorld());
  EXPECT_EQ(n->getComponent<CapsuleCollider>()->direction(), 0);
  auto* rb = n->getComponent<RigidBody>();
  EXPECT_EQ(rb->mass(), 3.0f);
  EXPECT_FALSE(rb->useGravity());
  EXPECT_EQ(rb->constraints(), RigidBodyConstraints::FreezeRotation | RigidBodyConstraints::FreezePositionY);
  steps(5);
  // Five steps of 0.02 s at speed 1 give 0.1. The expected value applies the drag factor 1 / 1.01
  // once, about 0.099, while drag on all five steps gives about 0.097; the tolerance covers both.
  EXPECT_NEAR(n->position().x, 0.1f * (1.0f / (1.0f + 0.5f * 0.02f)), 0.01f) << "initial velocity, with drag";
  EXPECT_EQ(n->position().y, 3.0f);
}

TEST_F(PhysicsSceneFieldsTest, BadFieldsAreReportedWithTheComponent) {
  std::vector<std::string> errors;
  load(R"({"name": "A", "components": [{"type": "RigidBody", "constraints": ["FreezeEverything"]}]})", errors);
  load(R"({"name": "B", "components": [{"type": "BoxCollider", "size": [1, 2]}]})", errors);
  load(R"({"name": "C", "components": [{"type": "MeshCollider", "vertices": [[0,0,0]], "triangles": [0, 0, 3]}]})",
       errors);
  // The three loads share one list, so the errors stand in load order, and the indexing below
  // needs exactly three.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("FreezeEverything"), std::string::npos);
  EXPECT_NE(errors[1].find("components[0].size: expected [x, y, z]"), std::string::npos);
  // The mesh has one vertex, so 0 is the only valid index and the 3 is refused.
  EXPECT_NE(errors[2].find("outside the vertex list"), std::string::npos);
}

TEST_F(PhysicsSceneFieldsTest, MeshColliderFromAListCollidesExactly) {
  std::vector<std::string> errors;
  // A 10 x 10 ramp-free floor quad at y = 1, wound to face up.
  Node* n = load(R"({"name": "Quad", "components": [{"type": "MeshCollider",
      "vertices": [[-5, 1, -5], [-5, 1, 5], [5, 1, 5], [5, 1, -5]], "triangles": [0, 1, 2, 0, 2, 3]}]})",
                 errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({1, 5, 1}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(&hit.node(), n);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
  Node& ball = engine.scene().createNode("Ball");
  ball.setLocalPosition({0, 3, 0});
  ball.addComponent<SphereCollider>().setRadius(0.5f);
  ball.addComponent<RigidBody>();
  steps(150);
  // Ball radius 0.5 on a surface at y = 1.
  EXPECT_NEAR(ball.position().y, 1.5f, 0.03f);
}

TEST_F(PhysicsSceneFieldsTest, ScaledNodesScaleTheirShapes) {
  Node& n = box("Big", {0, 0, 0}, {1, 1, 1});
  n.setLocalScale({4, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({-5, 0, 0}, {1, 0, 0}, 10, hit));
  EXPECT_NEAR(hit.point.x, -2.0f, 1e-3f);
  n.setLocalScale({2, 1, 1});  // a later rescale rebuilds the shape
  // No step runs after the rescale, so the query itself has to pick it up: half of 1 x 2 puts the
  // face at -1.
  ASSERT_TRUE(physics().raycast({-5, 0, 0}, {1, 0, 0}, 10, hit));
  EXPECT_NEAR(hit.point.x, -1.0f, 1e-3f);
}

}  // namespace
}  // namespace gr::test
