// Trigger and contact callbacks: once per pair, both sides, and nothing for inactive nodes.
#include <algorithm>

#include "physics_fixture.h"

namespace gr::test {
namespace {

// Moves colliders in and out of a trigger and compares the callback lines written on both sides.
// SetUp() places a static trigger around the origin and a kinematic player at x = -5; walkTo()
// carries the player over in small steps, and take() empties a log so that the next check sees
// only newer events. Further tests switch off, destroy or re-parent one side while the pair is
// alive. The tests built directly on PhysicsTest set up their own scene and cover characters and
// solid contacts.
class PhysicsTriggerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    Node& z = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    // Added before any behaviour a test puts on the zone, so this log is told first; the one-shot
    // test counts on that order.
    zoneLog = &z.addComponent<PhysicsLog>();
    zone = &z;
    Node& p = box("Player", {-5, 0, 0}, {0.5f, 0.5f, 0.5f});
    // The zone has no body, and two static colliders do not trigger each other, so the player
    // needs this one. Being kinematic, it goes just where walkTo() puts it.
    p.addComponent<RigidBody>().setKinematic(true);
    playerLog = &p.addComponent<PhysicsLog>();
    player = &p;
  }
  // Moves the player 0.25 per step from its x to `toX`.
  void walkTo(float toX) {
    // The loop ends only when the position arrives within 0.001 of the target. If the player is
    // already there it is skipped, and only the two closing steps run.
    while (std::abs(player->localPosition().x - toX) > 1e-3f) {
      const float x = player->localPosition().x;
      // The clamp shortens the last stride so the target is not overshot: from -5 to 0 takes 20
      // strides of 0.25. Y and z are kept as they are.
      player->setLocalPosition(
          {x + std::clamp(toX - x, -0.25f, 0.25f), player->localPosition().y, player->localPosition().z});
      // A step after each stride lets the world see the player on the border instead of jumping
      // across the zone.
      steps(1);
    }
    steps(2);
  }
  Node* zone = nullptr;
  Node* player = nullptr;
  PhysicsLog* zoneLog = nullptr;
  PhysicsLog* playerLog = nullptr;
};

TEST_F(PhysicsTriggerTest, EnterAndExitReachBothSidesOnceWithTheOthersTag) {
  walkTo(0);
  EXPECT_EQ(zoneLog->take(), (Lines{"enter:Player"}));
  EXPECT_EQ(playerLog->take(), (Lines{"enter:Zone"}));
  // The player's half width is 0.25, so at x = 0.5 it reaches 0.75, inside the zone's edge at 1.
  walkTo(0.5f);  // still inside: nothing new
  EXPECT_TRUE(zoneLog->take().empty());
  walkTo(5);
  EXPECT_EQ(zoneLog->take(), (Lines{"exit:Player"}));
  EXPECT_EQ(playerLog->take(), (Lines{"exit:Zone"}));
}

TEST_F(PhysicsTriggerTest, CharacterControllerWalkingThroughFiresLikeABody) {
  Node& c = engine.scene().createNode("Hero");
  c.setTag("Hero");
  c.setLocalPosition({0, 0, -5});
  auto& cc = c.addComponent<CharacterController>();
  cc.setRadius(0.3f);
  cc.setHeight(1.0f);
  auto& log = c.addComponent<PhysicsLog>();
  // 50 moves of 0.2 carry the hero from z = -5 to about 5, in at one side of the zone and out at
  // the other. It has no RigidBody: the controller alone must fire the trigger.
  for (int i = 0; i < 50; ++i) {
    cc.move({0, 0, 0.2f});
    steps(1);
  }
  EXPECT_GT(c.position().z, 4.0f) << "a trigger must not block";
  EXPECT_EQ(log.take(), (Lines{"enter:Zone", "exit:Zone"}));
  EXPECT_EQ(zoneLog->take(), (Lines{"enter:Hero", "exit:Hero"}));
}

// Colliders that did not move rest between steps; a pair is tested again once either side moves.
TEST_F(PhysicsTriggerTest, RestingSidesKeepTheirPairAndAMoveOfEitherSideIsSeen) {
  Node& c = engine.scene().createNode("Hero");
  c.setLocalPosition({0, 0, -5});
  auto& cc = c.addComponent<CharacterController>();
  cc.setRadius(0.3f);
  cc.setHeight(1.0f);
  auto& log = c.addComponent<PhysicsLog>();
  steps(3);
  zone->setLocalPosition({0, 0, -5});  // the zone comes to the standing character
  steps(1);
  EXPECT_EQ(log.take(), (Lines{"enter:Zone"}));
  steps(30);  // both stand still: no exit, no second enter
  EXPECT_TRUE(log.take().empty());
  // Five moves of 1 take the character from z = -5 to about 0, clear of the zone, which now ends
  // at z = -4.
  for (int i = 0; i < 5; ++i) {
    cc.move({0, 0, 1.0f});
    steps(1);
  }
  EXPECT_EQ(log.take(), (Lines{"exit:Zone"}));
  zone->setLocalPosition({0, 0, 0});  // moved while a query, not a step, synced it
  // This sync takes in the zone's move before the step does. The step must still test the pair, or
  // the enter below would be lost.
  engine.physics().syncTransforms();
  steps(1);
  EXPECT_EQ(log.take(), (Lines{"enter:Zone"}));
}

TEST_F(PhysicsTriggerTest, StaticCollidersNeverTriggerEachOther) {
  // Covers x 0 to 1 and so overlaps the zone from the first step, yet neither node has a body.
  Node& wall = box("Wall", {0.5f, 0, 0}, {1, 1, 1});
  wall.addComponent<PhysicsLog>();
  steps(5);
  EXPECT_TRUE(zoneLog->take().empty());
  EXPECT_TRUE(wall.getComponent<PhysicsLog>()->take().empty());
}

TEST_F(PhysicsTriggerTest, DeactivatingInsideSendsNoExitAndReactivatingEntersAgain) {
  walkTo(0);
  zoneLog->take();
  playerLog->take();
  player->setActive(false);
  // The collider leaves the world inside setActive(), without waiting for a step.
  EXPECT_FALSE(player->getComponent<BoxCollider>()->inWorld());
  steps(3);
  EXPECT_TRUE(zoneLog->take().empty()) << "the common engine sends no exit on deactivation";
  EXPECT_TRUE(playerLog->take().empty());
  player->setActive(true);
  steps(2);
  // The pair was forgotten on deactivation, so the player counts as new although it has not moved.
  EXPECT_EQ(zoneLog->take(), (Lines{"enter:Player"}));
  EXPECT_EQ(playerLog->take(), (Lines{"enter:Zone"}));
}

TEST_F(PhysicsTriggerTest, SwitchedOffTriggerLeavesTheWorldAndReentersWhenSwitchedOn) {
  walkTo(0);
  zoneLog->take();
  // Only the collider goes off here; the node and its log stay active, so a silent log means that
  // no exit was sent.
  zone->getComponent<BoxCollider>()->setEnabled(false);
  steps(3);
  EXPECT_TRUE(zoneLog->take().empty());
  zone->getComponent<BoxCollider>()->setEnabled(true);
  steps(2);
  EXPECT_EQ(zoneLog->take(), (Lines{"enter:Player"}));
}

TEST_F(PhysicsTriggerTest, DestroyedInsideGetsNothingAndLeavesNoDanglingPair) {
  walkTo(0);
  zoneLog->take();
  player->destroy();
  // The steps after the destroy would touch the old pair if it were still held.
  steps(3);  // the destroy runs at the end of the first frame
  EXPECT_EQ(engine.scene().findByName("Player"), nullptr);
  EXPECT_TRUE(zoneLog->take().empty());
  // Only the zone's collider is left; the player's went with its node.
  EXPECT_EQ(physics().colliderCount(), 1u);
}

// Switches its own trigger off on entry, as the gym's zones do.
class OneShotZone : public Behaviour {
 public:
  void onTriggerEnter(Collider&) override {
    ++entries;
    // Changes the world while callbacks are being delivered, so delivery has to cope with a
    // collider and a node that vanish halfway through.
    node().getComponent<BoxCollider>()->setEnabled(false);
    node().setActive(false);
  }
  int entries = 0;
};

TEST_F(PhysicsTriggerTest, CallbackThatDeactivatesItsNodeStopsFurtherDelivery) {
  // Comes after zoneLog on the same node, which is why zoneLog still gets its enter.
  auto& oneShot = zone->addComponent<OneShotZone>();
  walkTo(0);
  EXPECT_EQ(oneShot.entries, 1);
  EXPECT_EQ(playerLog->take(), (Lines{"enter:Zone"})) << "the other side was already told";
  EXPECT_EQ(zoneLog->take(), (Lines{"enter:Player"})) << "behaviours before it on the node were told";
  walkTo(5);
  EXPECT_TRUE(playerLog->take().empty()) << "no exit from a zone that went away";
}

TEST_F(PhysicsTriggerTest, DisabledBehaviourIsSkipped) {
  // Disabling a behaviour only silences that listener. The pair still forms, as the player's log
  // shows.
  zoneLog->setEnabled(false);
  walkTo(0);
  EXPECT_TRUE(zoneLog->take().empty());
  EXPECT_EQ(playerLog->take(), (Lines{"enter:Zone"}));
}

TEST_F(PhysicsTriggerTest, ChildColliderOfABodyReportsToTheBodysNodeToo) {
  Node& fist = player->createChild("Fist");
  fist.setTag("Fist");
  fist.setLocalPosition({0, 0, 3});  // off the walk line of the player's own box
  fist.addComponent<SphereCollider>().setRadius(0.2f);
  auto& fistLog = fist.addComponent<PhysicsLog>();
  // The zone now spans z 2 to 4. The player's own box stays near z = 0, so only the fist can touch
  // it.
  zone->setLocalPosition({0, 0, 3});
  walkTo(0);
  EXPECT_EQ(fistLog.take(), (Lines{"enter:Zone"}));
  // The fist has no body of its own and belongs to the player's, so the player's node hears about
  // the contact as well.
  EXPECT_EQ(playerLog->take(), (Lines{"enter:Zone"}));
  // The zone is told once, and with the tag of the collider that touched it, not that of the
  // body's node.
  EXPECT_EQ(zoneLog->take(), (Lines{"enter:Fist"}));
}

TEST_F(PhysicsTest, PartsOfOneCharacterNeverPairWithEachOther) {
  Node& hero = engine.scene().createNode("Hero");
  hero.addComponent<CharacterController>();
  auto& heroLog = hero.addComponent<PhysicsLog>();
  Node& fist = hero.createChild("Fist");
  fist.addComponent<BoxCollider>();
  auto& fistLog = fist.addComponent<PhysicsLog>();
  Node& sensor = hero.createChild("Sensor");
  // All three parts sit at the hero's origin and overlap, and this one is a trigger, so an enter
  // would show up if parts of one character were paired.
  sensor.addComponent<SphereCollider>().setTrigger(true);
  auto& sensorLog = sensor.addComponent<PhysicsLog>();
  steps(5);
  EXPECT_TRUE(heroLog.take().empty());
  EXPECT_TRUE(fistLog.take().empty());
  EXPECT_TRUE(sensorLog.take().empty());
}

TEST_F(PhysicsTest, BodyLandingReportsOneCollisionToBothWithContactData) {
  Node& f = floor();
  auto& floorLog = f.addComponent<PhysicsLog>();
  Node& ball = engine.scene().createNode("Ball");
  ball.setTag("Ball");
  ball.setLocalPosition({0, 3, 0});
  ball.addComponent<SphereCollider>().setRadius(0.5f);
  ball.addComponent<RigidBody>();
  auto& ballLog = ball.addComponent<PhysicsLog>();
  steps(150);
  // An assertion, because collisions.front() below needs at least one entry. A single line also
  // means that resting on the floor is not reported again.
  ASSERT_EQ(ballLog.take(), (Lines{"hit:Floor"}));
  ASSERT_EQ(floorLog.take(), (Lines{"hit:Ball"}));
  const Collision& c = ballLog.collisions.front();
  EXPECT_EQ(c.collider, f.getComponent<BoxCollider>());
  EXPECT_NEAR(c.normal().y, 1.0f, 1e-3f) << "from the floor into the ball";
  EXPECT_NEAR(c.contact().point.y, 0.0f, 0.05f);
  // A drop of 2.5 units ends at about 7 under ordinary gravity. The sign is positive because the
  // floor comes up towards the ball as seen from the ball.
  EXPECT_GT(c.relativeVelocity.y, 5.0f) << "impact speed, not the resting one";
  // Each side gets the contact from its own view: the floor's normal is the reverse of the ball's,
  // and the body it is given is the ball's.
  EXPECT_LT(floorLog.collisions.front().normal().y, -0.99f);
  EXPECT_EQ(floorLog.collisions.front().rigidBody, ball.getComponent<RigidBody>());
}

// Collisions need a dynamic body on one side, as in the common engine: a character walking on
// the floor and into a kinematic wall reports none, while a body it bumps does.
TEST_F(PhysicsTest, OnlyADynamicBodyMakesACollision) {
  auto& floorLog = floor().addComponent<PhysicsLog>();
  Node& wall = box("Wall", {0, 1, 3}, {4, 2, 0.5f});
  wall.addComponent<RigidBody>().setKinematic(true);
  auto& wallLog = wall.addComponent<PhysicsLog>();
  Node& ball = engine.scene().createNode("Ball");
  ball.setTag("Ball");
  ball.setLocalPosition({0, 0.3f, 1.5f});
  ball.addComponent<SphereCollider>().setRadius(0.3f);
  ball.addComponent<RigidBody>();
  Node& hero = engine.scene().createNode("Hero");
  hero.setTag("Hero");
  hero.setLocalPosition({0, 0.55f, -2});
  auto& cc = hero.addComponent<CharacterController>();
  cc.setRadius(0.3f);
  cc.setHeight(1.0f);
  auto& heroLog = hero.addComponent<PhysicsLog>();
  steps(20);
  // Empties the log so that the later check covers only the walk.
  floorLog.take();  // the ball landing
  for (int i = 0; i < 40; ++i) {
    // The small downward part keeps the hero pressed on the floor, so a floor contact is there to
    // be wrongly reported. The front, at z = -1.7, needs about 29 of the 40 moves to reach the
    // ball's near side at 1.2.
    cc.move({0, -0.05f, 0.1f});
    steps(1);
  }
  EXPECT_TRUE(floorLog.take().empty());
  EXPECT_TRUE(wallLog.take().empty());
  const Lines heroHits = heroLog.take();
  // Searches the lines instead of comparing the whole list, since the number of bumps against the
  // rolling ball is not fixed.
  EXPECT_TRUE(std::find(heroHits.begin(), heroHits.end(), "hit:Floor") == heroHits.end());
  EXPECT_TRUE(std::find(heroHits.begin(), heroHits.end(), "hit:Wall") == heroHits.end());
  EXPECT_TRUE(std::find(heroHits.begin(), heroHits.end(), "hit:Ball") != heroHits.end()) << "the body it bumped";
}

}  // namespace
}  // namespace gr::test
