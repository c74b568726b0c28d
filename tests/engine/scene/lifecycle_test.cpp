/*
 * Exercises the lifecycle of behaviours across whole engine frames: waking, starting, updating,
 * disabling and destroying, along with game time, pausing, scene loads, frame-end hooks and node
 * lookup. Recorder components append named events to the fixture's journal through a global
 * pointer, and the tests drain that journal with take() between steps, so each comparison sees
 * only what the last step caused. The tests at the end use their own Engine and check state
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace gr {
namespace {

// Set only between SetUp and TearDown. The fixture's engine is destroyed after TearDown, so
// callbacks from that shutdown find null here and write nothing.
std::vector<std::string>* gJournal = nullptr;

// Writes "<name>.<event>" for every lifecycle call.
class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string name) : name_(std::move(name)) {}
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

 private:
  void note(const char* what) {
    if (gJournal) gJournal->push_back(name_ + "." + what);
  }
  std::string name_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gJournal = &journal; }
  void TearDown() override { gJournal = nullptr; }
  // Returns the lines so far and leaves the journal empty; calling it without using the result
  // discards the lines of the setup.
  std::vector<std::string> take() { return std::exchange(journal, {}); }

  std::vector<std::string> journal;
  Engine engine;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, AddingToActiveNodeAwakesAndEnablesAtOnceStartWaitsForFrame) {
  Node& n = engine.scene().createNode("A");
  n.addComponent<Recorder>("a");
  EXPECT_EQ(take(), (Lines{"a.awake", "a.onEnable"}));
  // 0.02 s is exactly one fixed step, so the first frame shows the full order: start, then
  // fixedUpdate, update and lateUpdate.
  engine.frame(0.02f);
  EXPECT_EQ(take(), (Lines{"a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"}));
}

TEST_F(LifecycleTest, InactiveNodeIsNotAwokenUntilActivated) {
  Node& n = engine.scene().createNode("A");
  n.setActive(false);
  n.addComponent<Recorder>("a");
  // A whole frame passes to show that an inactive node gets no awake from the frame loop either.
  engine.frame(0.02f);
  EXPECT_TRUE(take().empty());
  n.setActive(true);
  EXPECT_EQ(take(), (Lines{"a.awake", "a.onEnable"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenFirstAndKeepsActiveSelf) {
  Node& parent = engine.scene().createNode("P");
  Node& child = parent.createChild("C");
  parent.addComponent<Recorder>("p");
  child.addComponent<Recorder>("c");
  take();
  parent.setActive(false);
  EXPECT_EQ(take(), (Lines{"c.onDisable", "p.onDisable"}));
  // The child's own flag is untouched; only its effective state follows the parent. That is why
  // activating the parent brings the child back with no call on the child.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.setActive(true);
  EXPECT_EQ(take(), (Lines{"p.onEnable", "c.onEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdatesAndNoStart) {
  Node& n = engine.scene().createNode("A");
  auto& r = n.addComponent<Recorder>("a");
  take();
  // Disabled before the first frame, so start is still owed. It is held back while the behaviour
  // is off and arrives in the first frame after it is enabled again.
  r.setEnabled(false);
  EXPECT_EQ(take(), (Lines{"a.onDisable"}));
  engine.frame(0.02f);
  EXPECT_TRUE(take().empty());
  r.setEnabled(true);
  engine.frame(0.02f);
  EXPECT_EQ(take(), (Lines{"a.onEnable", "a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndRunsDisableThenDestroy) {
  Node& n = engine.scene().createNode("A");
  n.addComponent<Recorder>("a");
  engine.frame(0.02f);
  take();
  n.destroy();
  EXPECT_EQ(engine.scene().find("A"), &n);  // still there until step 8
  EXPECT_TRUE(take().empty());
  engine.frame(0.01f);
  // The node still gets its update and lateUpdate in the frame that frees it. There is no
  // fixedUpdate, because the earlier 0.02 s was used up and 0.01 s does not fill a step.
  EXPECT_EQ(take(), (Lines{"a.update", "a.lateUpdate", "a.onDisable", "a.onDestroy"}));
  EXPECT_EQ(engine.scene().find("A"), nullptr);
}

TEST_F(LifecycleTest, ShutdownRunsEveryOnDestroy) {
  engine.scene().createNode("A").addComponent<Recorder>("a");
  engine.scene().createNode("B").addComponent<Recorder>("b");
  take();
  // Called by hand so that the lines can be read while the journal pointer is still set. Only
  // their presence is checked, not the order between the two nodes.
  engine.shutdown();
  Lines lines = take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "a.onDestroy"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "b.onDestroy"), lines.end());
}

// Fixed steps: 0.02 s each, as many as the frame's game time holds.
TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
  Node& n = engine.scene().createNode("A");
  n.addComponent<Recorder>("a");
  // Runs start and uses up exactly one step, so the cases below begin with no time left over.
  engine.frame(0.02f);
  take();
  struct Case {
    float dt;
    int fixedSteps;
  };
  // Time left over carries into the next case: 0.01 gives 0 steps, another 0.01 completes 1, 0.05
  // gives 2 and leaves 0.01, and 0.01 completes 1 more. The last frame is capped at 1/3 s, which
  // holds 16 steps (0.32 s). The order of the cases therefore matters.
  for (Case c : {Case{0.01f, 0}, Case{0.01f, 1}, Case{0.05f, 2}, Case{0.01f, 1}, Case{1.0f, 16}}) {
    engine.frame(c.dt);
    Lines lines = take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "a.fixedUpdate"), c.fixedSteps) << "dt " << c.dt;
  }
}

TEST_F(LifecycleTest, TimeScaleZeroFreezesGameTimeButNotUnscaled) {
  engine.time().timeScale = 0.0f;
  // Unscaled time must still advance by the 0.1 s that game time ignores.
  engine.frame(0.1f);
  EXPECT_EQ(engine.time().time, 0.0);
  EXPECT_NEAR(engine.time().unscaledTime, 0.1, 1e-6);
  engine.time().timeScale = 1.0f;
  engine.frame(5.0f);  // a long hitch is capped at 1/3 s
  EXPECT_NEAR(engine.time().deltaTime, 1.0f / 3.0f, 1e-6);
}

// Adds a recorder once, from inside its own update, to show when a behaviour born in the middle of
// a frame joins the loop.
class Spawner : public Behaviour {
 public:
  void update() override {
    if (!spawned) {
      spawned = true;
      node().createChild("Late").addComponent<Recorder>("late");
    }
  }
  bool spawned = false;
};

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateJoinsNextFrame) {
  engine.scene().createNode("S").addComponent<Spawner>();
  engine.frame(0.01f);
  // Awake and onEnable run at once, but the newcomer gets not even the lateUpdate of the frame it
  // was born in.
  EXPECT_EQ(take(), (Lines{"late.awake", "late.onEnable"}));
  engine.frame(0.01f);
  // The two frames of 0.01 s together fill one fixed step, hence the single fixedUpdate.
  EXPECT_EQ(take(), (Lines{"late.start", "late.fixedUpdate", "late.update", "late.lateUpdate"}));
}

TEST_F(LifecycleTest, PersistentRootSurvivesSceneLoad) {
  Node& keep = engine.scene().createNode("Keep");
  keep.setPersistent(true);
  keep.addComponent<Recorder>("keep");
  engine.scene().createNode("Drop").addComponent<Recorder>("drop");
  take();
  engine.scenes().load("Scenes/Test");
  // The lines are read only after a full frame, by which time the load has replaced the scene.
  engine.frame(0.01f);
  Lines lines = take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "drop.onDestroy"), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "keep.onDestroy"), lines.end());
  EXPECT_NE(engine.scene().find("Keep"), nullptr);
  EXPECT_EQ(engine.scene().name(), "Scenes/Test");
}

TEST(NodeTest, FindPathsTagsAndWorldTransform) {
  Engine engine;
  Node& root = engine.scene().createNode("Root");
  Node& a = root.createChild("A");
  Node& b = a.createChild("B");
  b.setTag("Player");
  root.setLocalPosition({1, 0, 0});
  a.setLocalPosition({0, 2, 0});
  a.setLocalEulerAngles({0, 90, 0});
  b.setLocalPosition({0, 0, 1});
  EXPECT_EQ(root.find("A/B"), &b);
  EXPECT_EQ(root.find("A/C"), nullptr);
  EXPECT_EQ(engine.scene().find("/Root/A/B"), &b);
  EXPECT_EQ(engine.scene().findWithTag("Player"), &b);
  EXPECT_EQ(b.path(), "Root/A/B");
  // B's offset (0, 0, 1) turns into (1, 0, 0) through A's rotation. Adding A's (0, 2, 0) and
  // Root's (1, 0, 0) gives (2, 2, 0).
  const glm::vec3 p = b.position();  // rotated 90° about Y: +Z becomes +X
  EXPECT_NEAR(p.x, 2.0f, 1e-5f);
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  // The second argument keeps the world pose, so x stays 2 although the parents that supplied it
  // are gone.
  b.setParent(nullptr, true);
  EXPECT_NEAR(b.position().x, 2.0f, 1e-5f);
  EXPECT_EQ(b.parent(), nullptr);
}

}  // namespace
}  // namespace gr

namespace gr {
namespace {
TEST(EnginePauseTest, PauseFreezesGameTimeAndLeavesTimeScaleAlone) {
  Engine engine;
  engine.time().timeScale = 0.5f;
  engine.setPaused(true);
  engine.frame(0.1f);
  EXPECT_EQ(engine.time().time, 0.0);
  EXPECT_EQ(engine.time().timeScale, 0.5f);
  engine.setPaused(false);
  engine.frame(0.1f);
  // Only the second frame counts: 0.1 s at scale 0.5 is 0.05 s. The paused frame added nothing.
  EXPECT_NEAR(engine.time().time, 0.05, 1e-6);
}
}  // namespace
}  // namespace gr

namespace gr {
namespace {
class LateWriter : public Behaviour {
 public:
  explicit LateWriter(std::vector<std::string>& out) : out_(out) {}
  void start() override { startRoutine(atEnd()); }
  // A coroutine begun in start(), so it is already waiting when its first frame ends. It writes
  // one line and finishes, and does not repeat in later frames.
  Routine atEnd() {
    co_await endOfFrame();
    out_.push_back("end of frame");
  }
  std::vector<std::string>& out_;
};

TEST(FrameEndHookTest, RunsAfterEndOfFrameWaitsAndCanBeRemoved) {
  Engine engine;
  std::vector<std::string> order;
  engine.scene().createNode("W").addComponent<LateWriter>(order);
  const int id = engine.addFrameEndHook([&] { order.push_back("hook"); });
  engine.frame(0.01f);
  EXPECT_EQ(order, (std::vector<std::string>{"end of frame", "hook"}));
  engine.removeFrameEndHook(id);
  engine.frame(0.01f);
  // The routine has finished and the hook is removed, so a second frame adds no line.
  EXPECT_EQ(order.size(), 2u);
}
}  // namespace
}  // namespace gr

namespace gr {
namespace {
TEST(DestroyTest, ANodeDestroyedBeforeItsSceneIsClearedIsFreedOnce) {
  Engine engine;
  Node& root = engine.scene().createNode("Root");
  Node& child = root.createChild("Child");
  // Queues the grandchild, then its parent, so both are pending when clear() frees the tree that
  // holds them.
  child.createChild("Grandchild").destroy();  // pending, then freed with the whole tree
  child.destroy();
  engine.scene().clear(false);
  EXPECT_EQ(engine.scene().nodeCount(), 0u);
  // Has no expectation of its own: the frame must get through its end, where pending nodes are
  // freed, without touching the nodes that are already gone.
  engine.frame(0.01f);
}
}  // namespace
}  // namespace gr
