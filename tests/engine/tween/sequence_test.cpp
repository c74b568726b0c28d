/*
 * Checks that a sequence plays its child tweens, callbacks and pauses at the right moments of one
 * timeline, mostly by comparing a written log with the expected one. Log entries begin with the
 * number of the engine frame that produced them. At the default 0.25 s a frame, that number times
 * 0.25 is the time, so "4 A end" means 1.0 s. The tests also read node positions, which show how
 * far a child got when a sequence loops, is killed or loses a node.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

namespace gr {
namespace {

using Log = std::vector<std::string>;

class SequenceTest : public ::testing::Test {
 protected:
  // Adding 0.5 before the cast rounds to the nearest frame count, so a quotient just under a whole
  // number loses no frame. The counter rises before the engine runs, so callbacks in the first
  // frame log 1.
  void run(float seconds, float dt = 0.25f) {
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) {
      ++frame;
      engine.frame(dt);
    }
  }
  // A 0 -> 1 move of the named node that notes its start and end with the frame number.
  Tween step(Node& n, float duration) {
    // The callbacks hold a copy of the name, so they need nothing from the node when they run.
    const std::string name = n.name();
    return tween::moveLocalX(n, 1.0f, duration)
        .ease(Ease::Linear)
        .onStart([this, name] { note(name + " start"); })
        .onComplete([this, name] { note(name + " end"); });
  }
  std::function<void()> mark(std::string what) {
    return [this, what] { note(what); };
  }
  void note(const std::string& what) { log.push_back(std::to_string(frame) + " " + what); }

  // A(1 s), then B(1 s) with C(0.5 s) joined, D(1 s) inserted at 0.5, callbacks at 0.25 and
  // 1, half a second of rest and a last callback: 2.5 s in all.
  Sequence build() {
    Sequence s = tween::sequence(engine);
    s.append(step(a, 1.0f))
        .appendCallback(mark("cb1"))
        .append(step(b, 1.0f))
        .join(step(c, 0.5f))
        .insert(0.5f, step(d, 1.0f))
        .insertCallback(0.25f, mark("cb0"))
        .appendInterval(0.5f)
        .appendCallback(mark("last"));
    s.onComplete(mark("done"));
    return s;
  }

  // Must stay above the node references: members are initialised in declaration order, and those
  // initialisers call into the engine.
  Engine engine;
  Node& a = engine.scene().createNode("A");
  Node& b = engine.scene().createNode("B");
  Node& c = engine.scene().createNode("C");
  Node& d = engine.scene().createNode("D");
  int frame = 0;
  Log log;
};

TEST_F(SequenceTest, ChildrenAndCallbacksRunAtTheirTimes) {
  Sequence s = build();
  EXPECT_FLOAT_EQ(s.duration(), 2.5f);
  run(3.0f);
  // C and D both end at 1.5 s, in frame 6. D is logged first because it started earlier, at 0.5
  // against 1.0, although it was added later. At 1.0 s the order is the end of A, then cb1, then
  // the starts of B and C.
  EXPECT_EQ(log, (Log{"1 A start", "1 cb0", "2 D start", "4 A end", "4 cb1", "4 B start", "4 C start", "6 D end",
                      "6 C end", "8 B end", "10 last", "10 done"}));
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(SequenceTest, OneHugeStepKeepsTheTimeOrder) {
  build();
  // Bypasses run(), so the frame counter stays 0 while a single 10 s update covers the whole 2.5 s
  // timeline.
  engine.tweens().update(10.0f, 10.0f);
  EXPECT_EQ(log, (Log{"0 A start", "0 cb0", "0 D start", "0 A end", "0 cb1", "0 B start", "0 C start", "0 D end",
                      "0 C end", "0 B end", "0 last", "0 done"}));
  for (Node* n : {&a, &b, &c, &d}) EXPECT_EQ(n->localPosition().x, 1.0f) << n->name();
}

TEST_F(SequenceTest, MidwayEveryChildShowsItsOwnTime) {
  build();
  run(1.25f);
  EXPECT_EQ(a.localPosition().x, 1.0f);
  // At 1.25 s B and C are both 0.25 s in: 0.25 / 1 = 0.25 for B and 0.25 / 0.5 = 0.5 for C. D
  // began at 0.5, so it is at 0.75.
  EXPECT_NEAR(b.localPosition().x, 0.25f, 1e-5f);
  EXPECT_NEAR(c.localPosition().x, 0.5f, 1e-5f);
  EXPECT_NEAR(d.localPosition().x, 0.75f, 1e-5f);
}

TEST_F(SequenceTest, DelayAndPrependedIntervalShiftTheTimeline) {
  Sequence s = tween::sequence(engine);
  s.append(tween::moveLocalX(a, 1.0f, 0.5f).ease(Ease::Linear)).prependInterval(0.25f).delay(0.5f);
  // The delay of 0.5 and the prepended 0.25 add up, so the move begins at 0.75 s with x still 0. A
  // further 0.25 s is half of its 0.5 s.
  run(0.75f);
  EXPECT_EQ(a.localPosition().x, 0.0f);
  run(0.25f);
  EXPECT_NEAR(a.localPosition().x, 0.5f, 1e-5f);
}

TEST_F(SequenceTest, RestartLoopsRewindTheChildren) {
  int calls = 0, steps = 0, done = 0;
  Sequence s = tween::sequence(engine);
  s.append(tween::moveLocalX(a, 1.0f, 0.5f).ease(Ease::Linear)).appendCallback([&] { ++calls; });
  s.loops(3).onStepComplete([&] { ++steps; }).onComplete([&] { ++done; });
  // 0.75 s is halfway through the second loop of 0.5 s. The callback sits at the end of the
  // timeline, so it has run once so far.
  run(0.75f);
  EXPECT_NEAR(a.localPosition().x, 0.5f, 1e-5f);
  EXPECT_EQ(calls, 1);
  run(1.0f);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(a.localPosition().x, 1.0f);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
  Sequence s = tween::sequence(engine);
  s.append(tween::moveLocalX(a, 1.0f, 0.5f).ease(Ease::Linear))
      .append(tween::moveLocalX(b, 1.0f, 0.5f).ease(Ease::Linear));
  s.loops(2, LoopType::Yoyo);
  // The timeline is 1 s long, so 1.25 s of play stands at 0.75 on the way back: A is still at its
  // end and B is at half.
  run(1.25f);  // back through b
  EXPECT_EQ(a.localPosition().x, 1.0f);
  EXPECT_NEAR(b.localPosition().x, 0.5f, 1e-5f);
  run(0.5f);
  EXPECT_NEAR(a.localPosition().x, 0.5f, 1e-5f);
  EXPECT_EQ(b.localPosition().x, 0.0f);
  run(0.5f);
  EXPECT_EQ(a.localPosition().x, 0.0f);
  EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, KillWithCompleteFinishesEveryChildInOrder) {
  Sequence s = build();
  run(0.5f);
  // Killed at 0.5 s with completion: the remaining events run at once, in timeline order, and all
  // carry frame 2.
  s.kill(true);
  EXPECT_EQ(log, (Log{"1 A start", "1 cb0", "2 D start", "2 A end", "2 cb1", "2 B start", "2 C start", "2 D end",
                      "2 C end", "2 B end", "2 last", "2 done"}));
  for (Node* n : {&a, &b, &c, &d}) EXPECT_EQ(n->localPosition().x, 1.0f) << n->name();
}

TEST_F(SequenceTest, KillByOwnerLeavesEverythingWhereItIs) {
  Sequence s = tween::sequence(d);
  s.append(step(a, 1.0f)).append(step(b, 1.0f));
  run(0.5f);
  // The sequence belongs to d, though its steps move a and b. The result is 1 because the children
  // are not counted separately.
  EXPECT_EQ(tween::kill(d), 1);
  run(2.0f);
  EXPECT_EQ(log, (Log{"1 A start"}));
  EXPECT_NEAR(a.localPosition().x, 0.5f, 1e-5f);
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(SequenceTest, DestroyingTheOwnerDropsTheSequenceAndItsChildren) {
  Node& owner = engine.scene().createNode("Owner");
  Sequence s = tween::sequence(owner);
  s.append(step(a, 1.0f)).appendCallback(mark("never")).append(step(b, 0.5f));
  run(0.25f);
  owner.destroy();  // at the end of the next frame
  // The owner goes at the end of frame 2, at 0.5 s, before A could reach its end at 1.0 s.
  run(1.0f);
  EXPECT_EQ(log, (Log{"1 A start"}));
  EXPECT_FALSE(s.isActive());
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(SequenceTest, ACallbackMayKillItsOwnSequence) {
  Sequence s = tween::sequence(engine);
  // The lambda refers to the local handle, which must outlive the run. The kill takes effect
  // within the same update: B is due at the same 0.5 s, yet its start is not logged.
  s.append(step(a, 0.5f)).appendCallback([&] { s.kill(); }).append(step(b, 0.5f)).appendCallback(mark("never"));
  run(2.0f);
  EXPECT_EQ(log, (Log{"1 A start", "2 A end"}));
  EXPECT_EQ(b.localPosition().x, 0.0f);
}

TEST_F(SequenceTest, AChildWhoseTargetIsDestroyedIsSkipped) {
  Sequence s = tween::sequence(engine);
  s.append(step(a, 0.5f)).append(step(b, 0.5f)).appendCallback(mark("after"));
  run(0.25f);
  b.destroy();  // at the end of the next frame, after B has started
  run(1.0f);
  // B logs no end, but its 0.5 s still counts, so the last callback comes at 1.0 s, in frame 4.
  EXPECT_EQ(log, (Log{"1 A start", "2 A end", "2 B start", "4 after"}));
}

TEST_F(SequenceTest, NestedSequencesPlayInsideTheirParent) {
  Sequence inner = tween::sequence(engine);
  inner.append(step(b, 0.5f)).append(step(c, 0.5f));
  Sequence outer = tween::sequence(engine);
  outer.append(step(a, 0.5f)).append(inner).appendCallback(mark("outer"));
  EXPECT_FLOAT_EQ(outer.duration(), 1.5f);
  // Appended tweens and sequences are no longer counted on their own; just the outer one is.
  EXPECT_EQ(engine.tweens().activeCount(), 1u);
  run(2.0f);
  EXPECT_EQ(log, (Log{"1 A start", "2 A end", "2 B start", "4 B end", "4 C start", "6 C end", "6 outer"}));
}

TEST_F(SequenceTest, RefusesTweensThatCannotJoin) {
  Tween running = tween::moveLocalX(a, 1.0f, 1.0f);
  run(0.25f);
  Sequence s = tween::sequence(engine);
  s.append(tween::moveLocalX(c, 1.0f, 1.0f));
  s.append(running);  // already started: it keeps running on its own
  s.append(s);        // itself
  EXPECT_FLOAT_EQ(s.duration(), 1.0f);
  run(0.25f);
  Tween late = tween::moveLocalX(b, 1.0f, 1.0f);
  s.append(late);  // the sequence has started
  EXPECT_FLOAT_EQ(s.duration(), 1.0f);
  // The refused tween named late was made at 0.5 s and needs this full second to finish by itself.
  run(1.0f);
  for (Node* n : {&a, &b, &c}) EXPECT_EQ(n->localPosition().x, 1.0f) << n->name();
}

}  // namespace
}  // namespace gr
