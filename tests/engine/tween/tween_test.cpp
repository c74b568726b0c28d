/*
 * Checks single tweens by stepping an engine in small fixed frames and reading node values,
 * callback counts and the number of active tweens. Tweens are started through free functions that
 * take a target or owner, then configured by chained calls on the returned handle. The target
 * matters beyond the motion: tweens can be killed through it, and they vanish when it is
 * destroyed. Many tests use a linear ease, so the expected value is simply the elapsed fraction of
 * the way from start to end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"

namespace gr {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  // Rounds to the nearest frame count: 0.21 / 0.07 gives 3 frames even if the float quotient falls
  // slightly below 3.
  void run(float seconds, float dt = 0.05f) {
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) engine.frame(dt);
  }
  Engine engine;
  Node& node = engine.scene().createNode("Mover");
  Node& other = engine.scene().createNode("Other");
};

TEST_F(TweenTest, MoveLandsExactlyOnItsEndAndCompletesOnce) {
  node.setLocalPosition({0.1f, 0.7f, -0.3f});
  const glm::vec3 end{1.0f, 0.0f, 1.2f};
  int completed = 0;
  tween::move(node, end, 0.2f).ease(Ease::Linear).onComplete([&] { ++completed; });
  EXPECT_EQ(engine.tweens().activeCount(), 1u);
  run(0.1f);
  EXPECT_NEAR(node.position().x, 0.55f, 1e-4f);  // halfway, linear
  EXPECT_EQ(completed, 0);
  // Frames that do not divide the duration overshoot it; the tween still stops on the end.
  run(0.21f, 0.07f);
  EXPECT_EQ(node.position(), end);
  EXPECT_EQ(completed, 1);
  // Keeps running past the end to show that the completion callback does not fire a second time.
  run(0.5f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartWhenItBegins) {
  bool started = false;
  tween::moveLocalX(node, 2.0f, 0.5f).ease(Ease::Linear).delay(0.5f).onStart([&] { started = true; });
  run(0.45f);
  EXPECT_FALSE(started);
  EXPECT_EQ(node.localPosition().x, 0.0f);
  node.setLocalPosition(
      {1.0f, node.localPosition().y, node.localPosition().z});  // moved by someone else during the delay
  run(0.3f);                                                    // 0.25 s into the tween
  EXPECT_TRUE(started);
  // The start is read when the delay ends, so x goes from 1 to 2 and is 1.5 at half time. Had it
  // been read at creation, the result would be 0 + 2 * 0.5 = 1.0.
  EXPECT_NEAR(node.localPosition().x, 1.5f, 1e-4f);
  run(0.5f);
  EXPECT_EQ(node.localPosition().x, 2.0f);
}

struct LoopCase {
  const char* name;
  LoopType type;
  int count;
  float midSecondLoop;  // x at 0.3 s: 0.2 into the second loop of 0.25 s
  float end;
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, CountsStepsAndEndsWhereTheTypeSays) {
  const LoopCase& c = GetParam();
  int steps = 0, completed = 0;
  tween::moveLocalX(node, 1.0f, 0.25f)
      .ease(Ease::Linear)
      .loops(c.count, c.type)
      .onStepComplete([&] { ++steps; })
      .onComplete([&] { ++completed; });
  run(0.3f);
  EXPECT_NEAR(node.localPosition().x, c.midSecondLoop, 1e-4f);
  EXPECT_EQ(steps, 1);
  // Brings the total to 1.3 s, past the 0.75 s that the longest case of three loops needs.
  run(1.0f);
  EXPECT_EQ(steps, c.count);
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(node.localPosition().x, c.end);
}

// From the fraction 0.2, Restart gives 0.2, Yoyo runs back to 1 - 0.2 = 0.8, and Incremental adds
// the first loop's distance for 1.2. Yoyo needs both an even and an odd count, since two loops end
// at the start and three at the far end. The lambda supplies the test name suffix, which has to be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Types, TweenLoops,
                         ::testing::Values(LoopCase{"Restart", LoopType::Restart, 3, 0.2f, 1.0f},
                                           LoopCase{"Yoyo", LoopType::Yoyo, 2, 0.8f, 0.0f},
                                           LoopCase{"YoyoOdd", LoopType::Yoyo, 3, 0.8f, 1.0f},
                                           LoopCase{"Incremental", LoopType::Incremental, 3, 1.2f, 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCompleteEndsTheCurrentLoop) {
  int steps = 0, completed = 0;
  Tween spin = tween::moveLocalX(node, 1.0f, 0.25f)
                   .ease(Ease::Linear)
                   .loops(-1)
                   .onStepComplete([&] { ++steps; })
                   .onComplete([&] { ++completed; });
  // 2.1 / 0.25 = 8.4, so eight loops are done and the ninth is under way. Completing by hand
  // finishes that ninth loop, counts it as a step and ends the tween despite its endless count.
  run(2.1f);
  EXPECT_EQ(steps, 8);
  EXPECT_TRUE(spin.isActive());
  spin.complete();
  EXPECT_EQ(node.localPosition().x, 1.0f);
  EXPECT_EQ(steps, 9);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(spin.isActive());
}

TEST_F(TweenTest, RelativeAddsToTheStartAndFromRunsBackToTheCurrentValue) {
  node.setLocalPosition({1, 2, 3});
  // The relative end is an offset: {1, 2, 3} + {1, 0, -1} = {2, 2, 2}.
  tween::moveLocal(node, {1, 0, -1}, 0.2f).relative();
  run(0.3f);
  EXPECT_EQ(node.localPosition(), glm::vec3(2, 2, 2));

  other.setLocalScale(glm::vec3(2.0f));
  // With from() the given 0 becomes the start and the current scale 2 the end, so halfway the
  // scale is 1.
  tween::scale(other, 0.0f, 0.2f).ease(Ease::Linear).from();
  EXPECT_EQ(other.localScale(), glm::vec3(0.0f));  // jumps to the from value at once
  run(0.1f);
  EXPECT_NEAR(other.localScale().x, 1.0f, 1e-4f);
  run(0.2f);
  EXPECT_EQ(other.localScale(), glm::vec3(2.0f));
}

TEST_F(TweenTest, KillByTargetStopsOrCompletesOnlyThatTarget) {
  int completed = 0, otherCompleted = 0;
  tween::moveLocalX(node, 1.0f, 1.0f).ease(Ease::Linear).onComplete([&] { ++completed; });
  tween::scale(node, 3.0f, 1.0f).ease(Ease::Linear).onComplete([&] { ++completed; });
  tween::moveLocalX(other, 1.0f, 1.0f).onComplete([&] { ++otherCompleted; });
  run(0.5f);
  // Counts both tweens on the node, whatever property they drive, and calls no completion
  // callback.
  EXPECT_EQ(tween::kill(node), 2);
  const float stoppedAt = node.localPosition().x;
  run(1.0f);
  EXPECT_EQ(node.localPosition().x, stoppedAt);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(otherCompleted, 1);

  tween::moveLocalX(node, -1.0f, 1.0f).onComplete([&] { ++completed; });
  run(0.2f);
  EXPECT_TRUE(tween::isTweening(node));
  EXPECT_EQ(tween::kill(node, true), 1);
  EXPECT_EQ(node.localPosition().x, -1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tween::isTweening(node));
  // A completed tween is gone, so a second kill finds nothing and returns 0.
  EXPECT_EQ(tween::kill(node, true), 0);
}

TEST_F(TweenTest, OnCompleteMayKillAndRestartTweensOnItsOwnTarget) {
  int firstDone = 0, longDone = 0, secondDone = 0;
  tween::scale(node, 5.0f, 10.0f).onComplete([&] { ++longDone; });
  tween::moveLocalX(node, 1.0f, 0.2f).onComplete([&] {
    ++firstDone;
    // The move that is running this callback is not completed again, so firstDone stays 1. The
    // order matters: the new move is created after the kill and so survives it.
    tween::kill(node, true);  // completes the long scale from inside a callback
    tween::moveLocalX(node, 3.0f, 0.2f).ease(Ease::Linear).onComplete([&] { ++secondDone; });
    tween::kill(other);
  });
  run(0.2f);
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(longDone, 1);
  EXPECT_EQ(node.localScale(), glm::vec3(5.0f));
  EXPECT_EQ(node.localPosition().x, 1.0f);  // the new move has not moved yet
  run(0.3f);
  EXPECT_EQ(node.localPosition().x, 3.0f);
  EXPECT_EQ(secondDone, 1);
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTween) {
  int updates = 0;
  // Declared before the tween is made, because the callback refers to this handle and kills
  // through it.
  Tween t;
  t = tween::moveLocalX(node, 1.0f, 1.0f).onUpdate([&] {
    if (++updates == 2) t.kill();
  });
  run(1.0f);
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(t.isActive());
}

// The second tween is born inside the update that completes the first. It must not receive that
// update's time, so its elapsed time is still exactly 0 afterwards.
TEST_F(TweenTest, TweensStartedDuringTheUpdateWaitForTheNextOne) {
  Tween second;
  tween::moveLocalX(node, 1.0f, 0.1f).onComplete([&] {
    second = tween::moveLocalY(node, 1.0f, 1.0f).ease(Ease::Linear);
  });
  run(0.1f);
  ASSERT_TRUE(second.isActive());
  EXPECT_EQ(second.elapsed(), 0.0f);
  EXPECT_EQ(node.localPosition().y, 0.0f);
  run(0.05f);
  EXPECT_NEAR(second.elapsed(), 0.05f, 1e-6f);
  EXPECT_NEAR(node.localPosition().y, 0.05f, 1e-5f);
}

TEST_F(TweenTest, DestroyedTargetsDropTheirTweensSilently) {
  Node& child = node.createChild("Child");
  auto& graphic = node.addComponent<Graphic>();
  int callbacks = 0;
  const auto count = [&] { ++callbacks; };
  tween::moveLocalX(node, 1.0f, 1.0f).onComplete(count).onUpdate(count);
  tween::fade(graphic, 0.0f, 1.0f).onComplete(count);
  tween::scale(child, 2.0f, 1.0f).onComplete(count);
  // Owned by the component, not the node, but it goes as well when the node and its components are
  // destroyed.
  tween::value(graphic, 0.0f, 1.0f, 1.0f, [&](float) { ++callbacks; });
  tween::moveLocalX(other, 1.0f, 0.5f);
  EXPECT_EQ(engine.tweens().activeCount(), 5u);
  node.destroy();
  engine.frame(0.05f);  // the destroy happens at the end of this frame
  // The tweens still run during the frame that ends with the destroy, so update callbacks may
  // already have counted. The reset leaves just the calls made after it.
  callbacks = 0;
  EXPECT_EQ(engine.tweens().activeCount(), 1u);
  run(1.0f);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(other.localPosition().x, 1.0f);
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(TweenTest, TimeScaleZeroFreezesAllButTimeScaleIndependentTweens) {
  engine.time().timeScale = 0.0f;
  tween::moveLocalX(node, 1.0f, 0.5f);
  tween::moveLocalX(other, 1.0f, 0.5f).ignoreTimeScale();
  run(1.0f);
  EXPECT_EQ(node.localPosition().x, 0.0f);
  EXPECT_EQ(other.localPosition().x, 1.0f);
  engine.time().timeScale = 2.0f;
  // At double speed 0.25 s of frames gives 0.5 s of scaled time, exactly the length of the frozen
  // tween.
  run(0.25f);
  EXPECT_EQ(node.localPosition().x, 1.0f);
}

TEST_F(TweenTest, PausedTweensHoldTheirPlace) {
  Tween t = tween::moveLocalX(node, 1.0f, 0.5f).ease(Ease::Linear);
  run(0.25f);
  t.pause();
  EXPECT_FALSE(t.isPlaying());
  run(1.0f);
  EXPECT_NEAR(node.localPosition().x, 0.5f, 1e-4f);
  t.play();
  run(0.25f);
  EXPECT_EQ(node.localPosition().x, 1.0f);
}

// Serves as a component that owns a value tween and records the values it receives.
class Counter : public Behaviour {
 public:
  std::vector<float> seen;
};

TEST_F(TweenTest, ValueCountersBelongToTheirOwner) {
  auto& owner = node.addComponent<Counter>();
  tween::value(owner, 10.0f, 20.0f, 0.5f, [&](float v) { owner.seen.push_back(v); }).ease(Ease::Linear);
  run(0.25f);
  ASSERT_FALSE(owner.seen.empty());
  EXPECT_NEAR(owner.seen.back(), 15.0f, 1e-4f);
  EXPECT_EQ(tween::kill(owner), 1);
  run(0.5f);
  // Without the kill the last value would have reached 20.
  EXPECT_NEAR(owner.seen.back(), 15.0f, 1e-4f);

  std::vector<float> free;
  // A value tween may belong to the engine when no node or component is concerned. Its last call
  // delivers the exact end value.
  tween::value(engine, 1.0f, 0.0f, 0.2f, [&](float v) { free.push_back(v); });
  run(0.3f);
  ASSERT_FALSE(free.empty());
  EXPECT_EQ(free.back(), 0.0f);
}

TEST_F(TweenTest, GenericToDrivesAnyValue) {
  glm::vec2 value{1.0f, 1.0f};
  // The getter supplies the start value and the setter receives each new one. Halfway from {1, 1}
  // to {3, -1} is {2, 0}.
  tween::to(
      engine, [&] { return value; }, [&](glm::vec2 v) { value = v; }, glm::vec2{3.0f, -1.0f}, 0.5f)
      .ease(Ease::Linear);
  run(0.25f);
  EXPECT_NEAR(value.x, 2.0f, 1e-4f);
  EXPECT_NEAR(value.y, 0.0f, 1e-4f);
  run(0.3f);
  EXPECT_EQ(value, glm::vec2(3.0f, -1.0f));
}

TEST_F(TweenTest, StaleHandlesNeverReachTheTweenThatReusesTheirSlot) {
  Tween old = tween::moveLocalX(node, 1.0f, 0.1f);
  run(0.2f);  // completes, and the slot is freed
  EXPECT_FALSE(old.isActive());
  int completed = 0;
  Tween fresh = tween::moveLocalX(node, 2.0f, 0.1f).onComplete([&] { ++completed; });
  // Both handles share one index, so the index alone cannot tell them apart. The calls on the old
  // handle must do nothing: a kill or pause would stop the new tween, and the null callback would
  // erase its counter.
  EXPECT_EQ(fresh.index(), old.index());
  old.kill();
  old.pause();
  old.onComplete(nullptr);
  run(0.2f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(node.localPosition().x, 2.0f);
  // A handle without a tween accepts calls too, and chaining on it returns an inactive handle.
  Tween empty;
  empty.kill(true);
  EXPECT_FALSE(empty.ease(Ease::InQuad).isActive());
}

TEST_F(TweenTest, KillByIdAndKillAll) {
  tween::moveLocalX(node, 1.0f, 1.0f).id("pulse");
  tween::moveLocalX(other, 1.0f, 1.0f).id("pulse");
  tween::scale(other, 2.0f, 1.0f).id("grow");
  EXPECT_EQ(tween::killById(engine, "pulse"), 2);
  EXPECT_EQ(engine.tweens().activeCount(), 1u);
  EXPECT_EQ(engine.tweens().killAll(true), 1);
  EXPECT_EQ(other.localScale(), glm::vec3(2.0f));
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCanBeChanged) {
  // The ease is fixed at creation: this tween keeps OutQuad although the default changes before
  // its first frame. At half time OutQuad gives 1 - 0.5 * 0.5 = 0.75, against 0.5 for linear.
  tween::moveLocalX(node, 1.0f, 1.0f);
  engine.tweens().setDefaultEase(Ease::Linear);
  tween::moveLocalX(other, 1.0f, 1.0f);
  run(0.5f);
  EXPECT_NEAR(node.localPosition().x, 0.75f, 1e-4f);
  EXPECT_NEAR(other.localPosition().x, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace gr
