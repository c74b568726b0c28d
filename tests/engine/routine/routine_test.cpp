/*
 * Runs coroutines and timed callbacks on behaviours through whole engine frames and reads the
 * outcome from a journal of strings. The coroutines append a line as they pass each suspension, so
 * the order of the lines is the order of resumption. A routine runs at once up to its first
 * suspension when started; after that only engine.frame() moves it on. The tests therefore start
 * something, advance a known number of fixed steps and compare the journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace gr {
namespace {

class Owner : public Behaviour {
 public:
  // Kept by the fixture, so a test can read it after the owner was destroyed.
  explicit Owner(std::vector<std::string>& sink) : log(sink) {}
  // Several owners in one test may share the journal, which puts their lines in one common order.
  std::vector<std::string>& log;
  bool flag = false;

  Routine waits() {
    log.push_back("begin");
    co_await wait(0.5f);
    log.push_back("after 0.5");
    // The condition reads a member through this, so the wait depends on the behaviour staying
    // alive.
    co_await waitUntil([this] { return flag; });
    log.push_back("flag");
    co_await nextFrame();
    log.push_back("next");
  }
  // Waits n tenths of a second, so parent() needs 0.1 and then 0.2, 0.3 s in all.
  Routine child(int n) {
    co_await wait(0.1f * n);
    log.push_back("child " + std::to_string(n));
  }
  Routine parent() {
    co_await child(1);
    log.push_back("between");
    co_await child(2);
    log.push_back("parent done");
  }
  Routine instantChild() {
    log.push_back("instant");
    // With no co_await in the body, this is what makes the function a coroutine.
    co_return;
  }
  Routine parentOfInstant() {
    co_await instantChild();
    log.push_back("after instant");
    co_await wait(1.0f);
    log.push_back("late");
  }
  Routine realtime() {
    co_await waitRealtime(0.2f);
    log.push_back("real");
  }
  Routine stopsItself() {
    log.push_back("a");
    // Called from inside the running routine, which carries on to its next co_await and is not
    // resumed from there.
    stopAllRoutines();
    co_await nextFrame();
    log.push_back("never");
  }
  // The tag is taken by value so that the coroutine keeps its own copy across the suspension; a
  // reference to the caller's temporary would dangle.
  Routine resumesAtOnce(std::string tag) {
    // A condition that is already true still suspends until the routine pass next visits this
    // behaviour, and that visit is what the ordering test measures.
    co_await waitUntil([] { return true; });
    log.push_back(tag + " resumed in frame " + std::to_string(time().frameCount));
  }
  // Next frame, gives `earlier` and `later` a routine each from inside the routine pass.
  Routine kicks(Owner& earlier, Owner& later) {
    co_await nextFrame();
    earlier.startRoutine(earlier.resumesAtOnce("earlier"));
    later.startRoutine(later.resumesAtOnce("later"));
  }
  Routine endOfFrameOnce() {
    co_await endOfFrame();
    log.push_back("eof " + std::to_string(time().frameCount));
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void run(float seconds, float dt = 0.05f) {
    // The slack stops rounding from adding a frame: 0.45 s at 0.05 is 9 frames.
    for (float t = 0; t < seconds - 1e-4f; t += dt) engine.frame(dt);
  }
  // Declared before the engine so that it is destroyed after it; behaviours hold a reference to
  // it.
  std::vector<std::string> journal;
  Engine engine;
  // Comes after the engine, which its initialiser uses. The reference is invalid once a test has
  // destroyed the node.
  Owner& owner = engine.scene().createNode("N").addComponent<Owner>(journal);
};

using Lines = std::vector<std::string>;

TEST_F(RoutineTest, RunsToFirstSuspensionThenWaitsGameTime) {
  owner.startRoutine(owner.waits());
  EXPECT_EQ(owner.log, (Lines{"begin"}));
  run(0.45f);
  EXPECT_EQ(owner.log.size(), 1u);
  // Two more frames bring the total to 0.55 s, past the wait of 0.5.
  run(0.1f);
  EXPECT_EQ(owner.log.back(), "after 0.5");
  run(1.0f);
  EXPECT_EQ(owner.log.back(), "after 0.5");
  owner.flag = true;
  engine.frame(0.05f);
  EXPECT_EQ(owner.log.back(), "flag");
  engine.frame(0.05f);
  EXPECT_EQ(owner.log.back(), "next");
  EXPECT_EQ(owner.routineCount(), 0u);
}

TEST_F(RoutineTest, NestedRoutinesResumeParentWhenChildEnds) {
  owner.startRoutine(owner.parent());
  run(0.1f);
  // The parent goes on in the same frame in which its child ends; otherwise "between" would be
  // missing here.
  EXPECT_EQ(owner.log, (Lines{"child 1", "between"}));
  run(0.2f);
  EXPECT_EQ(owner.log, (Lines{"child 1", "between", "child 2", "parent done"}));
}

TEST_F(RoutineTest, ChildThatFinishesAtOnceContinuesParentSynchronously) {
  owner.startRoutine(owner.parentOfInstant());
  EXPECT_EQ(owner.log, (Lines{"instant", "after instant"}));
  run(1.0f);
  EXPECT_EQ(owner.log.back(), "late");
}

TEST_F(RoutineTest, TimeScaleZeroFreezesWaitsButNotRealtimeWaits) {
  engine.time().timeScale = 0.0f;
  owner.startRoutine(owner.waits());
  owner.startRoutine(owner.realtime());
  run(1.0f);
  // The frames supply a full second of unscaled time, enough for the 0.2 s real-time wait, while
  // the scaled wait stays at zero.
  EXPECT_EQ(owner.log, (Lines{"begin", "real"}));
}

struct StopCase {
  const char* name;
  // A plain function pointer is enough because the lambdas below capture nothing.
  void (*stop)(Owner&, RoutineId);
};

class RoutineStopTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStopTest, StoppedRoutineNeverResumes) {
  // parent() writes nothing before its first child has waited 0.1 s, so any line at all means it
  // was resumed after the stop.
  RoutineId id = owner.startRoutine(owner.parent());
  GetParam().stop(owner, id);
  run(1.0f);
  EXPECT_TRUE(journal.empty());
  // In the destroy case the node is gone and owner must not be touched, which is also why the
  // journal is read directly above.
  if (engine.scene().find("N")) {
    EXPECT_EQ(owner.routineCount(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, RoutineStopTest,
                         ::testing::Values(StopCase{"stopRoutine", [](Owner& o, RoutineId id) { o.stopRoutine(id); }},
                                           StopCase{"stopAll", [](Owner& o, RoutineId) { o.stopAllRoutines(); }},
                                           StopCase{"disable", [](Owner& o, RoutineId) { o.setEnabled(false); }},
                                           StopCase{"deactivate",
                                                    [](Owner& o, RoutineId) { o.node().setActive(false); }},
                                           StopCase{"destroy", [](Owner& o, RoutineId) { o.node().destroy(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextSuspension) {
  owner.startRoutine(owner.stopsItself());
  run(0.5f);
  EXPECT_EQ(owner.log, (Lines{"a"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheFrameItWasRequestedIn) {
  // Runs frame 1 first, so the routine is requested between frames and resumes at the end of frame
  // 2.
  engine.frame(0.01f);
  owner.startRoutine(owner.endOfFrameOnce());
  EXPECT_TRUE(owner.log.empty());
  engine.frame(0.01f);
  EXPECT_EQ(owner.log, (Lines{"eof 2"}));
}

// The routine pass goes in creation order, as if over every behaviour: one given its first
// routine during the pass is still visited in it when it comes later, not when it came earlier.
TEST_F(RoutineTest, APassVisitsBehavioursGivenRoutinesDuringItInCreationOrder) {
  Owner& kicker = engine.scene().createNode("Kicker").addComponent<Owner>(journal);
  Owner& later = engine.scene().createNode("Later").addComponent<Owner>(journal);
  engine.frame(0.01f);
  kicker.startRoutine(kicker.kicks(owner, later));
  // In frame 2 the pass has already gone by owner when the kicker starts both routines, but has
  // yet to reach Later. Later therefore resumes in this frame and owner only in frame 3.
  engine.frame(0.01f);
  engine.frame(0.01f);
  EXPECT_EQ(journal, (Lines{"later resumed in frame 2", "earlier resumed in frame 3"}));
}

TEST_F(RoutineTest, InvokesFireOnGameTimeRepeatAndCancel) {
  int once = 0, repeated = 0;
  owner.invoke(0.3f, [&] { ++once; });
  InvokeId rep = owner.invokeRepeating(0.1f, 0.2f, [&] { ++repeated; });
  run(1.0f);  // repeating at 0.1, 0.3, 0.5, 0.7, 0.9
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeated, 5);
  // Without this, another second at 0.2 s intervals would add five more calls.
  owner.cancelInvoke(rep);
  run(1.0f);
  EXPECT_EQ(repeated, 5);
}

TEST_F(RoutineTest, InvokesSurviveDisableButDieWithTheNode) {
  int fired = 0;
  owner.invoke(0.2f, [&] { ++fired; });
  owner.setEnabled(false);
  run(0.3f);
  EXPECT_EQ(fired, 1);
  // Scheduled while the behaviour is still disabled, then the node is destroyed before the 0.2 s
  // are up, so the count stays at 1.
  owner.invoke(0.2f, [&] { ++fired; });
  owner.node().destroy();
  run(0.5f);
  EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace gr
