// Only colliders whose node moved are synced to the physics world each step.
#include <functional>

#include "physics_fixture.h"

namespace gr::test {
namespace {

class MovedSyncTest : public PhysicsTest {
 protected:
  void SetUp() override {
    floor();
    for (int i = 0; i < 5; ++i) box("Wall", {float(i) * 3.0f, 1, -5}, {1, 2, 1});
    holder = &engine.scene().createNode("Holder");
    holder->setLocalPosition({0, 0, 10});
    Node& w = holder->createChild("Held");
    w.setTag("Held");
    w.setLocalPosition({0, 1, 0});
    w.addComponent<BoxCollider>().setSize({1, 2, 1});
    held = &w;
    steps(3);
  }
  // The x where a ray along +x at height 1 and depth z first hits a collider, or a large number.
  float firstHitX(float z) {
    RaycastHit hit;
    return physics().raycast({-10, 1, z}, {1, 0, 0}, 100, hit) ? hit.point.x : 1e9f;
  }
  Node* holder = nullptr;
  Node* held = nullptr;
};

TEST_F(MovedSyncTest, CollidersThatNeverMoveAreNotSyncedAgain) {
  steps(5);
  EXPECT_EQ(physics().collidersSyncedLastTime(), 0u);
  EXPECT_NEAR(firstHitX(-5), -0.5f, 1e-3f);
}

TEST_F(MovedSyncTest, AMovedColliderAndOneWhoseParentMovedAreSynced) {
  struct Case {
    const char* name;
    Node* moved;
    glm::vec3 to;
    float z;       // where to look for it
    float firstX;  // its near face afterwards
  };
  const Case cases[] = {
      {"own node", engine.scene().findByName("Wall"), {-4, 1, -5}, -5, -4.5f},
      {"parent", holder, {2, 0, 10}, 10, 1.5f},
  };
  for (const Case& c : cases) {
    c.moved->setLocalPosition(c.to);
    steps(1);
    EXPECT_EQ(physics().collidersSyncedLastTime(), 1u) << c.name;
    EXPECT_NEAR(firstHitX(c.z), c.firstX, 1e-3f) << c.name;
    steps(1);
    EXPECT_EQ(physics().collidersSyncedLastTime(), 0u) << c.name << ": once moved, it rests again";
  }
}

TEST_F(MovedSyncTest, ATriggerFiresWhenItsParentCarriesItOntoABody) {
  held->getComponent<BoxCollider>()->setTrigger(true);
  auto& log = held->addComponent<PhysicsLog>();
  Node& crate = box("Crate", {6, 1, 10}, {0.5f, 0.5f, 0.5f});
  crate.addComponent<RigidBody>().setKinematic(true);
  steps(2);
  EXPECT_TRUE(log.take().empty());
  holder->setLocalPosition({6, 0, 10});
  steps(2);
  EXPECT_EQ(log.take(), (Lines{"enter:Crate"}));
  holder->setLocalPosition({-6, 0, 10});
  steps(2);
  EXPECT_EQ(log.take(), (Lines{"exit:Crate"}));
}

// Queries of one frame share a sync while nothing changed; any change between two of them is
// seen by the second.
TEST_F(MovedSyncTest, AQueryAfterAChangeInTheSameFrameSeesIt) {
  struct Case {
    const char* name;
    std::function<void(Node& held, Node& holder)> change;  // either may be left alone
    float firstX;                                          // at z = 10, where Held starts with its near face at -0.5
  };
  const Case cases[] = {
      {"nothing", [](Node&, Node&) {}, -0.5f},
      {"moved",
       []([[maybe_unused]] Node& held, [[maybe_unused]] Node& holder) {
         held.setLocalPosition({3, 1, 0});
       },
       2.5f},
      {"parent moved",
       []([[maybe_unused]] Node& held, [[maybe_unused]] Node& holder) {
         holder.setLocalPosition({-2, 0, 10});
       },
       -2.5f},
      {"hidden", []([[maybe_unused]] Node& held, [[maybe_unused]] Node& holder) { held.setActive(false); }, 1e9f},
      {"collider disabled",
       []([[maybe_unused]] Node& held, [[maybe_unused]] Node& holder) {
         held.getComponent<BoxCollider>()->setEnabled(false);
       },
       1e9f},
      {"resized",
       []([[maybe_unused]] Node& held, [[maybe_unused]] Node& holder) {
         held.getComponent<BoxCollider>()->setSize({3, 2, 1});
       },
       -1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holder->destroy();  // a fresh holder each time; the old one goes with the frame
    steps(1);
    SetUp();
    EXPECT_NEAR(firstHitX(10), -0.5f, 1e-3f);
    c.change(*held, *holder);
    EXPECT_NEAR(firstHitX(10), c.firstX, 1e-3f);
  }
}

}  // namespace
}  // namespace gr::test
