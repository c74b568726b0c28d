// How a bout feels and who watches it: the knock-out's slow motion is the fighters' own, the
// spectators are called at the start and the end.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "game/fights/FightSpectator.h"
#include "game/fights/bout_fixture.h"

namespace fights::test {
namespace {

TEST_F(Bout, TheKnockOutSlowsTheFightersNotTheGymsClocks) {
  startSlap(1, 50, 10);
  gr::Animator& me = *character()->animator();
  const float speed = me.speed();
  const float played = canvas().count_time_play;
  slapAt(0.0f);  // the finale starts: slow motion
  EXPECT_GT(fight().slowMotion, 0.0f);
  EXPECT_LT(me.speed(), speed);
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  seconds(0.5f);
  EXPECT_NEAR(canvas().count_time_play - played, 0.5f, 0.05f) << "the gym's play time runs on frame time";
  seconds(1.0f);
  EXPECT_EQ(fight().slowMotion, 0.0f);
  EXPECT_FLOAT_EQ(me.speed(), speed);
}

TEST_F(Bout, SpectatorsWatchFromTheStartToTheEndAndMissingOnesAreSkipped) {
  startSlap(1, 50, 10);  // nobody watches: nothing to call, nothing breaks
  slapAt(0.0f);
  ASSERT_TRUE(until([&] { return winShown(); }, 25.0f));
  fight().touchContinous();
  seconds(1.5f);
  gr::Node& runner = node("World").createChild("Runner");
  runner.setLocalPosition({2.0f, 0.0f, 5.0f});
  FightSpectator& watcher = runner.addComponent<FightSpectator>();
  frames(1);
  startSlap(2, 50, 10);
  EXPECT_TRUE(watcher.watching);
  EXPECT_EQ(watcher.watched, 1);
  slapAt(0.0f);
  ASSERT_TRUE(until([&] { return winShown(); }, 25.0f));
  EXPECT_TRUE(watcher.watching);
  fight().touchContinous();
  frames(1);
  EXPECT_FALSE(watcher.watching);
}

}  // namespace
}  // namespace fights::test
