// CharacterController: sliding, walls it must never pass, steps, slopes and the ground.
#include <cmath>
#include <string>

#include "physics_fixture.h"

namespace gr::test {
namespace {

class CharacterControllerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    floor();
    Node& n = engine.scene().createNode("Hero");
    n.setTag("Player");
    n.setLocalPosition({0, 0, 0});
    cc = &n.addComponent<CharacterController>();
    cc->setRadius(0.3f);
    cc->setHeight(1.8f);
    cc->setCenter({0, 0.9f, 0});
    hero = &n;
    settle();
  }
  void settle() {
    for (int i = 0; i < 5; ++i) cc->move({0, -0.1f, 0});
  }
  // `frames` moves of velocity * 1/60 s, with a frame in between.
  void walk(glm::vec3 velocity, int frames) {
    for (int i = 0; i < frames; ++i) {
      cc->move(velocity / 60.0f + glm::vec3(0, -0.05f, 0));
      engine.frame(1.0f / 60.0f);
    }
  }
  CharacterController* cc = nullptr;
  Node* hero = nullptr;
};

TEST_F(CharacterControllerTest, StandsOnTheFloorAndIsGrounded) {
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(hero->position().y, 0.0f, 0.02f);
  EXPECT_TRUE(cc->collisionFlags() & CollidedBelow);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItWalksIntoAtAnAngle) {
  box("Wall", {0, 1, 2}, {20, 2, 0.2f});  // face at z = 1.9
  // 120 moves cover 6 m per axis if nothing blocks. z has to stop at 1.6, while x may run on
  // towards 6.
  walk({3, 0, 3}, 120);
  EXPECT_NEAR(hero->position().z, 1.9f - 0.3f, 0.03f) << "stopped by the wall";
  EXPECT_GT(hero->position().x, 5.0f) << "kept the sideways part of the motion";
  EXPECT_TRUE(cc->isGrounded());
}

struct WallCase {
  float speed;      // m/s towards the wall
  float thickness;  // of the wall
};

class ControllerWallTest : public CharacterControllerTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(ControllerWallTest, NeverEndsUpBeyondAWall) {
  const auto [speed, thickness] = GetParam();
  box("Wall", {0, 1, 2}, {4, 2, thickness});
  for (int i = 0; i < 180; ++i) {
    walk({0, 0, speed}, 1);
    // For thickness 0.02 the face is at 1.99 and the limit 1.70, 0.01 looser than the radius. At
    // 60 m/s one move is 1 m, fifty times that thickness, so testing only the end position would
    // miss the wall.
    ASSERT_LT(hero->position().z, 2.0f - thickness / 2 - 0.29f) << "frame " << i;
  }
  walk({0.5f, 0, speed}, 30);  // scraping along it does not leak through either
  EXPECT_LT(hero->position().z, 2.0f - thickness / 2 - 0.29f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ControllerWallTest,
                         ::testing::Values(WallCase{2, 0.2f}, WallCase{6, 0.05f}, WallCase{12, 0.05f},
                                           WallCase{60, 0.02f}),
                         [](const auto& info) {
                           return "Speed" + std::to_string(std::lround(info.param.speed)) + "_Wall" +
                                  std::to_string(std::lround(info.param.thickness * 100.0f)) + "cm";
                         });

TEST_F(CharacterControllerTest, StepsOntoALowLedgeButNotATallOne) {
  box("Step", {0, 0.1f, 2}, {2, 0.2f, 1});   // 0.2 high, below stepOffset 0.3
  box("Block", {4, 0.3f, 2}, {2, 0.6f, 1});  // 0.6 high
  // One second at 2 m/s ends near z = 2, on top of the step, which spans z 1.5 to 2.5.
  walk({0, 0, 2}, 60);
  EXPECT_NEAR(hero->position().y, 0.2f, 0.03f);
  EXPECT_GT(hero->position().z, 1.6f);
  hero->setPosition({4, 0, 0});
  settle();
  walk({0, 0, 2}, 60);
  EXPECT_NEAR(hero->position().y, 0.0f, 0.03f);
  EXPECT_LT(hero->position().z, 1.5f - 0.29f);
}

// The straight-up and straight-down sweeps pass over what lies level with the feet (the floor
// stood on); what is above the head or below the feet must still stop them.
TEST_F(CharacterControllerTest, AJumpStopsUnderACeilingAndAStepDownFindsTheLowerFloor) {
  box("Ceiling", {0, 2.3f, 0}, {4, 0.2f, 4});  // underside at 2.2, the head at 1.8
  EXPECT_TRUE(cc->move({0, 1.0f, 0}) & CollidedAbove);
  EXPECT_NEAR(hero->position().y, 0.4f, 0.03f);
  settle();
  EXPECT_NEAR(hero->position().y, 0.0f, 0.02f);

  box("Platform", {0, 0.1f, 6}, {2, 0.2f, 2});  // 0.2 high, from z = 5 to 7
  hero->setPosition({0, 0.2f, 6});
  settle();
  ASSERT_NEAR(hero->position().y, 0.2f, 0.02f);
  walk({0, 0, 2}, 45);  // off its far edge
  EXPECT_GT(hero->position().z, 7.3f);
  EXPECT_NEAR(hero->position().y, 0.0f, 0.03f);
  EXPECT_TRUE(cc->isGrounded()) << "kept to the ground over a drop smaller than a step";
}

TEST_F(CharacterControllerTest, FallsUnderSimpleMoveAndLandsGrounded) {
  hero->setPosition({0, 3, 0});
  // A move of zero length refreshes the ground state at the new height.
  cc->move({0, 0, 0});
  EXPECT_FALSE(cc->isGrounded());
  for (int i = 0; i < 120; ++i) {
    cc->simpleMove({1, 0, 0});
    engine.frame(1.0f / 60.0f);
  }
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(hero->position().y, 0.0f, 0.03f);
  EXPECT_NEAR(hero->position().x, 2.0f, 0.05f);
  EXPECT_NEAR(cc->velocity().x, 1.0f, 0.01f);
}

// The ground probe lands on the flat top of an upright box without a sweep; near the rim, on a
// turned box or with the box's own scale it must land where the sweep would.
struct LandingCase {
  const char* name;
  float turnY;      // degrees about the vertical
  glm::vec3 scale;  // of the platform's node
  glm::vec2 at;     // where the hero drops, from the platform's centre
};

class ControllerLandingTest : public CharacterControllerTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(ControllerLandingTest, LandsOnTheTopFaceAndIsGrounded) {
  const LandingCase& c = GetParam();
  Node& platform = box("Platform", {5, 1, 5}, {2, 0.5f, 2});
  platform.setLocalEulerAngles({0, c.turnY, 0});
  platform.setLocalScale(c.scale);
  const float top = 1.0f + 0.25f * c.scale.y;
  hero->setPosition({5 + c.at.x, 2.5f, 5 + c.at.y});
  for (int i = 0; i < 40; ++i) cc->move({0, -0.1f, 0});
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(hero->position().y, top, 0.02f);
  EXPECT_NEAR(hero->position().x, 5 + c.at.x, 1e-4f);
}

const LandingCase kLandings[] = {
    {"Centre", 0, glm::vec3(1), {0, 0}},
    {"TurnedBox", 30, glm::vec3(1), {0.6f, -0.4f}},
    {"ScaledBox", 0, {2, 3, 2}, {1.5f, 1.5f}},
    {"JustInsideTheRim", 0, glm::vec3(1), {0.99f, 0}},
    {"OverTheEdgeOnTheSphere", 0, glm::vec3(1), {1.1f, 0}},
};
INSTANTIATE_TEST_SUITE_P(Platforms, ControllerLandingTest, ::testing::ValuesIn(kLandings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterControllerTest, OwnCollidersAndTriggersDoNotBlock) {
  auto& own = hero->addComponent<BoxCollider>();  // the character's own box, as in fights
  // Half of 0.8 reaches past the 0.3 radius, so the capsule would start inside this box if it
  // counted as an obstacle.
  own.setSize({0.8f, 1.8f, 0.8f});
  own.setCenter({0, 0.9f, 0});
  box("Zone", {0, 1, 2}, {4, 2, 1}, true);
  walk({0, 0, 3}, 60);
  EXPECT_GT(hero->position().z, 2.9f);
}

TEST_F(CharacterControllerTest, PushedOutOfABoxThatAppearsAroundIt) {
  // The crate covers x from 0 to 1 and the capsule reaches 0.3, so it has to be pushed to about x
  // = -0.3 without any motion of its own.
  box("Crate", {0.5f, 0.5f, 0}, {1, 1, 1});  // overlaps the capsule by 0.3
  cc->move({0, 0, 0});
  EXPECT_LT(hero->position().x, -0.29f);
}

TEST_F(CharacterControllerTest, InactiveControllerDoesNotMove) {
  hero->setActive(false);
  EXPECT_EQ(cc->move({1, 0, 0}), CollidedNone);
  EXPECT_EQ(hero->position().x, 0.0f);
}

}  // namespace
}  // namespace gr::test
