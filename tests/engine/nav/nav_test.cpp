// Navigation: baking from scene colliders, paths around obstacles, unreachable goals, agents.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"

namespace gr {
namespace {

// Fixture with a walkable floor that carries the `NavMeshSurface` and a wall across its middle.
// Tests that add more geometry call `surface->rebuild()` before asking for paths. The nodes and
// the surface belong to the engine's scene; the fixture only points at them.
class NavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Centred at y = -0.5 and 1 high, so the top lies at y = 0; x and z run from -10 to 10.
    Node& floor = box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    surface = &floor.addComponent<NavMeshSurface>();
    box("Wall", {0, 1, 0}, {8, 2, 1});  // x -4..4, z -0.5..0.5
  }
  Node& box(const std::string& name, glm::vec3 pos, glm::vec3 size) {
    Node& n = engine.scene().createNode(name);
    n.setLocalPosition(pos);
    n.addComponent<BoxCollider>().setSize(size);
    return n;
  }
  NavMesh& mesh() { return *surface->navMesh(); }
  // True when every point along the path keeps `clearance` from the box (x, z half sizes;
  // a clearance of 0 tests for being outside it).
  static bool avoids(const std::vector<glm::vec3>& path, glm::vec2 center, glm::vec2 half, float clearance) {
    // Works on segments, so a path with fewer than two points passes unchecked; to test a single
    // point, pass it twice.
    for (size_t i = 1; i < path.size(); ++i)
      for (int k = 0; k <= 100; ++k) {
        const glm::vec3 p = glm::mix(path[i - 1], path[i], static_cast<float>(k) / 100.0f);
        // Distance from the point to the rectangle seen from above; height is ignored. With half
        // sizes (4, 0.5) around the origin, the point (4.3, 0.9) gives (0.3, 0.4) and so 0.5. A
        // point inside gives 0.
        const glm::vec2 out = glm::max(glm::abs(glm::vec2(p.x, p.z) - center) - half, glm::vec2(0.0f));
        if (glm::length(out) < clearance) return false;
      }
    return true;
  }
  NavAgent& agent(glm::vec3 at) {
    Node& n = engine.scene().createNode("Agent");
    n.setLocalPosition(at);
    auto& a = n.addComponent<NavAgent>();
    // One frame must run before the caller sets a destination, so that the agent has started.
    engine.frame(1.0f / 60.0f);  // start()
    return a;
  }
  void run(float seconds) {
    // The cast drops a part frame; 0.5 s is 30 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) engine.frame(1.0f / 60.0f);
  }
  Engine engine;
  NavMeshSurface* surface = nullptr;
};

TEST_F(NavTest, PathGoesAroundTheObstacleAtAgentRadius) {
  std::vector<glm::vec3> corners;
  ASSERT_EQ(mesh().calculatePath({0, 0, -5}, {0, 0, 5}, corners), PathStatus::Complete);
  ASSERT_GE(corners.size(), 3u);
  EXPECT_NEAR(corners.front().z, -5.0f, 0.05f);
  EXPECT_NEAR(corners.back().z, 5.0f, 0.05f);
  EXPECT_NEAR(corners.back().y, 0.0f, 0.1f) << "corners lie on the floor's top";
  EXPECT_TRUE(avoids(corners, {0, 0}, {4, 0.5f}, 0.3f));
  const float length = NavMesh::pathLength(corners);
  // The straight line would be 10 long but crosses the wall, whose ends are at x = -4 and 4. Going
  // round at 4.4 to 4.6 from the middle gives about 13.3 to 13.6, and the slack widens that to
  // 13.2 and 14.1.
  EXPECT_GT(length, 2.0f * std::hypot(4.4f, 5.0f) - 0.1f);  // at least around a corner
  EXPECT_LT(length, 2.0f * std::hypot(4.6f, 5.0f) + 0.5f);
}

TEST_F(NavTest, StraightPathHasTwoCorners) {
  std::vector<glm::vec3> corners;
  ASSERT_EQ(mesh().calculatePath({-6, 0, -5}, {6, 0, -5}, corners), PathStatus::Complete);
  // The line at z = -5 stays clear of the wall, so only the start and the end remain.
  EXPECT_EQ(corners.size(), 2u);
  EXPECT_NEAR(NavMesh::pathLength(corners), 12.0f, 0.05f);
}

TEST_F(NavTest, UnreachableGoalIsPartialAndOffMeshGoalInvalid) {
  // A closed pen around (6, 0, 6).
  box("PenN", {6, 1, 8}, {4.4f, 2, 0.4f});
  // The sides overlap at the corners: this one spans x 3.8 to 8.2 and the west side x 3.8 to 4.2,
  // so no gap is left to slip through.
  box("PenS", {6, 1, 4}, {4.4f, 2, 0.4f});
  box("PenE", {8, 1, 6}, {0.4f, 2, 4.4f});
  box("PenW", {4, 1, 6}, {0.4f, 2, 4.4f});
  surface->rebuild();
  std::vector<glm::vec3> corners;
  // The goal is on the floor but cut off, which gives a path to a reachable point instead of a
  // failure.
  EXPECT_EQ(mesh().calculatePath({-6, 0, 6}, {6, 0, 6}, corners), PathStatus::Partial);
  ASSERT_FALSE(corners.empty());
  EXPECT_TRUE(avoids({corners.back(), corners.back()}, {6, 6}, {2, 2}, 1e-3f)) << "ends outside the pen";
  // (60, 60) is far off the floor, which ends at 10. `corners` still holds the partial path here,
  // so the check below shows that a failed query clears it.
  EXPECT_EQ(mesh().calculatePath({-6, 0, 6}, {60, 0, 60}, corners), PathStatus::Invalid);
  EXPECT_TRUE(corners.empty());
}

TEST_F(NavTest, SamplePositionSnapsToTheFloor) {
  glm::vec3 p;
  ASSERT_TRUE(mesh().samplePosition({3, 0.5f, -3}, 1.0f, p));
  EXPECT_NEAR(p.y, 0.0f, 0.1f);
  EXPECT_NEAR(p.x, 3.0f, 0.01f);
  EXPECT_FALSE(mesh().samplePosition({3, 5, -3}, 1.0f, p));
  // The nearest wall face is 0.5 away in z, more than the 0.3 search distance.
  EXPECT_FALSE(mesh().samplePosition({0, 0, 0}, 0.3f, p)) << "inside the wall: no mesh within reach";
}

TEST_F(NavTest, ObstacleComponentCarvesWithoutACollider) {
  Node& crate = engine.scene().createNode("Crate");
  crate.setLocalPosition({0, 0.5f, -6});
  // Covers x -1 to 1 and z -7 to -5, right across the straight line from z = -9 to -3.
  crate.addComponent<NavMeshObstacle>().size = {2, 1, 2};
  surface->rebuild();
  std::vector<glm::vec3> corners;
  ASSERT_EQ(mesh().calculatePath({0, 0, -9}, {0, 0, -3}, corners), PathStatus::Complete);
  EXPECT_TRUE(avoids(corners, {0, -6}, {1, 1}, 0.3f));
}

TEST_F(NavTest, MovingBodiesAndTriggersAreNotBaked) {
  Node& crate = box("Crate", {0, 0.5f, -6}, {2, 1, 2});
  crate.addComponent<RigidBody>();
  Node& zone = box("Zone", {0, 0.5f, 6}, {2, 1, 2});
  zone.getComponent<BoxCollider>()->setTrigger(true);
  surface->rebuild();
  std::vector<glm::vec3> corners;
  ASSERT_EQ(mesh().calculatePath({0, 0, -9}, {0, 0, -3}, corners), PathStatus::Complete);
  // Two corners mean a straight line through the spot where the crate stands, so the crate left no
  // hole in the mesh.
  EXPECT_EQ(corners.size(), 2u);
}

TEST_F(NavTest, EmptySceneBakesNothingAndAgentsFailCleanly) {
  // A second engine, because the fixture's scene already has a surface. With none to walk on,
  // `setDestination()` must report failure and leave no path.
  Engine empty;
  Node& n = empty.scene().createNode("Lonely");
  auto& a = n.addComponent<NavAgent>();
  EXPECT_FALSE(a.setDestination({1, 0, 1}));
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.pathStatus(), PathStatus::Invalid);
  NavMesh m;
  EXPECT_FALSE(m.build({}));
  EXPECT_FALSE(m.valid());
  std::vector<glm::vec3> corners;
  EXPECT_EQ(m.calculatePath({0, 0, 0}, {1, 0, 1}, corners), PathStatus::Invalid);
}

TEST_F(NavTest, AgentWalksAroundArrivesAndStops) {
  NavAgent& a = agent({0, 0, -5});
  a.speed = 4.0f;
  ASSERT_TRUE(a.setDestination({0, 0, 5}));
  // The path is ready when `setDestination()` returns; no frame has to run in between.
  EXPECT_FALSE(a.pathPending());
  EXPECT_EQ(a.pathStatus(), PathStatus::Complete);
  std::vector<glm::vec3> planned;
  mesh().calculatePath({0, 0, -5}, {0, 0, 5}, planned);
  EXPECT_NEAR(a.remainingDistance(), NavMesh::pathLength(planned), 0.05f);
  run(1.0f);
  EXPECT_GT(glm::length(a.velocity()), 1.0f);
  EXPECT_NEAR(a.remainingDistance(), NavMesh::pathLength(a.corners()), 1e-4f);
  // The corners are kept up to date while walking: the first one is the agent's own position, so
  // the remaining distance is simply the length of the list.
  EXPECT_EQ(a.corners().front(), a.node().position());
  EXPECT_TRUE(avoids(a.corners(), {0, 0}, {4, 0.5f}, 0.3f));
  // Seven seconds in all at speed 4 could cover 28, about twice the path, which leaves ample time
  // for turning and slowing down.
  run(6.0f);
  EXPECT_NEAR(a.node().position().x, 0.0f, 0.05f);
  EXPECT_NEAR(a.node().position().z, 5.0f, 0.05f);
  EXPECT_EQ(a.remainingDistance(), 0.0f) << "stands exactly on the end";
  EXPECT_EQ(a.velocity(), glm::vec3(0.0f));
  // Arriving does not drop the path.
  EXPECT_TRUE(a.hasPath());
  EXPECT_GT(std::abs(a.node().forward().z), 0.5f) << "faces where it walked";
}

TEST_F(NavTest, StopHoldsAndResumeContinues) {
  NavAgent& a = agent({-6, 0, -5});
  ASSERT_TRUE(a.setDestination({6, 0, -5}));
  run(1.0f);
  a.stop();
  const glm::vec3 held = a.node().position();
  run(1.0f);
  // Compared exactly: a stopped agent must not drift at all.
  EXPECT_EQ(a.node().position(), held);
  EXPECT_TRUE(a.isStopped());
  a.resume();
  // No new `setDestination()`: the path survives the stop.
  run(6.0f);
  EXPECT_NEAR(a.node().position().x, 6.0f, 0.05f);
}

TEST_F(NavTest, StoppingDistanceStopsShort) {
  NavAgent& a = agent({-6, 0, -5});
  a.stoppingDistance = 1.5f;
  ASSERT_TRUE(a.setDestination({6, 0, -5}));
  run(8.0f);
  EXPECT_NEAR(a.node().position().x, 4.5f, 0.05f);
  // The distance is measured to the destination, not to the stopping point, so it ends at 1.5 and
  // the agent at 6 - 1.5 = 4.5.
  EXPECT_NEAR(a.remainingDistance(), 1.5f, 0.05f);
}

TEST_F(NavTest, PartialPathWalksToTheNearestReachablePoint) {
  box("PenN", {6, 1, 8}, {4.4f, 2, 0.4f});
  box("PenS", {6, 1, 4}, {4.4f, 2, 0.4f});
  box("PenE", {8, 1, 6}, {0.4f, 2, 4.4f});
  box("PenW", {4, 1, 6}, {0.4f, 2, 4.4f});
  surface->rebuild();
  NavAgent& a = agent({-6, 0, 6});
  // A partial path still counts as success; callers that need to reach the goal itself must look
  // at `pathStatus()`.
  ASSERT_TRUE(a.setDestination({6, 0, 6}));
  EXPECT_EQ(a.pathStatus(), PathStatus::Partial);
  // Copied before walking, because the corner list changes as the agent moves.
  const glm::vec3 end = a.corners().back();
  run(8.0f);
  EXPECT_NEAR(glm::distance(a.node().position(), end), 0.0f, 0.05f);
}

TEST_F(NavTest, DisablingDropsThePathAndWarpJumps) {
  NavAgent& a = agent({-6, 0, -5});
  ASSERT_TRUE(a.setDestination({6, 0, -5}));
  a.setEnabled(false);
  EXPECT_FALSE(a.hasPath());
  a.setEnabled(true);
  run(0.5f);
  // Enabling the agent again does not bring the old path back, so it stays where it was.
  EXPECT_NEAR(a.node().position().x, -6.0f, 1e-4f);
  EXPECT_TRUE(a.warp({5, 0.7f, 5}));
  // The target was 0.7 above the floor; the warp puts the agent down on the mesh.
  EXPECT_NEAR(a.node().position().y, 0.0f, 0.1f);
  EXPECT_TRUE(a.isOnNavMesh());
  std::vector<glm::vec3> path;
  EXPECT_EQ(a.calculatePath({-5, 0, 5}, path), PathStatus::Complete);
  EXPECT_NEAR(path.front().x, 5.0f, 0.05f) << "from where it stands; it does not move";
  // `calculatePath()` only answers the question and does not give the agent a path to follow.
  EXPECT_FALSE(a.hasPath());
}

TEST_F(NavTest, AgentDrivesItsCharacterControllerAndWallsStillBlock) {
  Node& n = engine.scene().createNode("Walker");
  n.setLocalPosition({-6, 0, -5});
  auto& cc = n.addComponent<CharacterController>();
  cc.setRadius(0.3f);
  cc.setHeight(1.6f);
  // Half of the height 1.6, so the bottom of the capsule is at the node's origin and the node
  // stands at floor level.
  cc.setCenter({0, 0.8f, 0});
  auto& a = n.addComponent<NavAgent>();
  run(0.1f);
  ASSERT_TRUE(a.setDestination({6, 0, 5}));
  run(10.0f);
  EXPECT_NEAR(n.position().x, 6.0f, 0.1f);
  EXPECT_NEAR(n.position().z, 5.0f, 0.1f);
  EXPECT_NEAR(n.position().y, 0.0f, 0.05f);
}

TEST_F(NavTest, SceneFileFieldsReachTheComponents) {
  const auto desc = nlohmann::json::parse(R"({
    "name": "Npc", "position": [-6, 0, -5],
    "components": [
      {"type": "NavMeshAgent", "speed": 2, "stoppingDistance": 0.5, "angularSpeed": 360,
       "autoBraking": false, "baseOffset": 0.1},
      {"type": "NavMeshObstacle", "center": [0, 1, 0], "size": [1, 2, 1]}
    ]})");
  std::vector<std::string> errors;
  Node* n = engine.scene().instantiate(desc, nullptr, "test", &errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  // The scene file's type name "NavMeshAgent" creates a `NavAgent`.
  auto* a = n->getComponent<NavAgent>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->speed, 2.0f);
  EXPECT_EQ(a->stoppingDistance, 0.5f);
  EXPECT_EQ(a->angularSpeed, 360.0f);
  EXPECT_FALSE(a->autoBraking);
  EXPECT_EQ(a->baseOffset, 0.1f);
  EXPECT_EQ(n->getComponent<NavMeshObstacle>()->size, glm::vec3(1, 2, 1));
  const auto bad = nlohmann::json::parse(R"({"name": "Bad", "components": [{"type": "NavAgent", "speed": "fast"}]})");
  errors.clear();
  engine.scene().instantiate(bad, nullptr, "test", &errors);
  // A string where a number belongs must give one error that names the component, so that the
  // author of the scene can find it.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("NavAgent"), std::string::npos);
}

}  // namespace
}  // namespace gr
