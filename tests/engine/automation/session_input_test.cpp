// The session's commands that go through input: click, touch, key, joystick and walk_to.
#include <cmath>
#include <functional>

#include "engine/input/input.h"
#include "engine/input/virtual_joystick.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "session_fixture.h"

namespace gr::automation {
namespace {

using nlohmann::json;

// Adds a child with its rectangle already set and returns it, so that a component can be added in
// the same expression. The position is relative to the anchor: {0, 0} directly under the canvas
// lands at its centre, [960, 540] in reference pixels.
Node& uiNode(Node& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
  Node& n = parent.createChild(name);
  RectTransform& rt = n.rectTransform();
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return n;
}

// A canvas with one 200 x 100 button at its centre, which counts its clicks. The label has the
// button's size and lies on top of it, so a tap on "Buy" has to work with a child covering the
// button.
class SessionUiTest : public SessionFixture {
 protected:
  SessionUiTest() : canvas(engine.scene().createNode("Canvas")) {
    canvas.addComponent<Canvas>();
    Node& buy = uiNode(canvas, "Buy", {0, 0}, {200, 100});
    buy.addComponent<Image>().fillAmount = 0.25f;
    button = &buy.addComponent<Button>();
    button->onClick.addListener([this] { ++clicks; });
    uiNode(buy, "Label", {0, 0}, {200, 100}).addComponent<Text>().setText("<#FF0000>Buy</color>");
  }
  Node& canvas;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(SessionUiTest, NodeReportsItsUiState) {
  const json a = ok({{"cmd", "node"}, {"name", "Buy"}});
  EXPECT_EQ(a["text"], "<#FF0000>Buy</color>");  // from the label below it, tags kept
  EXPECT_EQ(a["fill"], 0.25);
  EXPECT_EQ(a["interactable"], true);
  EXPECT_EQ(a["screen"], json::array({960.0, 540.0}));  // the centre, in reference pixels
  button->interactable = false;
  EXPECT_EQ(ok({{"cmd", "node"}, {"name", "Buy"}})["interactable"], false);
}

TEST_F(SessionUiTest, A3DNodeIsPlacedWhereTheViewCameraShowsIt) {
  Node& crate = engine.scene().createNode("Crate");
  EXPECT_TRUE(ok({{"cmd", "node"}, {"name", "Crate"}})["screen"].is_null());  // no camera yet
  Node& eye = engine.scene().createNode("Eye");
  eye.setLocalPosition({0.0f, 0.0f, -10.0f});
  eye.lookAt({0.0f, 0.0f, 0.0f});
  eye.addComponent<Camera>();
  // The camera stands at z = -10 and looks at the origin, where the crate is, so the crate has to
  // appear in the middle of the screen.
  const json centre = ok({{"cmd", "node"}, {"name", "Crate"}})["screen"];
  ASSERT_TRUE(centre.is_array());
  EXPECT_NEAR(centre[0].get<double>(), 960.0, 0.5);
  EXPECT_NEAR(centre[1].get<double>(), 540.0, 0.5);
  crate.setLocalPosition({0.0f, 1.0f, 0.0f});  // up on screen is up in the answer
  EXPECT_GT(ok({{"cmd", "node"}, {"name", "Crate"}})["screen"][1].get<double>(), 540.0);
  // z = -20 is behind the camera at z = -10. Such a point has no place on screen, so the answer is
  // null and not a mirrored position.
  crate.setLocalPosition({0.0f, 0.0f, -20.0f});
  EXPECT_TRUE(ok({{"cmd", "node"}, {"name", "Crate"}})["screen"].is_null());  // behind the camera
}

TEST_F(SessionUiTest, ClickTapsTheButtonThroughThePointerPath) {
  const json a = ok({{"cmd", "click"}, {"name", "Buy"}});
  EXPECT_EQ(clicks, 1);
  // click runs its own frames, unlike touch, which waits for a later frames command. The number in
  // the answer has to agree with the engine's own count.
  EXPECT_EQ(a["frames"], 2);
  EXPECT_EQ(engine.time().frameCount, 2);
}

TEST_F(SessionUiTest, ClickFailsNamingWhatIsInTheWay) {
  // 800 x 600 around the same centre covers the point at which Buy would be tapped. The command
  // must notice this and refuse, not press the button behind the popup.
  uiNode(canvas, "Popup", {0, 0}, {800, 600}).addComponent<Image>();  // a later sibling draws on top
  EXPECT_EQ(error({{"cmd", "click"}, {"name", "Buy"}}),
            "'Canvas/Popup' takes the hit at [960, 540], over 'Canvas/Buy'");
  EXPECT_EQ(clicks, 0);
}

TEST_F(SessionUiTest, ClickRefusesHiddenDisabledAndButtonlessNodes) {
  EXPECT_EQ(error({{"cmd", "click"}, {"name", "Label"}}), "'Canvas/Buy/Label' has no button");
  button->interactable = false;
  EXPECT_EQ(error({{"cmd", "click"}, {"name", "Buy"}}), "'Canvas/Buy' is not interactable");
  button->node().setActive(false);
  // The button is now both not interactable and inactive, and the message names the inactive
  // state, so that check comes first.
  EXPECT_EQ(error({{"cmd", "click"}, {"name", "Buy"}}), "'Canvas/Buy' is not active in hierarchy");
  EXPECT_EQ(clicks, 0);
}

TEST_F(SessionUiTest, TouchesArriveAtTheNextFrameInScreenPixels) {
  engine.ui().setScreenSize(960, 540);  // half the reference size: scale 0.5
  ok({{"cmd", "touch"}, {"phase", "down"}, {"x", 200}, {"y", 100}, {"id", 3}});
  // The touch is only queued so far; game code sees it once a frame has run.
  EXPECT_TRUE(engine.input().frameTouches().empty());
  ok({{"cmd", "frames"}, {"n", 1}});
  const Touch* t = engine.input().findTouch(3);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->phase, TouchPhase::Began);
  // The command takes reference pixels and input holds screen pixels: 200 * 0.5 = 100 and 100 *
  // 0.5 = 50.
  EXPECT_EQ(t->position, glm::vec2(100, 50));
  EXPECT_NE(error({{"cmd", "touch"}, {"phase", "press"}, {"x", 0}, {"y", 0}}).find("down, move, up"),
            std::string::npos);
}

// "finger" names the touch and "id" is only the echo; a numeric "id" without "finger" is the
// finger, as before "finger" existed.
TEST_F(SessionUiTest, ATouchsFingerIsFingerElseANumericIdElseOne) {
  // Each row gives the fields added to a touch and the finger that must result. With id 7 and
  // finger 2 the touch is finger 2; a string or an array as id cannot name a finger, so those rows
  // fall back to 1.
  const struct {
    json fields;
    int finger;
  } cases[] = {
      {{{"finger", 3}}, 3},   {{{"finger", 0}}, 0},  // the mouse
      {{{"id", 4}}, 4},       {{{"id", 7}, {"finger", 2}}, 2},
      {{{"id", "tap-1"}}, 1}, {{{"id", json::array({1, 2})}}, 1},
      {json::object(), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields.dump());
    json down = {{"cmd", "touch"}, {"phase", "down"}, {"x", 10}, {"y", 10}};
    down.update(c.fields);
    const json a = ok(down);
    // The id comes back in whatever type it was sent. Where a row has none, both sides are null.
    EXPECT_EQ(a.value("id", json()), c.fields.value("id", json()));
    ok({{"cmd", "frames"}, {"n", 1}});
    ASSERT_EQ(engine.input().frameTouches().size(), 1u);
    EXPECT_EQ(engine.input().frameTouches().front().id, c.finger);
    json up = down;
    up["phase"] = "up";
    ok(up);
    // Lets the ended touch leave the list before the next row, which expects to find exactly one
    // touch there.
    ok({{"cmd", "frames"}, {"n", 2}});
  }
  EXPECT_EQ(error({{"cmd", "touch"}, {"phase", "down"}, {"x", 0}, {"y", 0}, {"finger", "index"}}),
            "\"finger\" must be an integer, got \"index\"");
}

TEST_F(SessionUiTest, KeysGoThroughInputByName) {
  ok({{"cmd", "key"}, {"key", "W"}, {"down", true}});
  ok({{"cmd", "frames"}, {"n", 1}});
  EXPECT_TRUE(engine.input().getKey(Key::W));
  // A lower-case "w" releases what "W" pressed, so key names are matched without regard to case.
  ok({{"cmd", "key"}, {"key", "w"}, {"down", false}});
  ok({{"cmd", "frames"}, {"n", 1}});
  EXPECT_FALSE(engine.input().getKey(Key::W));
  EXPECT_NE(error({{"cmd", "key"}, {"key", "Hyper"}, {"down", true}}).find("unknown key 'Hyper'"), std::string::npos);
  // "down" has no default: a key command that leaves it out is refused and not taken as a press.
  EXPECT_EQ(error({{"cmd", "key"}, {"key", "W"}}), "missing \"down\" (true or false)");
}

TEST_F(SessionUiTest, JoystickOverridesTheScenesStickUntilReleased) {
  EXPECT_EQ(error({{"cmd", "joystick"}, {"x", 1}, {"y", 0}}), "no VirtualJoystick in scene ''");
  VirtualJoystick& stick = uiNode(canvas, "joymove", {0, 0}, {1920, 1080}).addComponent<VirtualJoystick>();
  ok({{"cmd", "joystick"}, {"x", 0.5}, {"y", -0.5}});
  ok({{"cmd", "frames"}, {"n", 1}});
  EXPECT_NEAR(stick.value().x, 0.5f, 1e-5f);
  EXPECT_NEAR(stick.value().y, -0.5f, 1e-5f);
  // Zero on both axes is not held as a centred stick; it ends the override and gives the stick
  // back.
  ok({{"cmd", "joystick"}, {"x", 0}, {"y", 0}});
  ok({{"cmd", "frames"}, {"n", 1}});
  EXPECT_FALSE(stick.hasOverride());
  EXPECT_EQ(stick.value(), glm::vec2(0.0f));
  EXPECT_EQ(error({{"cmd", "joystick"}, {"x", 2}, {"y", 0}}), "\"x\" and \"y\" must be in [-1, 1]");
}

// A character that walks where the stick points, as the game's will.
struct Walker : Behaviour {
  float speed = 4.0f;
  float widest = 0.0f;  // the largest |z| it went through
  // Looks the stick up on each frame because a test destroys the canvas during a walk, and a
  // pointer kept from before would dangle. The stick's x moves along world x and its y along world
  // z. The step scales with deltaTime, so the character stands still while time is frozen.
  void update() override {
    Node* stick = scene().findByName("joymove");
    if (!stick) return;
    const glm::vec2 v = stick->getComponent<VirtualJoystick>()->value();
    node().setLocalPosition(node().localPosition() + glm::vec3(v.x, 0.0f, v.y) * speed * time().deltaTime);
    widest = std::max(widest, std::abs(node().localPosition().z));
  }
};

// Puts a Walker at the origin and a bench at (5, 0, 3), sqrt(34) or about 5.83 m away, with a
// stick for walk_to to steer by. Nothing physical is attached to the character, so in this fixture
// only the chosen path keeps it out of walls.
class WalkToTest : public SessionUiTest {
 protected:
  WalkToTest() {
    stick = &uiNode(canvas, "joymove", {0, 0}, {1920, 1080}).addComponent<VirtualJoystick>();
    Node& character = engine.scene().createNode("Player");
    walker = &character.addComponent<Walker>();
    // Searches by name on each call, so after a scene load it finds no player instead of handing
    // out a pointer to a destroyed node.
    context.player = [this] { return engine.scene().findByName("Player"); };
    engine.scene().createNode("Bench").setLocalPosition({5.0f, 0.0f, 3.0f});
  }
  // Distance on the ground only; a difference in height does not count.
  float distanceTo(const char* name) {
    const glm::vec3 d = engine.scene().findByName(name)->position() - walker->node().position();
    return glm::length(glm::vec2(d.x, d.z));
  }
  VirtualJoystick* stick = nullptr;
  Walker* walker = nullptr;
};

TEST_F(WalkToTest, WalksUntilCloseAndLetsGoOfTheStick) {
  const json a = ok({{"cmd", "walk_to"}, {"node", "Bench"}, {"timeout", 10}});
  EXPECT_EQ(a["arrived"], true);
  EXPECT_EQ(a["outcome"], "arrived");
  EXPECT_LE(distanceTo("Bench"), 0.3f);
  // About 5.5 m have to be covered before the 0.3 m arrival distance is reached, which takes some
  // 1.4 s at 4 m/s. A jump to the target would take less than 1.
  EXPECT_GT(a["seconds"].get<double>(), 1.0);  // 5.8 m at 4 m/s takes time
  EXPECT_FALSE(stick->hasOverride());
}

TEST_F(WalkToTest, ATriggerAroundTheTargetCountsAsArrived) {
  Node& zone = engine.scene().findByName("Bench")->createChild("Zone");
  // Scaled to 3 m, the trigger reaches 1.5 m from the bench along x and z, well beyond the usual
  // arrival distance of 0.3 m.
  zone.setLocalScale({3.0f, 2.0f, 3.0f});
  zone.addComponent<BoxCollider>().setTrigger(true);
  ok({{"cmd", "frames"}, {"n", 1}});
  const json a = ok({{"cmd", "walk_to"}, {"node", "Bench"}, {"timeout", 10}});
  EXPECT_EQ(a["arrived"], true);
  EXPECT_GT(distanceTo("Bench"), 1.0f);  // stopped at the zone's edge, not at its centre
}

// A zone smaller than the arrival distance around its node: the walk goes on until the
// character's capsule is inside it, where the zone takes a character.
class WalkIntoASmallZone : public WalkToTest {
 protected:
  WalkIntoASmallZone() {
    walker->node().addComponent<CharacterController>().setRadius(0.12f);
    Node& bench = *engine.scene().findByName("Bench");
    bench.setLocalPosition({5.0f, 0.0f, 0.0f});  // met square on: 0.3 m from it is 0.16 m from the box
    zone = &bench.addComponent<BoxCollider>();
    zone->setTrigger(true);
    // The box reaches 0.14 m from the node, and with the capsule's radius of 0.12 the two touch at
    // 0.26 m. Stopping at the usual 0.3 m would therefore leave the character just outside.
    zone->setSize({0.28f, 1.0f, 0.28f});
    ok({{"cmd", "frames"}, {"n", 1}});
  }
  // A result below the capsule's radius of 0.12 means that the capsule and the box overlap.
  float intoZone() const {  // how far the capsule's centre is from the box, on the ground
    const glm::vec3 p = walker->node().position(), q = zone->closestPoint(p);
    return glm::length(glm::vec2(p.x - q.x, p.z - q.z));
  }
  BoxCollider* zone = nullptr;
};

TEST_F(WalkIntoASmallZone, ArrivesOnlyStandingInIt) {
  const json a = ok({{"cmd", "walk_to"}, {"node", "Bench"}, {"timeout", 10}});
  EXPECT_EQ(a["outcome"], "arrived");
  EXPECT_LT(intoZone(), 0.12f);  // the capsule overlaps the box (0.3 m from its node does not)
}

TEST_F(WalkIntoASmallZone, TheZoneTakingTheJoystickAsTheCharacterStepsInIsAnArrival) {
  // As a station does: on entry it switches its own trigger off and takes the joystick.
  context.joystickBlocked = [this] {
    if (intoZone() < 0.12f) zone->setEnabled(false);
    return !zone->enabled();
  };
  const json a = ok({{"cmd", "walk_to"}, {"node", "Bench"}, {"timeout", 10}});
  EXPECT_EQ(a["outcome"], "arrived");
}

// The box's near edge is at 5 - 0.14 = 4.86, so a block just past x = 4.4 finds the capsule still
// clear of it. Being near the target when the stick is taken is not enough to count as arrived.
TEST_F(WalkIntoASmallZone, AnotherZoneTakingTheJoystickNearItIsNoArrival) {
  context.joystickBlocked = [this] { return walker->node().position().x > 4.4f; };  // 0.46 m short
  const json a = ok({{"cmd", "walk_to"}, {"node", "Bench"}, {"timeout", 10}});
  EXPECT_EQ(a["outcome"], "blocked");
  EXPECT_EQ(a["arrived"], false);
}

TEST_F(WalkToTest, StopsWhenTheGameTakesTheJoystickAway) {
  // The bench is at x = 5, so the stick is taken with about 3 m still to go.
  context.joystickBlocked = [this] { return walker->node().position().x > 2.0f; };
  const json a = ok({{"cmd", "walk_to"}, {"node", "Bench"}, {"timeout", 10}});
  EXPECT_EQ(a["arrived"], false);
  EXPECT_EQ(a["outcome"], "blocked");
  EXPECT_GT(distanceTo("Bench"), 0.3f);
}

TEST_F(WalkToTest, GivesUpAtTheTimeoutEvenWhileTimeIsFrozen) {
  // With timeScale 0 the character never moves and scaled time stands still. The timeout has to be
  // counted apart from scaled time, or this walk would not end.
  ok({{"cmd", "set"}, {"path", "timeScale"}, {"value", 0}});
  const json a = ok({{"cmd", "walk_to"}, {"node", "Bench"}, {"timeout", 1}});
  EXPECT_EQ(a["outcome"], "timeout");
  // The tolerance leaves room for the walk to end on a whole frame and not exactly at one second.
  EXPECT_NEAR(a["seconds"].get<double>(), 1.0, 0.02);
  EXPECT_FALSE(stick->hasOverride());
}

TEST_F(WalkToTest, FollowsTheNavmeshAroundAWall) {
  Node& floor = engine.scene().createNode("Floor");
  floor.setLocalScale({30.0f, 0.2f, 30.0f});
  // Half the 0.2 m thickness is 0.1, so this puts the top of the floor at y = 0, where the
  // character walks.
  floor.setLocalPosition({0.0f, -0.1f, 0.0f});
  floor.addComponent<BoxCollider>();
  floor.addComponent<NavMeshSurface>();
  Node& wall = engine.scene().createNode("Wall");
  wall.setLocalPosition({2.5f, 1.0f, 0.0f});
  wall.setLocalScale({0.5f, 2.0f, 6.0f});  // z from -3 to 3, across the straight line
  wall.addComponent<BoxCollider>();
  engine.scene().findByName("Bench")->setLocalPosition({5.0f, 0.0f, 0.0f});
  const json a = ok({{"cmd", "walk_to"}, {"node", "Bench"}, {"timeout", 20}});
  EXPECT_EQ(a["arrived"], true);
  // The character has no collider and could pass straight through the wall with z near 0. Going
  // beyond 3 therefore shows that the path led around the end, not that the wall pushed it aside.
  EXPECT_GT(walker->widest, 3.0f);  // went round the wall's end
}

// Game code that pulls the world away a few frames into a walk.
struct AfterFrames : Behaviour {
  int frames = 0;
  std::function<void()> then;
  void update() override {
    // == and not >= makes the callback run a single time, on the tenth update. It is the last
    // thing done here because it may tear down the scene this object belongs to.
    if (++frames == 10 && then) then();
  }
};

TEST_F(WalkToTest, ASceneLoadInTheMiddleEndsTheWalkCleanly) {
  engine.scene().createNode("Timer").addComponent<AfterFrames>().then = [this] { engine.scenes().load("Scenes/Test"); };
  const json a = ok({{"cmd", "walk_to"}, {"node", "Bench"}, {"timeout", 10}});
  EXPECT_EQ(a["arrived"], false);
  EXPECT_EQ(a["outcome"], "no_character");  // the character went with the old scene
  EXPECT_EQ(engine.scene().name(), "Scenes/Test");
  // The session must still take commands after its walk lost the scene.
  EXPECT_EQ(ok({{"cmd", "frames"}, {"n", 1}})["frames"], 1);
}

TEST_F(WalkToTest, AJoystickGoneInTheMiddleFailsTheWalk) {
  // The character and the bench stay; the HUD with the stick is replaced.
  engine.scene().createNode("Timer").addComponent<AfterFrames>().then = [this] { canvas.destroy(); };
  // Losing the stick fails the command, while losing the character in the test above is an outcome
  // in a successful answer. The 10 frames are those AfterFrames waits before it destroys the
  // canvas.
  EXPECT_EQ(error({{"cmd", "walk_to"}, {"node", "Bench"}, {"timeout", 10}}),
            "walk_to stopped after 10 frames: the joystick is gone (scene '')");
  EXPECT_EQ(ok({{"cmd", "frames"}, {"n", 1}})["frames"], 1);
  EXPECT_EQ(error({{"cmd", "joystick"}, {"x", 1}, {"y", 0}}), "no VirtualJoystick in scene ''");
}

TEST_F(WalkToTest, NeedsATargetAndACharacter) {
  EXPECT_EQ(error({{"cmd", "walk_to"}, {"node", "Nowhere"}}), "no node named 'Nowhere' in scene ''");
  // The hook is still set but returns null. Bench exists, so the missing character is all that is
  // left to refuse.
  context.player = [] { return nullptr; };
  EXPECT_EQ(error({{"cmd", "walk_to"}, {"node", "Bench"}}), "no player character in scene ''");
}

}  // namespace
}  // namespace gr::automation
