/*
 * Drives the on-screen joystick with touches, keys, gamepad axes and scripted overrides, and
 * checks the one value that comes out of them. The fixture builds the node tree the component
 * expects, and each test injects input and runs whole engine frames, so the UI, the input views
 * and the joystick work together as in a game. A touch has to begin in the joystick's area to take
 * hold, and the centre is wherever that touch landed.
 */
#include "engine/input/virtual_joystick.h"

#include <gtest/gtest.h>

#include "../ui/ui_fixture.h"
#include "engine/ui/button.h"

namespace gr::test {
namespace {

// "joymove" fills the left half of the screen; its base (200x200) hides until touched.
class JoystickTest : public UiFixture {
 protected:
  JoystickTest() {
    Node& joy = box(canvasNode, "joymove", {0, 0}, {0, 0}, false, {0, 0}, {0.5f, 1});
    Node& base = box(joy, "Background", {0, 0}, {200, 200});
    // The handle's anchors sit in the middle of the base, so its anchored position is directly the
    // offset from the base's centre.
    box(base, "Handle", {0, 0}, {80, 80}, true, {0.5f, 0.5f}, {0.5f, 0.5f});
    stick = &joy.addComponent<VirtualJoystick>();
  }
  Node& base() { return *canvasNode.find("joymove/Background"); }
  Node& handle() { return *canvasNode.find("joymove/Background/Handle"); }
  void expectValue(glm::vec2 v) {
    EXPECT_NEAR(stick->horizontal(), v.x, 1e-4f);
    EXPECT_NEAR(stick->vertical(), v.y, 1e-4f);
  }
  VirtualJoystick* stick = nullptr;
};

TEST_F(JoystickTest, FloatsToTheTouchAndFollowsTheFingerWithinItsRadius) {
  frame();
  EXPECT_FALSE(base().activeSelf());
  touch(1, TouchPhase::Began, {500, 400});
  frame();
  ASSERT_TRUE(stick->pressed());
  EXPECT_TRUE(base().activeSelf());
  EXPECT_EQ(screenRectOf(base()).center(), glm::vec2(500, 400));
  EXPECT_EQ(input().frameTouches().size(), 1u);  // the game still sees the touch (jumps)

  // The base is 200 wide, so the radius is 100 and a value is the offset divided by 100. The
  // finger went down at (500, 400): moving to (530, 440) gives (0.3, 0.4), while (505, 400) gives
  // 0.05, which the dead zone turns into zero for the handle too.
  struct Step {
    glm::vec2 at, value, handle;
  } steps[] = {
      {{550, 400}, {0.5f, 0}, {50, 0}},     {{500, 330}, {0, -0.7f}, {0, -70}},
      {{800, 400}, {1, 0}, {100, 0}},                                      // past the radius: clamped
      {{530, 440}, {0.3f, 0.4f}, {30, 40}}, {{505, 400}, {0, 0}, {0, 0}},  // inside the dead zone
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at.x);
    touch(1, TouchPhase::Moved, s.at);
    frame();
    expectValue(s.value);
    EXPECT_NEAR(handle().rect->anchoredPosition.x, s.handle.x, 1e-3f);
    EXPECT_NEAR(handle().rect->anchoredPosition.y, s.handle.y, 1e-3f);
  }
  touch(1, TouchPhase::Moved, {500, 480});
  frame();
  // The direction has length 1 whenever the stick is moved, and the magnitude tells how far: 80 of
  // 100.
  EXPECT_EQ(stick->direction(), glm::vec2(0, 1));
  EXPECT_NEAR(stick->magnitude(), 0.8f, 1e-4f);
  touch(1, TouchPhase::Ended, {500, 480});
  frame();
  EXPECT_FALSE(stick->pressed());
  EXPECT_FALSE(base().activeSelf());
  expectValue({0, 0});
}

TEST_F(JoystickTest, IgnoresTouchesOutsideItsAreaAndOnTheUi) {
  Node& button = box(canvasNode, "Jump", {300, 300}, {100, 100});
  button.addComponent<Button>();
  touch(1, TouchPhase::Began, {1500, 400});  // right half: not the joystick's
  // This point lies inside the joystick's area, but the button there takes the touch first.
  touch(2, TouchPhase::Began, {300, 300});   // on a button
  frame();
  EXPECT_FALSE(stick->pressed());
  touch(3, TouchPhase::Began, {400, 600});  // a second finger in the area takes it
  frame();
  EXPECT_EQ(stick->touchId(), 3);
}

TEST_F(JoystickTest, PressAndReleaseReportWhereTheGameTimesItsJump) {
  std::vector<glm::vec2> presses, releases;
  stick->onPress.addListener([&](glm::vec2 p) { presses.push_back(p); });
  stick->onRelease.addListener([&](glm::vec2 p) { releases.push_back(p); });
  tap({600, 500});
  frame();
  // One tap gives exactly one press and one release, both at the tapped point, even though the
  // finger was down so briefly.
  EXPECT_EQ(presses, std::vector<glm::vec2>{glm::vec2(600, 500)});
  EXPECT_EQ(releases, std::vector<glm::vec2>{glm::vec2(600, 500)});
}

TEST_F(JoystickTest, KeyboardAndGamepadMoveItTheSameWay) {
  input().injectKey("W", true);
  frame();
  expectValue({0, 1});
  input().injectKey("D", true);
  frame();
  EXPECT_NEAR(stick->magnitude(), 1.0f, 1e-4f);
  // Two keys would give (1, 1), with a length of 1.41. Scaling it back to 1 leaves 0.7071 on each
  // axis, so diagonals are no faster.
  EXPECT_NEAR(stick->horizontal(), 0.70710678f, 1e-4f);
  input().injectKey("W", false);
  input().injectKey("D", false);
  input().injectKey("Left", true);
  frame();
  expectValue({-1, 0});
  input().injectKey("Left", false);
  input().setGamepadConnected(true);
  input().injectGamepadAxis(GamepadAxis::LeftX, 0.05f);  // inside the dead zone
  frame();
  expectValue({0, 0});
  input().injectGamepadAxis(GamepadAxis::LeftX, 0.5f);
  input().injectKey("S", true);
  frame();
  EXPECT_NEAR(stick->magnitude(), 1.0f, 1e-4f);  // combined, clamped to 1
  EXPECT_LT(stick->vertical(), 0.0f);
  EXPECT_GT(stick->horizontal(), 0.0f);
}

TEST_F(JoystickTest, OverrideWinsUntilZeroReleasesIt) {
  input().injectKey("W", true);
  frame();
  // Overrides apply at once, without a frame, and beat the held key. Longer vectors are cut to
  // length 1, so (3, 4) does not read as 5.
  stick->setOverride({1, 0});
  expectValue({1, 0});
  frame();
  expectValue({1, 0});
  stick->setOverride({3, 4});
  EXPECT_NEAR(stick->magnitude(), 1.0f, 1e-4f);
  stick->setOverride({0, 0});
  EXPECT_FALSE(stick->hasOverride());
  // The W key was held all along, so its value is back as soon as the override is gone.
  expectValue({0, 1});
}

TEST_F(JoystickTest, SwitchedOffReadsZeroAndDropsItsTouch) {
  touch(1, TouchPhase::Began, {500, 400});
  touch(1, TouchPhase::Moved, {600, 400});
  frame();
  // Two frames are needed: the first shows the touch beginning, the second its move.
  frame();
  expectValue({1, 0});
  stick->node().setActive(false);
  // Read before another frame runs, so switching off has to clear the value and the touch
  // immediately.
  expectValue({0, 0});
  EXPECT_FALSE(stick->pressed());
  // Finger 1 is still down, but only a touch that begins now can take the stick.
  stick->node().setActive(true);
  frame();
  expectValue({0, 0});  // the old finger does not grab it back
}

// What a character reads in fixedUpdate on the frame the finger moved.
class StickReader : public Behaviour {
 public:
  VirtualJoystick* stick = nullptr;
  std::vector<glm::vec2> seen;
  void fixedUpdate() override { seen.push_back(stick->value()); }
};

TEST_F(JoystickTest, FixedUpdateSeesTheValueOfTheSameFrame) {
  auto& reader = engine.scene().createNode("Character").addComponent<StickReader>();
  reader.stick = stick;
  frame();
  touch(1, TouchPhase::Began, {500, 400});
  touch(1, TouchPhase::Moved, {500, 450});
  frame();
  frame();
  // Each frame ran one fixed step: one before the touch, one as it began and one as it moved. The
  // move of 50 over a radius of 100 gives 0.5 in the very step of its frame, not one later.
  ASSERT_EQ(reader.seen.size(), 3u);
  EXPECT_EQ(reader.seen[1], glm::vec2(0.0f));  // the base appears where the finger landed
  EXPECT_NEAR(reader.seen[2].y, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace gr::test
