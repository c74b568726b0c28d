/*
 * Drives one animator through a small in-memory graph and checks its states, parameters, events
 * and waits after a counted number of frames. The fixture class registers the clips and the graph
 * and puts the animator on a node with an event recorder, so a test begins in the default state
 * with no time played. Tests then set parameters or call play, advance whole frames, and read back
 * the state, the normalized time and the recorded calls. Steps such as 0.125 s are exact in
 * binary, which lets times be compared for equality and events fall precisely on a frame's end.
 */
#include <gtest/gtest.h>

#include "anim_test_support.h"

namespace gr::test {
namespace {

// Loop:   1 s loop with a mid event and an end event.
// Short:  0.25 s loop (several loops in one long frame).
// Once:   0.5 s one-shot with an end event.
const char* kClips = R"({"clips": [
  {"name": "Loop", "length": 1.0, "loop": true, "events": [
     {"normalizedTime": 0.5, "function": "mid"},
     {"normalizedTime": 1.0, "function": "endOfAnimation", "string": "lifting"}]},
  {"name": "Short", "length": 0.25, "loop": true, "events": [
     {"normalizedTime": 0.5, "function": "mid"}, {"function": "end"}]},
  {"name": "Once", "length": 0.5, "loop": false, "events": [{"function": "endOfAnimationJump"}]},
  {"name": "Start", "length": 1.0, "events": [{"normalizedTime": 0.0, "function": "start"}]}
]})";

// Idle, Walk and Lift all play Loop, so an event name alone does not tell which state fired it. A
// condition with just a parameter name asks for true, for bools and triggers alike. A transition
// with both conditions and an exitTime needs both to be met.
const char* kGraph = R"({
  "clips": "test",
  "defaultState": "Idle",
  "parameters": [
    {"name": "is_walk", "type": "bool"},
    {"name": "is_jump", "type": "trigger"},
    {"name": "isKick", "type": "int", "default": 0},
    {"name": "is_lift", "type": "bool"},
    {"name": "stop", "type": "bool"}
  ],
  "states": [
    {"name": "Idle", "clip": "Loop"},
    {"name": "Walk", "clip": "Loop", "speed": 2},
    {"name": "Jump", "clip": "Once"},
    {"name": "Kick", "clip": "Once"},
    {"name": "Lift", "clip": "Loop"},
    {"name": "Short", "clip": "Short"},
    {"name": "Start", "clip": "Start"},
    {"name": "Empty"}
  ],
  "transitions": [
    {"from": "Any State", "to": "Jump", "conditions": [{"parameter": "is_jump"}], "duration": 0.1},
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "is_walk"}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "is_walk", "value": false}]},
    {"from": "Idle", "to": "Kick", "conditions": [{"parameter": "isKick", "op": ">=", "value": 2}]},
    {"from": "Idle", "to": "Lift", "conditions": [{"parameter": "is_lift"}]},
    {"from": "Lift", "to": "Idle", "conditions": [{"parameter": "is_lift", "value": false}], "exitTime": 1.0},
    {"from": ["Jump", "Kick"], "to": "Idle", "exitTime": 1.0},
    {"from": "Empty", "to": "Idle", "conditions": [{"parameter": "stop"}], "exitTime": 1.0}
  ]
})";

class AnimatorTest : public AnimFixture {
 protected:
  // Clips and graph are registered before the animator that names them is created; otherwise the
  // library would look for their files in the empty content folder.
  AnimatorTest() {
    addClips("test", kClips);
    addGraph("Test", kGraph);
    anim = &makeAnimator("Test");
  }
  Animator* anim = nullptr;
};

// ---------------------------------------------------------------- transitions

TEST_F(AnimatorTest, StartsInTheDefaultStateAndFollowsBoolsBothWays) {
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_EQ(anim->currentClipName(), "Loop");
  run(3, 0.125f);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  anim->setBool("is_walk", true);
  EXPECT_TRUE(anim->getBool("is_walk"));
  // The transition is taken before the frame's time is spent, so the whole 0.125 s already runs in
  // Walk: 0.125 * 2 / 1 s = 0.25.
  run(1, 0.125f);
  EXPECT_EQ(anim->currentStateName(), "Walk");
  // The state's own speed (2) multiplies the animator's.
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 0.25);
  anim->setBool("is_walk", false);
  run(1, 0.125f);
  EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, IntComparisonOnlyFiresAtTheThreshold) {
  anim->setInteger("isKick", 1);
  run(1, 0.125f);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  anim->setInteger("isKick", 2);
  run(1, 0.125f);
  EXPECT_EQ(anim->currentStateName(), "Kick");
  // Unlike a trigger, an int is not used up by the transition it allows.
  EXPECT_EQ(anim->getInteger("isKick"), 2);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionAndFiresOnce) {
  anim->setTrigger("is_jump");
  EXPECT_TRUE(anim->getBool("is_jump"));
  run(1, 0.125f);
  EXPECT_EQ(anim->currentStateName(), "Jump");
  EXPECT_FALSE(anim->getBool("is_jump"));
  // The fade lasts 0.1 s, less than this frame, yet it still counts as running because its clock
  // starts at zero on the frame that takes the transition.
  EXPECT_TRUE(anim->isInTransition());
  EXPECT_EQ(anim->previousStateName(), "Idle");
  // Jump (0.5 s) ends, goes back to Idle, and the spent trigger does not start it again.
  run(8, 0.125f);
  // Jump had 0.125 s in the first frame and needs three more frames to end. The other five would
  // be enough for a leftover trigger to start and even finish it a second time, which the count
  // below would show.
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_EQ(recorder->count("endOfAnimationJump()"), 1u);
}

TEST_F(AnimatorTest, AnyStateDoesNotRestartTheStateItLeadsTo) {
  anim->setTrigger("is_jump");
  // Two frames put the 0.5 s Jump at 0.5. The third brings it to 0.75, still short of the end,
  // where it would leave for Idle.
  run(2, 0.125f);
  const double before = anim->normalizedTime();
  anim->setTrigger("is_jump");  // pending until the state is left
  run(1, 0.125f);
  EXPECT_EQ(anim->currentStateName(), "Jump");
  EXPECT_GT(anim->normalizedTime(), before);
  EXPECT_TRUE(anim->getBool("is_jump"));
  anim->resetTrigger("is_jump");
  EXPECT_FALSE(anim->getBool("is_jump"));
}

TEST_F(AnimatorTest, ExitTimeHoldsTheLoopUntilItEndsThenCarriesTheRestOver) {
  anim->setBool("is_lift", true);
  run(1, 0.125f);
  ASSERT_EQ(anim->currentStateName(), "Lift");
  run(1, 0.125f);  // 0.25 of the loop
  anim->setBool("is_lift", false);
  run(5, 0.125f);  // 0.875: the condition holds but the loop is not over
  EXPECT_EQ(anim->currentStateName(), "Lift");
  // Idle plays the same clip with the same event, so the count must still be zero here for the
  // later call to be credited to the end of Lift's loop.
  EXPECT_EQ(recorder->count("endOfAnimation(lifting)"), 0u);
  run(1, 0.25f);  // crosses 1.0; the other 0.125 s goes on in Idle
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_EQ(recorder->count("endOfAnimation(lifting)"), 1u);
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 0.125);
}

TEST_F(AnimatorTest, ExitTimeOfALoopWaitsForTheNextLoopEndWhenTheConditionComesLate) {
  anim->setBool("is_lift", true);
  run(1, 0.125f);
  // The exit point comes round once per loop: at 1.25 the first end is already behind, so the next
  // chance is 2.0. Landing exactly on 2.0 counts as reaching it.
  run(9, 0.125f);  // 1.25 loops; the first end passed while is_lift held
  EXPECT_EQ(anim->currentStateName(), "Lift");
  anim->setBool("is_lift", false);
  run(5, 0.125f);  // 1.875
  EXPECT_EQ(anim->currentStateName(), "Lift");
  run(1, 0.125f);  // 2.0
  EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, StateWithoutClipCountsAsFinished) {
  ASSERT_TRUE(anim->play("Empty"));
  // A state without a clip reports 1.0, which meets an exitTime of 1.0 straight away. From then on
  // the condition on "stop" is all that holds the state.
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 1.0);
  EXPECT_EQ(anim->currentClipLength(), 0.0f);
  run(1, 0.125f);
  EXPECT_EQ(anim->currentStateName(), "Empty");
  anim->setBool("stop", true);
  run(1, 0.125f);
  EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, PlayJumpsAtOnceAndUnknownStatesAreRefused) {
  EXPECT_TRUE(anim->play("Kick"));
  // The state changes inside the call, without waiting for a frame and without a fade.
  EXPECT_EQ(anim->currentStateName(), "Kick");
  EXPECT_FALSE(anim->isInTransition());
  EXPECT_FALSE(anim->play("Nope"));
  EXPECT_EQ(anim->currentStateName(), "Kick");
  EXPECT_TRUE(loggedContaining("Failed to play state 'Nope'", "no such state"));
}

TEST_F(AnimatorTest, ReEnablingStartsTheDefaultStateAndKeepsParameters) {
  anim->setBool("is_walk", true);
  run(1, 0.125f);
  ASSERT_EQ(anim->currentStateName(), "Walk");
  anim->setEnabled(false);
  run(4, 0.125f);  // a disabled animator does not advance
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 0.25);
  anim->setEnabled(true);
  // Enabling returns to the default state at once, before a frame runs. The kept is_walk then
  // makes the next frame take the transition to Walk again.
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_TRUE(anim->getBool("is_walk"));
  run(1, 0.125f);
  EXPECT_EQ(anim->currentStateName(), "Walk");
}

TEST_F(AnimatorTest, ParametersOfTheWrongKindAreIgnoredAndUnknownOnesAreKept) {
  anim->setInteger("is_walk", 1);
  anim->setFloat("is_walk", 1.0f);
  EXPECT_FALSE(anim->getBool("is_walk"));
  // Two mismatched calls give a single line: the parameter is reported once, and the second call
  // is ignored quietly.
  EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                          [](const std::string& m) { return m.find("'is_walk'") != std::string::npos; }),
            1);
  EXPECT_FALSE(anim->hasParameter("is_swim_now_0"));
  anim->setBool("is_swim_now_0", true);
  anim->setFloat("blend", 0.25f);
  EXPECT_TRUE(anim->getBool("is_swim_now_0"));
  EXPECT_FLOAT_EQ(anim->getFloat("blend"), 0.25f);
  EXPECT_EQ(anim->getInteger("missing"), 0);
  run(1, 0.125f);
  EXPECT_EQ(anim->currentStateName(), "Idle");
}

// ---------------------------------------------------------------- events

TEST_F(AnimatorTest, LoopEventsFireTwiceAsOftenAtDoubleSpeed) {
  struct Case {
    float speed;
    size_t ends;
  };
  for (const Case c : {Case{1.0f, 3u}, Case{2.0f, 6u}, Case{0.5f, 1u}}) {
    SCOPED_TRACE(c.speed);
    recorder->calls.clear();
    anim->play("Idle");
    anim->setSpeed(c.speed);
    run(24, 0.125f);  // 3 s of game time
    EXPECT_EQ(recorder->count("endOfAnimation(lifting)"), c.ends);
    // Mid events sit at 0.5, 1.5, 2.5 and so on. At speed 0.5 the run stops exactly on 1.5 and
    // that event counts, giving 2. Adding 0.5 before the cast turns 1.5 into 2 and leaves 3 and 6
    // as they are.
    EXPECT_EQ(recorder->count("mid()"), static_cast<size_t>(3.0f * c.speed + 0.5f));
  }
}

TEST_F(AnimatorTest, OneLongFrameFiresOncePerCrossedLoopInOrder) {
  anim->play("Short");
  // Raises the limit on a frame's time so that the 0.875 s step reaches the animator whole.
  engine.time().maximumDeltaTime = 1.0f;
  run(1, 0.875f);  // 3.5 loops of 0.25 s
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"mid()", "end()", "mid()", "end()", "mid()", "end()", "mid()"}));
  // normalizedTime keeps counting loops, 0.875 / 0.25 = 3.5, whereas clipTime is the place within
  // the current loop: 0.5 * 0.25 s = 0.125 s.
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 3.5);
  EXPECT_FLOAT_EQ(anim->clipTime(), 0.125f);
}

TEST_F(AnimatorTest, OneShotFiresItsEndOnceAndHolds) {
  anim->setTrigger("is_jump");
  run(1, 0.125f);
  ASSERT_EQ(anim->currentStateName(), "Jump");
  // Together with the first frame this makes 0.5 s, so Jump fires its end event and moves on to
  // Idle within the same frame.
  run(3, 0.125f);
  EXPECT_EQ(recorder->count("endOfAnimationJump()"), 1u);  // 0.5 s reached
  EXPECT_EQ(anim->currentStateName(), "Idle");
  // A one-shot state with no exit holds its last frame and fires nothing more.
  addGraph("Hold", R"({"clips": "test", "states": [{"name": "Fall", "clip": "Once"}]})");
  anim->setController("Hold");
  recorder->calls.clear();
  run(20, 0.125f);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"endOfAnimationJump()"}));
  // clipTime stops at the clip's length, while normalizedTime may run past 1: the 20 frames cover
  // 2.5 s, five times the clip.
  EXPECT_FLOAT_EQ(anim->clipTime(), 0.5f);
  EXPECT_GT(anim->normalizedTime(), 1.0);
}

TEST_F(AnimatorTest, EventAtTimeZeroFiresOnEntryOnlyOncePerLoop) {
  anim->play("Start");
  run(1, 0.125f);
  EXPECT_EQ(recorder->count("start()"), 1u);
  // The clip loops although its data has no "loop" value. Reaching 1.0 fires the event for the
  // second loop, and the next frame, which begins at that very point, must not fire it again.
  run(7, 0.125f);  // exactly the end of loop 1: the next loop's start
  EXPECT_EQ(recorder->count("start()"), 2u);
  run(1, 0.125f);
  EXPECT_EQ(recorder->count("start()"), 2u);
}

TEST_F(AnimatorTest, EventsCarryTheirArgumentsToReceiversAndListeners) {
  addClips("args", R"({"clips": [{"name": "A", "length": 0.5, "events": [
      {"normalizedTime": 0.5, "function": "f", "string": "s", "int": 7, "float": 2.5}]}]})");
  addGraph("Args", R"({"clips": "args", "states": [{"name": "A", "clip": "A"}]})");
  anim->setController("Args");
  std::vector<std::string> heard;
  // The listener writes to a local vector through a reference, so it must not be called after the
  // vector is gone.
  const auto id = anim->addEventListener([&](const AnimationEvent& e) { heard.push_back(e.function); });
  run(2, 0.125f);
  ASSERT_EQ(recorder->events.size(), 1u);
  EXPECT_EQ(recorder->events[0].stringParameter, "s");
  EXPECT_EQ(recorder->events[0].intParameter, 7);
  EXPECT_FLOAT_EQ(recorder->events[0].floatParameter, 2.5f);
  EXPECT_EQ(heard, (std::vector<std::string>{"f"}));
  anim->removeEventListener(id);
  // Four more frames reach 0.75 s, the event's place in the second loop. The recorder on the node
  // still hears it; the removed listener does not.
  run(4, 0.125f);
  EXPECT_EQ(recorder->events.size(), 2u);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(AnimatorTest, EventThatChangesTheStateEndsThatFramesAdvance) {
  anim->play("Short");
  engine.time().maximumDeltaTime = 1.0f;
  // The recorder notes the call before it runs react, so "end()" is in the list even though the
  // handler then switches the state.
  recorder->react = [&](const AnimationEvent& e) {
    if (e.function == "end") anim->play("Kick");
  };
  run(1, 0.875f);  // would cross 3.5 loops
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"mid()", "end()"}));
  EXPECT_EQ(anim->currentStateName(), "Kick");
  // The loop end comes after 0.25 s, and the remaining 0.625 s are dropped. An exit by exitTime
  // differs: it passes the rest of the frame on to the next state.
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 0.0);
}

// ---------------------------------------------------------------- clips, sets, waits

TEST_F(AnimatorTest, ClipLengthsComeFromDataAndAMissingClipIsZero) {
  EXPECT_FLOAT_EQ(anim->clipLength("Loop"), 1.0f);
  EXPECT_FLOAT_EQ(anim->clipLength("Once"), 0.5f);
  EXPECT_TRUE(anim->hasClip("Short"));
  EXPECT_FALSE(anim->hasClip("Nope"));
  EXPECT_EQ(anim->clipLength("Nope"), 0.0f);
  EXPECT_EQ(anim->clipLength(""), 0.0f);
  EXPECT_FLOAT_EQ(engine.animations().clipLength("test", "Short"), 0.25f);
  // The library answers an unknown clip with a null pointer, where the animator's length query
  // gives 0.
  EXPECT_EQ(engine.animations().clip("test", "Nope"), nullptr);
}

TEST_F(AnimatorTest, AnimationSetSwapKeepsTheStateButChangesTheClip) {
  addClips("ride", R"({"clips": [{"name": "Loop", "length": 2.0, "events": [{"function": "rideEnd"}]}]})");
  run(4, 0.125f);
  ASSERT_DOUBLE_EQ(anim->normalizedTime(), 0.5);
  anim->setAnimationSet("ride");
  EXPECT_EQ(anim->animationSet(), "ride");
  EXPECT_EQ(anim->currentStateName(), "Idle");
  // The normalized place is kept, not the seconds: half of the 1 s loop becomes 1 s into the 2 s
  // clip, which leaves 1 s to its end.
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 0.5);
  EXPECT_FLOAT_EQ(anim->clipLength("Loop"), 2.0f);
  EXPECT_FLOAT_EQ(anim->clipLength("Once"), 0.5f);  // not in the set: the graph's own
  run(8, 0.125f);                                   // 1 s at the ride length: half a loop, to its end
  EXPECT_EQ(recorder->count("rideEnd()"), 1u);
  EXPECT_EQ(recorder->count("endOfAnimation(lifting)"), 0u);
  anim->clearAnimationSet();
  EXPECT_EQ(anim->animationSet(), "");
  EXPECT_FLOAT_EQ(anim->clipLength("Loop"), 1.0f);
  anim->setAnimationSet("test");  // the graph's own set is no overlay
  EXPECT_EQ(anim->animationSet(), "");
}

TEST_F(AnimatorTest, MissingAnimationSetFallsBackToTheGraphsClips) {
  anim->setAnimationSet("nosuchset");
  // A set that cannot be loaded replaces nothing, so the clip is still found in the graph's own
  // set.
  EXPECT_FLOAT_EQ(anim->clipLength("Loop"), 1.0f);
  EXPECT_TRUE(loggedContaining("clips/nosuchset.json", "no such file"));
}

class Waiter : public Behaviour {
 public:
  // Must be set before waitFor runs, which dereferences it.
  Animator* anim = nullptr;
  std::vector<std::string> log;
  // The name is taken by value because a coroutine can outlive the call that created it; a
  // reference could point at a destroyed temporary by the time the log line is written.
  Routine waitFor(std::string clip) {
    co_await waitClip(*anim, clip);
    log.push_back(clip + " @" + std::to_string(time().frameCount));
  }
};

TEST_F(AnimatorTest, WaitClipTakesTheClipLengthOverSpeedAndZeroWhenMissing) {
  auto& waiter = anim->node().addComponent<Waiter>();
  waiter.anim = anim;
  waiter.startRoutine(waiter.waitFor("Nope"));
  EXPECT_TRUE(waiter.log.empty());  // suspends, then moves on at the next routine tick
  run(1, 0.125f);
  EXPECT_EQ(waiter.log, (std::vector<std::string>{"Nope @1"}));
  anim->setSpeed(2.0f);
  waiter.startRoutine(waiter.waitFor("Loop"));  // 1 s at speed 2
  // The wait is 1 s / 2 = 0.5 s, or four frames. Frame 1 has already run, so it ends on frame 5
  // and not yet after these three.
  run(3, 0.125f);
  EXPECT_EQ(waiter.log.size(), 1u);
  run(1, 0.125f);
  EXPECT_EQ(waiter.log.back(), "Loop @5");
  anim->setSpeed(0.0f);  // frozen: waits the length at speed 1, never forever
  waiter.startRoutine(waiter.waitFor("Once"));
  // At speed 1 the 0.5 s clip takes four frames, from 5 to 9. Dividing the length by a speed of 0
  // would give no usable wait.
  run(4, 0.125f);
  EXPECT_EQ(waiter.log.back(), "Once @9");
}

TEST_F(AnimatorTest, SpeedIsNeverNegative) {
  anim->setSpeed(-1.0f);
  EXPECT_EQ(anim->speed(), 0.0f);
  run(2, 0.125f);
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 0.0);
}

// ---------------------------------------------------------------- scene data

TEST_F(AnimatorTest, SceneDataCreatesAnAnimatorOnItsController) {
  std::vector<std::string> errors;
  Node* n = engine.scene().instantiate(nlohmann::json::parse(R"({"name": "Npc", "components": [
        {"type": "Animator", "controller": "Test", "speed": 2, "animationSet": "test"}]})"),
                                       nullptr, "test", &errors);
  ASSERT_NE(n, nullptr);
  EXPECT_TRUE(errors.empty());
  auto* a = n->getComponent<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->controllerName(), "Test");
  EXPECT_EQ(a->speed(), 2.0f);
  // The default state is entered on creation, before a frame has run. The speed from the data
  // shows in the first frame: 0.125 * 2 / 1 s = 0.25.
  EXPECT_EQ(a->currentStateName(), "Idle");
  run(1, 0.125f);
  EXPECT_DOUBLE_EQ(a->normalizedTime(), 0.25);
}

TEST_F(AnimatorTest, AnimatorWithoutControllerIsInert) {
  Node& n = engine.scene().createNode("Plain");
  auto& a = n.addComponent<Animator>();
  // Parameters are stored even with no graph to declare them, while the state name, clip length
  // and pose stay empty.
  a.setBool("x", true);
  run(2, 0.125f);
  EXPECT_EQ(a.currentStateName(), "");
  EXPECT_EQ(a.clipLength("Loop"), 0.0f);
  EXPECT_TRUE(a.getBool("x"));
  std::vector<JointRotation> pose;
  a.samplePose(pose);
  EXPECT_TRUE(pose.empty());
}

}  // namespace
}  // namespace gr::test
