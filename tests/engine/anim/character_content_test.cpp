// The shipped animation data: it loads cleanly and the Character graph does what the game's
// controllers expect of it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animation_library.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"

namespace gr {
namespace {

// Turns each animation event into one string such as "endOfAnimation(boxing)", so a test can
// compare calls in order or count one kind. The brackets are written even when the event has no
// string parameter, which is why the jump test expects "endOfAnimationJump()".
class Counter : public Behaviour, public AnimationEventReceiver {
 public:
  std::vector<std::string> calls;
  void onAnimationEvent(const AnimationEvent& e) override {
    calls.push_back(e.function + "(" + e.stringParameter + ")");
  }
  // Matches the whole string, parameter included: an event for another station does not count.
  size_t count(const std::string& c) const { return static_cast<size_t>(std::count(calls.begin(), calls.end(), c)); }
};

// A power of two is exact in binary floating point, so adding up frames brings no rounding that
// could move an event to a neighbouring frame.
constexpr float kFrame = 1.0f / 64.0f;

// Google Test builds a new fixture for each test, so every test starts with its own engine, an
// empty call list and a new Animator. The receiver sits on the same node as the Animator. Both
// pointers refer to components inside `engine` and must not outlive it.
class CharacterGraphTest : public ::testing::Test {
 protected:
  CharacterGraphTest() {
    Node& n = engine.scene().createNode("Character");
    events = &n.addComponent<Counter>();
    anim = &n.addComponent<Animator>("Character");
  }
  // Frames of 1/64 s (exact) covering at least `seconds`.
  void run(float seconds) {
    // Rounds up to whole frames: 0.1 s is 6.4 frames, so 7 are run, while 0.5 s is exactly 32.
    const int frames = static_cast<int>(std::ceil(seconds * 64.0f));
    for (int i = 0; i < frames; ++i) engine.frame(1.0f / 64.0f);
  }
  Engine engine;
  Counter* events = nullptr;
  Animator* anim = nullptr;
};

TEST(AnimContent, ShippedFilesLoadWithoutAnyError) {
  AnimationLibrary lib(std::string(GR_CONTENT_DIR) + "/anim");
  const AnimatorGraph* g = lib.graph("Character");
  const AnimationClipSet* foot = lib.clipSet("character");
  const AnimationClipSet* ride = lib.clipSet("ride");
  // Checked after the three lookups, so whatever they reported is included. The message part runs
  // only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(lib.errors().empty()) << lib.errors().front();
  ASSERT_FALSE(g->empty());
  EXPECT_EQ(g->clipSet, "character");
  EXPECT_EQ(g->states[static_cast<size_t>(g->defaultState)].name, "Idle");
  for (const auto& s : g->states) {
    SCOPED_TRACE(s.name);
    EXPECT_NE(foot->find(s.clip), nullptr) << "state plays a clip the set lacks";
  }
  // One direction only: a ride clip unknown to the foot set fails, but the ride set may leave foot
  // clips out. The skate test below relies on that for "LIFT".
  for (const auto& c : ride->clips()) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(foot->find(c.name), nullptr) << "the ride set refills only clips the graph plays";
  }
}

// These are clip names, not state names, and their case matters: the clip is "punch", while the
// state that the flag is_punch leads to is "Punch".
TEST(AnimContent, EveryClipTheGameAsksForHasALength) {
  AnimationLibrary lib(std::string(GR_CONTENT_DIR) + "/anim");
  for (const char* name :
       {"Run",          "LIFT",          "GAPBUNG",     "punch",     "punchcombo",   "Kick",          "Kicking",
        "MamaKick",     "Martelo",       "Jab",         "BodyJab",   "HeadHit",      "BigStomachHit", "Eating",
        "slaphit0",     "slaphit1",      "SpinInPlace", "Drunk",     "bighead",      "Die",           "TauntGesture",
        "boxing_start", "disco0",        "disco1",      "disco2",    "Win",          "VictoryBoxing", "IdleVictory",
        "DwarfIdle1",   "LookingAround", "WarriorIdle", "DwarfIdle", "Lose_0",       "Lose_1",        "talk1",
        "talk2",        "talk3",         "Kiss",        "BlowKiss",  "ChickenDance", "dance"}) {
    EXPECT_GT(lib.clipLength("character", name), 0.0f) << name;
  }
}

// One row of the training table. `station` is the string parameter expected in the endOfAnimation
// event, so two states may share it, as Lift0 and Lift3 do.
struct Loop {
  const char* stance;  // set first (the sandbag stance), or null
  const char* flag;
  const char* state;
  const char* station;
};

TEST_F(CharacterGraphTest, TrainingLoopsCreditTheirStationOncePerLoopAndTwiceAsFastWhenTapped) {
  const std::vector<Loop> loops = {
      {nullptr, "is_lift_0", "Lift0", "lifting"},
      {nullptr, "is_lift_3", "Lift3", "lifting"},
      {nullptr, "is_run", "Run", "running"},
      {nullptr, "is_swat_1", "Swat1", "swating"},
      {nullptr, "is_swat_3", "Swat3", "swating"},
      {"is_wait_boxing", "is_punch", "Punch", "boxing"},
      {"is_wait_boxing", "is_punch_combo", "PunchCombo", "boxing"},
  };
  for (const auto& l : loops) {
    for (const float speed : {1.0f, 2.0f}) {
      SCOPED_TRACE(std::string(l.state) + " x" + std::to_string(speed));
      // One Animator goes through all 14 runs (7 rows at 2 speeds), so state, speed and recorded
      // calls are set afresh before each.
      anim->play("Idle");
      anim->setSpeed(speed);
      events->calls.clear();
      // The stance gets a frame of its own, so that the graph has taken it before the punch flag
      // goes up.
      if (l.stance) {
        anim->setBool(l.stance, true);
        engine.frame(1.0f / 64.0f);
      }
      anim->setBool(l.flag, true);
      engine.frame(1.0f / 64.0f);
      ASSERT_EQ(anim->currentStateName(), l.state);
      const float length = anim->currentClipLength();
      // The frame that entered the state is taken off. For a 2 s clip that leaves 287 frames, 288
      // with the first, or 4.5 s: 2.25 loops at speed 1 give two ends, 4.5 loops at speed 2 give
      // four. The part loop left over keeps frame rounding away from a loop's end.
      run(2.25f * length - 1.0f / 64.0f);  // two and a quarter loops of game time at speed 1
      EXPECT_EQ(events->count(std::string("endOfAnimation(") + l.station + ")"), speed == 1.0f ? 2u : 4u);
      // With the flags down the graph must find its own way back to Idle. Two seconds leave room
      // for a punch, which plays its loop to the end first.
      anim->setBool(l.flag, false);
      if (l.stance) anim->setBool(l.stance, false);
      run(2.0f);
      EXPECT_EQ(anim->currentStateName(), "Idle");
    }
  }
}

TEST_F(CharacterGraphTest, PunchFinishesItsLoopBeforeGoingBackToTheStance) {
  anim->setBool("is_wait_boxing", true);
  engine.frame(kFrame);
  anim->setBool("is_punch", true);
  engine.frame(kFrame);
  ASSERT_EQ(anim->currentStateName(), "Punch");
  // The share of the clip that one frame covers at normal speed. With it the second loop below
  // stops one frame before the end: for a 1 s clip at 63/64.
  const double step = kFrame / anim->currentClipLength();
  while (anim->normalizedTime() < 0.5) engine.frame(kFrame);
  // Lowered halfway through, so the rest of the loop is played with nothing asking for the punch
  // any more.
  anim->setBool("is_punch", false);
  while (anim->normalizedTime() + step < 1.0) engine.frame(kFrame);
  EXPECT_EQ(anim->currentStateName(), "Punch");
  EXPECT_EQ(events->count("endOfAnimation(boxing)"), 0u);
  // This one frame crosses the end of the clip, so the event must arrive here, neither earlier nor
  // twice.
  engine.frame(kFrame);
  EXPECT_EQ(events->count("endOfAnimation(boxing)"), 1u);
  run(0.5f);
  EXPECT_EQ(anim->currentStateName(), "BoxingIdle");
}

TEST_F(CharacterGraphTest, JumpEndsOnceAndLandsWalkingOrStanding) {
  for (const bool walking : {false, true}) {
    SCOPED_TRACE(walking);
    anim->play("Idle");
    events->calls.clear();
    anim->setBool("is_walk", walking);
    // A trigger, unlike the flags around it, is not lowered by the test, yet the jump must not
    // start again.
    anim->setTrigger("is_jump");
    engine.frame(1.0f / 64.0f);
    ASSERT_EQ(anim->currentStateName(), "Jump");
    run(anim->clipLength("Jump") + 0.1f);
    // Comparing the full list also catches a second jump end or a stray event from the state
    // landed in.
    EXPECT_EQ(events->calls, (std::vector<std::string>{"endOfAnimationJump()"}));
    EXPECT_EQ(anim->currentStateName(), walking ? "Walk" : "Idle");
  }
}

TEST_F(CharacterGraphTest, HungryWalkWinsAndStaleStationFlagsNeverFlipFlopWithWalking) {
  anim->setBool("is_walk", true);
  anim->setBool("is_lift_0", true);  // left over from a station
  // The state is checked after each frame, because a graph that alternates between two states
  // could look right in a single check at the end.
  for (int i = 0; i < 10; ++i) {
    engine.frame(1.0f / 64.0f);
    EXPECT_EQ(anim->currentStateName(), "Walk");
  }
  // is_walk stays set, so both walking conditions hold and the hungry one has to win.
  anim->setBool("is_walk_hungry", true);
  for (int i = 0; i < 10; ++i) {
    engine.frame(1.0f / 64.0f);
    EXPECT_EQ(anim->currentStateName(), "WalkHungry");
  }
  // No frame runs between these four changes, so the graph sees just their combined result.
  anim->setBool("is_walk_hungry", false);
  anim->setBool("is_walk", false);
  anim->setBool("is_idle_hungry", true);
  anim->setBool("is_lift_0", false);
  run(0.1f);
  EXPECT_EQ(anim->currentStateName(), "IdleHungry");
}

TEST_F(CharacterGraphTest, FightOutcomesTakeOverTheStance) {
  anim->setBool("is_wait_boxing", true);
  run(0.1f);
  ASSERT_EQ(anim->currentStateName(), "BoxingIdle");
  anim->setBool("is_die", true);
  engine.frame(1.0f / 64.0f);
  EXPECT_EQ(anim->currentStateName(), "Die");
  // The stance flag is still set during these five seconds, so a way back from Die to the stance
  // would show up here.
  run(5.0f);
  EXPECT_EQ(anim->currentStateName(), "Die");  // holds
  anim->setBool("is_die", false);
  anim->setBool("is_wait_boxing", false);
  anim->setBool("is_walk", true);  // BackToNormal walks away
  // A single frame has to be enough to get from lying down to walking.
  engine.frame(1.0f / 64.0f);
  EXPECT_EQ(anim->currentStateName(), "Walk");
}

TEST_F(CharacterGraphTest, SkateSetRefillsWalkingWithoutLeavingTheState) {
  anim->setBool("is_walk", true);
  run(0.1f);
  ASSERT_EQ(anim->currentStateName(), "Walk");
  const float onFoot = anim->clipLength("Walk");
  anim->setAnimationSet("ride");
  EXPECT_EQ(anim->currentStateName(), "Walk");
  // The length shows that the clip was swapped under the unchanged state name.
  EXPECT_NE(anim->clipLength("Walk"), onFoot);
  EXPECT_EQ(anim->clipLength("LIFT"), 2.0f);  // training clips stay the foot ones
  anim->setAnimationSet("character");
  // Exact comparison is right here: the same stored length is read a second time, not computed
  // anew.
  EXPECT_EQ(anim->clipLength("Walk"), onFoot);
}

}  // namespace
}  // namespace gr
