// The normal gym map: its art must load cleanly and leave the controllers' contract (the
// nodes of the test gym, at the same places) untouched.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/render/mesh_visual.h"
#include "tests/game/gym/gym_fixture.h"

namespace gym::test {
namespace {

class GymMap : public GymScene {};

TEST_F(GymMap, LoadsWithoutLoadOrBindErrors) { expectLoadsCleanly("Scenes/Swiming"); }

// The station and zone triggers sit exactly where the test gym has them: the anchors and
// return points in code are measured against these boxes.
TEST_F(GymMap, KeepsTheTestGymTriggersInPlace) {
  load("Scenes/Swiming");
  const struct {
    const char* name;
    glm::vec3 at;
  } cases[] = {
      {"boxing_area", {2.55f, 0.5f, 1.45f}}, {"running_area", {0.97f, 0.5f, 3.7f}},
      {"swat_area", {-2.3f, 0.5f, 1.7f}},    {"lifting_area", {-2.38f, 0.5f, 3.45f}},
      {"eating_area", {1.4f, 0.5f, 0.15f}},  {"GotoToilet", {0.39f, 0.5f, 5.1f}},
      {"mission", {-0.8f, 0.5f, 5.8f}},      {"NPC_fight", {-1.5f, 0.5f, 6.3f}},
      {"NPC_slap", {1.5f, 0.5f, 6.3f}},      {"minigame", {3.2f, 0.5f, 5.5f}},
      {"Player", {0.0f, 0.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gr::Node& n = node(c.name);
    EXPECT_EQ(n.tag(), c.name);
    const glm::vec3 p = n.localPosition();
    EXPECT_NEAR(p.x, c.at.x, 1e-4f);
    EXPECT_NEAR(p.y, c.at.y, 1e-4f);
    EXPECT_NEAR(p.z, c.at.z, 1e-4f);
  }
}

// The art is there: station props and the pool prefab (with its water) are instantiated.
TEST_F(GymMap, CarriesTheStationPropsAndThePool) {
  load("Scenes/Swiming");
  for (const char* path :
       {"World/Decor/Stations/Bench", "World/Decor/Stations/Treadmill", "World/Decor/Stations/SquatRack",
        "World/Decor/Stations/BaoCat", "World/Decor/Furniture/ShopCounter", "World/Decor/Furniture/Toilet",
        "World/Decor/Furniture/BoxingRing", "World/Decor/PoolYard/Pool/Water"}) {
    SCOPED_TRACE(path);
    gr::Node* n = engine.scene().find(path);
    ASSERT_NE(n, nullptr);
    EXPECT_NE(n->getComponent<gr::MeshVisual>(), nullptr);
  }
}

}  // namespace
}  // namespace gym::test
