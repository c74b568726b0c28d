/*
 * Feeds touches, mouse, keys and gamepad events into `Input` by hand and checks what game code
 * then reads. Injected events wait until `beginFrame()`, which makes them visible in two views:
 * the frame view moves on with each `beginFrame()`, the fixed-step view with each
 * `endFixedStep()`. A flag on the attached `Time` picks the view that a read gets. A touch or key
 * shows one edge per step of a view, so a press and release injected together come out one after
 * the other. The last test repeats the short tap through a real `Engine`, whose own frame loop
 * makes these calls.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/engine.h"
#include "engine/input/null_vibration.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace gr {
namespace {

const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "B";
    case TouchPhase::Moved: return "M";
    case TouchPhase::Stationary: return "S";
    case TouchPhase::Ended: return "E";
    case TouchPhase::Canceled: return "C";
  }
  return "?";
}

// Drives an Input by hand: frames and fixed steps in any pattern, reading either view.
class InputTest : public ::testing::Test {
 protected:
  // `Input` is given the address of `time`, so `time` is declared first and outlives `input`.
  InputTest() { input.attachClock(&time); }
  void beginFrame(double dt = 1.0 / 60) {
    // The clock moves before the input frame starts, so that events are handled at the new time;
    // the tap-count test depends on these steps.
    time.unscaledTime += dt;
    input.beginFrame();
  }
  void fixedStep() { input.endFixedStep(); }
  // The current view as "id:phase" entries, e.g. "1B 2M".
  std::string view(bool fixed) {
    // `touches()` looks at this flag to choose the view. It goes back to false below, so that
    // direct reads in the tests get the frame view again.
    time.inFixedStep = fixed;
    std::string s;
    for (const Touch& t : input.touches()) s += (s.empty() ? "" : " ") + std::to_string(t.id) + phaseName(t.phase);
    time.inFixedStep = false;
    return s;
  }
  void touch(int id, TouchPhase p, float x = 100, float y = 100) { input.injectTouch(id, p, x, y); }

  Time time;
  Input input;
};

TEST_F(InputTest, TapWithinOneFrameShowsBeganThenEndedInTheFrameView) {
  touch(1, TouchPhase::Began);
  touch(1, TouchPhase::Ended);
  beginFrame();
  // Both events were queued before this frame, yet only the first edge shows. The end waits for
  // the next frame, otherwise code that polls once a frame would miss the tap.
  EXPECT_EQ(view(false), "1B");
  beginFrame();
  EXPECT_EQ(view(false), "1E");
  beginFrame();
  EXPECT_EQ(view(false), "");
}

TEST_F(InputTest, FixedViewKeepsAnEdgeUntilAFixedStepHasSeenIt) {
  touch(1, TouchPhase::Began);
  touch(1, TouchPhase::Ended);
  beginFrame();  // a frame too short for a fixed step
  beginFrame();  // another one
  EXPECT_EQ(view(true), "1B");
  fixedStep();
  EXPECT_EQ(view(true), "1E");
  beginFrame();  // still unread by a fixed step: kept
  EXPECT_EQ(view(true), "1E");
  fixedStep();
  EXPECT_EQ(view(true), "");
}

TEST_F(InputTest, SeveralFixedStepsInOneFrameSeeTheEdgesInOrder) {
  touch(1, TouchPhase::Began);
  touch(2, TouchPhase::Began);
  touch(1, TouchPhase::Ended);
  beginFrame();
  std::vector<std::string> steps;
  for (int i = 0; i < 3; ++i) {
    steps.push_back(view(true));
    fixedStep();
  }
  // Step 1 shows both begins, and the end of touch 1 waits because that touch has already used its
  // edge. Step 2 shows the end, while touch 2 has nothing new and reads as stationary. By step 3
  // touch 1 is gone.
  EXPECT_EQ(steps, (std::vector<std::string>{"1B 2B", "1E 2S", "2S"}));
}

TEST_F(InputTest, MovesBetweenEdgesMergeIntoOneMove) {
  touch(1, TouchPhase::Began, 10, 10);
  beginFrame();
  touch(1, TouchPhase::Moved, 20, 10);
  touch(1, TouchPhase::Moved, 30, 15);
  touch(1, TouchPhase::Moved, 35, 20);
  beginFrame();
  const Touch& t = input.frameTouches().at(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.position, glm::vec2(35, 20));
  // The delta spans all three merged moves, from (10, 10) to (35, 20), not just the last one from
  // (30, 15).
  EXPECT_EQ(t.deltaPosition, glm::vec2(25, 10));
  EXPECT_EQ(t.startPosition, glm::vec2(10, 10));
  beginFrame();
  EXPECT_EQ(input.frameTouches().at(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.frameTouches().at(0).deltaPosition, glm::vec2(0.0f));
}

TEST_F(InputTest, ReferencePositionUsesTheCanvasScale) {
  input.setScreen({960, 540}, 0.5f);
  touch(1, TouchPhase::Began, 100, 50);
  beginFrame();
  // Screen position divided by the scale: 100 / 0.5 = 200 and 50 / 0.5 = 100.
  EXPECT_EQ(input.frameTouches().at(0).referencePosition, glm::vec2(200, 100));
}

TEST_F(InputTest, StrayAndRepeatedEventsAreSanitised) {
  touch(5, TouchPhase::Moved);  // never began
  touch(5, TouchPhase::Ended);
  beginFrame();
  EXPECT_EQ(view(false), "");
  touch(1, TouchPhase::Began);
  beginFrame();
  touch(1, TouchPhase::Began, 300, 300);  // the end was lost
  beginFrame();
  // A second begin for an id that is still down first cancels the old touch. The new begin needs
  // its own frame, so it shows one frame later with its own position.
  EXPECT_EQ(view(false), "1C");
  beginFrame();
  EXPECT_EQ(view(false), "1B");
  EXPECT_EQ(input.frameTouches().at(0).position, glm::vec2(300, 300));
}

TEST_F(InputTest, QuickSecondTapCountsUp) {
  touch(1, TouchPhase::Began, 100, 100);
  touch(1, TouchPhase::Ended, 100, 100);
  beginFrame(0.1);
  touch(1, TouchPhase::Began, 110, 100);
  beginFrame(0.1);
  // The frame before this one showed the end of the first tap, so the second begin becomes visible
  // only here.
  beginFrame(0.1);
  EXPECT_EQ(input.frameTouches().at(0).tapCount, 2);
  touch(1, TouchPhase::Ended, 110, 100);
  beginFrame(1.0);
  beginFrame(1.0);
  touch(1, TouchPhase::Began, 110, 100);  // too late
  beginFrame();
  EXPECT_EQ(input.frameTouches().at(0).tapCount, 1);
}

TEST_F(InputTest, TouchesTheUiClaimsNeverReachTheGameViews) {
  input.setUiClaim([](int, glm::vec2 p) { return p.x < 500; });
  touch(1, TouchPhase::Began, 100, 100);
  touch(2, TouchPhase::Began, 900, 100);
  // The claim is decided where the touch begins: x = 100 is below 500, so the move to x = 900 does
  // not hand it to the game.
  touch(1, TouchPhase::Moved, 900, 100);  // stays the UI's wherever it goes
  beginFrame();
  EXPECT_EQ(view(false), "2B");
  EXPECT_EQ(view(true), "2B");
  EXPECT_TRUE(input.isUiTouch(1));
  EXPECT_FALSE(input.isUiTouch(2));
  const auto events = input.takeUiEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].phase, TouchPhase::Moved);
  touch(1, TouchPhase::Ended, 900, 100);
  beginFrame();
  EXPECT_FALSE(input.isUiTouch(1));
  // One event, the end: the earlier `takeUiEvents()` call emptied the queue.
  EXPECT_EQ(input.takeUiEvents().size(), 1u);
}

TEST_F(InputTest, MouseIsTouchZeroOnlyWhileTheButtonIsDown) {
  input.injectMouseMove(10, 10);
  beginFrame();
  EXPECT_EQ(view(false), "");
  EXPECT_EQ(input.mousePosition(), glm::vec2(10, 10));
  input.injectMouseButton(true, 20, 20);
  // A move in the same frame as the press does not replace the begin; it is held back and shows as
  // "0M" a frame later.
  input.injectMouseMove(30, 20);
  beginFrame();
  EXPECT_EQ(view(false), "0B");
  beginFrame();
  EXPECT_EQ(view(false), "0M");
  input.injectMouseButton(false, 30, 20);
  beginFrame();
  EXPECT_EQ(view(false), "0E");
}

TEST_F(InputTest, KeyEdgesFollowTheSameRule) {
  input.injectKey("w", true);
  input.injectKey(Key::W, false);
  beginFrame();
  EXPECT_TRUE(input.getKeyDown("W"));
  EXPECT_TRUE(input.getKey(Key::W));
  // No fixed step has finished yet, so the fixed view is still on the press, and it stays there
  // after the frame view has gone on to the release.
  time.inFixedStep = true;
  EXPECT_TRUE(input.getKeyDown(Key::W));
  time.inFixedStep = false;
  beginFrame();
  EXPECT_FALSE(input.getKeyDown(Key::W));
  EXPECT_TRUE(input.getKeyUp(Key::W));
  EXPECT_FALSE(input.getKey(Key::W));
  time.inFixedStep = true;
  EXPECT_TRUE(input.getKeyDown(Key::W));  // no fixed step has run yet
  fixedStep();
  EXPECT_TRUE(input.getKeyUp(Key::W));
  fixedStep();
  EXPECT_FALSE(input.getKeyUp(Key::W));
}

TEST_F(InputTest, HeldKeyRepeatsChangeNothingAndNamesResolve) {
  input.injectKey(Key::Space, true);
  beginFrame();
  input.injectKey(Key::Space, true);  // auto-repeat
  beginFrame();
  EXPECT_TRUE(input.getKey("space"));
  EXPECT_FALSE(input.getKeyDown(Key::Space));
  EXPECT_EQ(keyFromName("Esc"), Key::Escape);
  EXPECT_EQ(keyFromName("UpArrow"), Key::Up);
  EXPECT_EQ(keyFromName("f12"), Key::F12);
  EXPECT_EQ(keyName(Key::LeftShift), "LeftShift");
  EXPECT_EQ(keyFromName("Hyper"), Key::Unknown);
  EXPECT_FALSE(input.getKey("Hyper"));

  std::vector<std::string> logged;
  log::setStderr(false);
  // The lambda holds `logged` by reference, so the capture is removed again before `logged` goes
  // out of scope. Stderr is off meanwhile to keep the expected error out of the test output.
  log::setCapture([&](log::Level, std::string_view, std::string_view m) { logged.emplace_back(m); });
  input.injectKey("Hyper", true);
  log::setCapture(nullptr);
  log::setStderr(true);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("Failed to inject key 'Hyper'"), std::string::npos);
}

TEST_F(InputTest, GamepadButtonsHaveEdgesAndAxesTheLatestValue) {
  input.setGamepadConnected(true);
  input.injectGamepadButton(GamepadButton::A, true);
  input.injectGamepadAxis(GamepadAxis::LeftX, 0.5f);
  input.injectGamepadAxis(GamepadAxis::LeftY, -2.0f);
  EXPECT_EQ(input.leftStick(), glm::vec2(0.0f));  // applied at the frame start
  beginFrame();
  EXPECT_TRUE(input.getButtonDown(GamepadButton::A));
  EXPECT_TRUE(input.getButton(GamepadButton::A));
  // The injected -2 is limited to -1.
  EXPECT_EQ(input.leftStick(), glm::vec2(0.5f, -1.0f));
  // Disconnecting releases the held button and centres the stick, so nothing stays pressed on a
  // pad that is gone.
  input.setGamepadConnected(false);
  beginFrame();
  EXPECT_TRUE(input.getButtonUp(GamepadButton::A));
  EXPECT_EQ(input.leftStick(), glm::vec2(0.0f));
}

TEST_F(InputTest, ReleaseAllCancelsTouchesAndReleasesKeys) {
  touch(1, TouchPhase::Began);
  input.injectKey(Key::A, true);
  beginFrame();
  input.releaseAll();
  beginFrame();
  EXPECT_EQ(view(false), "1C");
  EXPECT_TRUE(input.getKeyUp(Key::A));
}

TEST(InputVibration, NullByDefaultAndReplaceable) {
  Input input;
  input.vibration().vibrate(40);
  auto* null = dynamic_cast<NullVibration*>(&input.vibration());
  ASSERT_NE(null, nullptr);
  EXPECT_EQ(null->count(), 1);
  EXPECT_EQ(null->lastMilliseconds(), 40);

  struct Recording : Vibration {
    // The device is moved into `input`, so it records into a vector that the test still owns.
    std::vector<int>* out;
    void vibrate(int ms) override { out->push_back(ms); }
  };
  std::vector<int> got;
  auto device = std::make_unique<Recording>();
  device->out = &got;
  input.setVibration(std::move(device));
  input.vibration().vibrate(15);
  EXPECT_EQ(got, std::vector<int>{15});
}

// -- through the engine's frame: what game code in fixedUpdate and update sees

class TouchRecorder : public Behaviour {
 public:
  void fixedUpdate() override { record(fixed); }
  void update() override { record(updates); }
  std::vector<std::string> fixed, updates;

 private:
  void record(std::vector<std::string>& out) {
    // A call that sees no touches adds nothing, so the lists hold only the steps and frames in
    // which a touch was visible.
    for (const Touch& t : engine().input().touches()) out.push_back(std::to_string(t.id) + phaseName(t.phase));
  }
};

TEST(InputInEngine, ShortTapIsSeenByTheNextFixedUpdateAndByUpdate) {
  Engine engine;
  auto& rec = engine.scene().createNode("Player").addComponent<TouchRecorder>();
  engine.frame(0.02f);  // start() runs, one fixed step
  engine.input().injectTouch(3, TouchPhase::Began, 700, 300);
  engine.input().injectTouch(3, TouchPhase::Ended, 700, 300);
  engine.frame(0.01f);  // too short for a fixed step (0.02 s)
  EXPECT_TRUE(rec.fixed.empty());
  EXPECT_EQ(rec.updates, std::vector<std::string>{"3B"});
  // 0.01 + 0.01 reaches the 0.02 s step, so `fixedUpdate` sees the begin here, while `update` is
  // already on the end. Two more short frames bring the end to the second step.
  engine.frame(0.01f);  // the first fixed step
  engine.frame(0.01f);
  engine.frame(0.01f);  // the second fixed step
  // Long enough for further fixed steps, which must add nothing to either list.
  engine.frame(0.05f);
  EXPECT_EQ(rec.fixed, (std::vector<std::string>{"3B", "3E"}));
  EXPECT_EQ(rec.updates, (std::vector<std::string>{"3B", "3E"}));
}

}  // namespace
}  // namespace gr
