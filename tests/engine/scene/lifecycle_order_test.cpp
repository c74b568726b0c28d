/*
 * Checks the order in which a node tree's lifecycle callbacks run, and what happens when a
 * callback changes the tree itself. A probe on each node built by the fixture writes its events to
 * a shared journal and can run a planned action from inside one of them. The table test rebuilds
 * the tree for every case, acts on it and compares the journal with the expected lines. The other
 * tests cover moves that would make a node its own ancestor, asked for directly or queued, and the
 * cached world pose after a move.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace gr {
namespace {

using Lines = std::vector<std::string>;

// Journals "<node>.<event>" and runs the action set for an event, once, from inside it.
class Probe : public Behaviour {
 public:
  // Both arguments are kept by reference, so the journal and the action map have to outlive every
  // node that carries a probe.
  Probe(Lines& journal, std::map<std::string, std::function<void(Probe&)>>& actions)
      : journal_(journal), actions_(actions) {}
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

 private:
  void note(const char* event) {
    const std::string line = node().name() + "." + event;
    // The line is journaled before its action runs, so whatever the action sets off appears after
    // the event that caused it.
    journal_.push_back(line);
    if (auto it = actions_.find(line); it != actions_.end()) {
      // The action is moved out and its entry erased before the call. The action may cause more
      // events, which come back into note() and search the same map, and an event that repeats
      // must not run it again.
      auto action = std::move(it->second);
      actions_.erase(it);
      action(*this);
    }
  }
  Lines& journal_;
  std::map<std::string, std::function<void(Probe&)>>& actions_;
};

// P (inactive until the case starts) holds C1 and C2; Q is an inactive root, R an active one.
class LifecycleOrderTest : public ::testing::Test {
 public:  // the case table's lambdas act on the fixture
  // Runs once from the test framework and again by hand for each case of the table, so it must
  // leave the same starting state each time.
  void SetUp() override {
    log::setCapture([this](log::Level level, std::string_view, std::string_view message) {
      if (level == log::Level::Error) errors.emplace_back(message);
    });
    log::setStderr(false);
    p = &engine.scene().createNode("P");
    // Hidden before any probe is added, so P, C1 and C2 have not been awoken when a case begins
    // and their first awake falls inside it.
    p->setActive(false);
    probed(*p);
    c1 = &probed(p->createChild("C1"));
    c2 = &probed(p->createChild("C2"));
    q = &engine.scene().createNode("Q");
    q->setActive(false);
    probed(*q);
    // R is active, so adding its probe journals R.awake and R.onEnable at once; the clear below
    // drops them from what a case compares.
    r = &probed(engine.scene().createNode("R"));
    journal.clear();
  }
  void TearDown() override {
    // The capture holds a pointer to this fixture. Removing it here means that the engine, which
    // is destroyed after TearDown, no longer logs into errors.
    log::setCapture(nullptr);
    log::setStderr(true);
  }
  Node& probed(Node& n) {
    n.addComponent<Probe>(journal, actions);
    return n;
  }
  Node& node(const std::string& name) { return *engine.scene().findByName(name); }

  // Declared before the engine: its shutdown still journals onDisable / onDestroy.
  Lines journal;
  // Holds messages of Error level only, filled by the capture that SetUp installs.
  Lines errors;
  std::map<std::string, std::function<void(Probe&)>> actions;
  Engine engine;
  // The scene owns these nodes. Clearing it leaves the pointers dangling until SetUp assigns them
  // again.
  Node* p = nullptr;
  Node* c1 = nullptr;
  Node* c2 = nullptr;
  Node* q = nullptr;
  Node* r = nullptr;
};

// One row of the table: actions to plant inside callbacks, the call that starts everything, the
// exact journal it must leave, and an optional look at the final state.
struct OrderCase {
  const char* name;
  std::map<std::string, std::function<void(LifecycleOrderTest&)>> actions;  // "<node>.<event>"
  std::function<void(LifecycleOrderTest&)> act;
  Lines expected;
  std::function<void(LifecycleOrderTest&)> check = nullptr;
};

TEST_F(LifecycleOrderTest, CallbacksRunInTheWrittenOrderAndTreeChangesFromInsideThemWait) {
  auto activateP = [](LifecycleOrderTest& t) { t.p->setActive(true); };
  auto activateThenDeactivateP = [](LifecycleOrderTest& t) {
    t.p->setActive(true);
    // Drops the entering lines, so that the expected list holds only what deactivating causes.
    t.journal.clear();
    t.p->setActive(false);
  };
  const Lines enterP = {"P.awake", "P.onEnable", "C1.awake", "C1.onEnable", "C2.awake", "C2.onEnable"};
  const std::vector<OrderCase> cases = {
      {"activating enters parent first, children in order", {}, activateP, enterP},
      {"deactivating leaves children first, last child first",
       {},
       activateThenDeactivateP,
       {"C2.onDisable", "C1.onDisable", "P.onDisable"}},
      {"moving under an inactive parent leaves, moving back enters without a second awake",
       {},
       [](LifecycleOrderTest& t) {
         t.p->setActive(true);
         t.journal.clear();
         // Q is inactive, so C1 leaves the active tree and gets onDisable. Moving back under the
         // active P gives only onEnable, because awake has already run.
         t.c1->setParent(t.q);
         t.c1->setParent(t.p);
       },
       {"C1.onDisable", "C1.onEnable"}},
      {"destroy is deferred to the frame's end: leaving, then onDestroy deepest first",
       {},
       [](LifecycleOrderTest& t) {
         t.p->setActive(true);
         // Uses up the pending start calls, R's included, which would otherwise show up in the
         // frame that carries out the destroy.
         t.engine.frame(0.01f);
         t.journal.clear();
         t.p->destroy();
         EXPECT_TRUE(t.journal.empty());
         t.engine.frame(0.01f);
       },
       {"C2.onDisable", "C1.onDisable", "P.onDisable", "C2.onDestroy", "C1.onDestroy", "P.onDestroy"}},
      {"start comes once, at the next frame, before anything else of it",
       {},
       [](LifecycleOrderTest& t) {
         t.p->setActive(true);
         t.journal.clear();
         // R woke first, back in SetUp, yet its start comes last: starts follow the order of the
         // tree, not the order of waking.
         t.engine.frame(0.01f);
         t.p->setActive(false);
         t.p->setActive(true);
         // The off and on again above journals onDisable and onEnable, but this second frame adds
         // no second start.
         t.engine.frame(0.01f);
       },
       {"P.start", "C1.start", "C2.start", "R.start", "C2.onDisable", "C1.onDisable", "P.onDisable", "P.onEnable",
        "C1.onEnable", "C2.onEnable"}},
      {"a child hidden by its parent's awake is never woken in that walk",
       {{"P.awake", [](LifecycleOrderTest& t) { t.c1->setActive(false); }}},
       activateP,
       {"P.awake", "P.onEnable", "C2.awake", "C2.onEnable"},
       [](LifecycleOrderTest& t) { EXPECT_FALSE(t.c1->activeInHierarchy()); }},
      {"a node hiding itself in awake gets no onEnable",
       {{"P.awake", [](LifecycleOrderTest& t) { t.p->setActive(false); }}},
       activateP,
       {"P.awake"},
       [](LifecycleOrderTest& t) { EXPECT_FALSE(t.p->activeInHierarchy()); }},
      {"a child created in awake exists at once and wakes after the walk",
       {{"P.awake",
         [](LifecycleOrderTest& t) {
           Node& n = t.probed(t.p->createChild("N"));
           EXPECT_EQ(t.p->find("N"), &n);
           // The node can already be found, but it does not count as active until the walk that is
           // running has finished.
           EXPECT_FALSE(n.activeInHierarchy());
           EXPECT_EQ(t.journal.back(), "P.awake");  // nothing of N ran inside P's awake
         }}},
       activateP,
       {"P.awake", "P.onEnable", "C1.awake", "C1.onEnable", "C2.awake", "C2.onEnable", "N.awake", "N.onEnable"}},
      {"a behaviour added to an active node in a callback wakes after the walk",
       {{"C1.onEnable", [](LifecycleOrderTest& t) { t.probed(*t.r); }}},
       activateP,
       {"P.awake", "P.onEnable", "C1.awake", "C1.onEnable", "C2.awake", "C2.onEnable", "R.awake", "R.onEnable"}},
      {"a move asked for in onEnable is applied once the walk is over",
       {{"C1.onEnable",
         [](LifecycleOrderTest& t) {
           t.c1->setParent(t.q);
           // The move is only queued, so the parent still reads as P. Once applied, C1 sits under
           // the inactive Q, which explains the closing C1.onDisable.
           EXPECT_EQ(t.c1->parent(), t.p);
         }}},
       activateP,
       {"P.awake", "P.onEnable", "C1.awake", "C1.onEnable", "C2.awake", "C2.onEnable", "C1.onDisable"},
       [](LifecycleOrderTest& t) { EXPECT_EQ(t.c1->parent(), t.q); }},
      {"re-activating from onDisable waits until every child has left",
       {{"C1.onDisable", [](LifecycleOrderTest& t) { t.p->setActive(true); }}},
       activateThenDeactivateP,
       {"C2.onDisable", "C1.onDisable", "P.onDisable", "P.onEnable", "C1.onEnable", "C2.onEnable"}},
      {"queued changes apply in the order asked: shown then hidden is never woken",
       {{"R.onDisable",
         [](LifecycleOrderTest& t) {
           // Both calls wait for R's walk to end. Applied the other way round they would leave Q
           // active.
           t.q->setActive(true);
           t.q->setActive(false);
         }}},
       [](LifecycleOrderTest& t) { t.r->setActive(false); },
       {"R.onDisable"},
       [](LifecycleOrderTest& t) { EXPECT_FALSE(t.q->activeInHierarchy()); }},
      {"a destroy asked for in onDestroy is carried out in the same frame",
       {{"P.onDestroy", [](LifecycleOrderTest& t) { t.r->destroy(); }}},
       [](LifecycleOrderTest& t) {
         t.p->setActive(true);
         t.engine.frame(0.01f);
         t.journal.clear();
         t.p->destroy();
         t.engine.frame(0.01f);
       },
       {"C2.onDisable", "C1.onDisable", "P.onDisable", "C2.onDestroy", "C1.onDestroy", "P.onDestroy", "R.onDisable",
        "R.onDestroy"},
       [](LifecycleOrderTest& t) { EXPECT_EQ(t.engine.scene().nodeCount(), 1u); }},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied before the old tree is cleared, so an action left over from the last case cannot
    // fire while its nodes are leaving.
    actions.clear();
    TearDown();
    // Clearing journals the old nodes' farewell events; SetUp empties the journal afterwards, so
    // they do not reach the next comparison.
    engine.scene().clear(false);
    SetUp();
    // Planted only after SetUp, so events from building the tree cannot set them off. The wrapper
    // passes the fixture in place of the probe, since the table's lambdas work on the fixture.
    for (const auto& [when, action] : c.actions) actions[when] = [this, action](Probe&) { action(*this); };
    c.act(*this);
    EXPECT_EQ(journal, c.expected);
    if (c.check) c.check(*this);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
}

TEST_F(LifecycleOrderTest, SetParentRefusesANodeUnderItselfOrItsDescendant) {
  Node& grandchild = c1->createChild("G");
  struct Case {
    Node* node;
    Node* parent;
  };
  // Covers the node itself, a direct child and a deeper descendant. The last pair repeats the
  // check for a node that is not a root.
  for (Case c : {Case{p, p}, Case{p, c1}, Case{p, &grandchild}, Case{c1, &grandchild}}) {
    SCOPED_TRACE(c.node->name() + " under " + c.parent->name());
    errors.clear();
    // For P this is null and for C1 it is P; a refused move must leave either one as it was.
    Node* before = c.node->parent();
    c.node->setParent(c.parent);
    EXPECT_EQ(c.node->parent(), before);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Failed to move '" + c.node->path() + "' under '" + c.parent->path() +
                             "': a node cannot be its own ancestor");
  }
  // P, C1, C2, Q, R and G: nothing was lost or duplicated by the refused moves.
  EXPECT_EQ(engine.scene().nodeCount(), 6u);
  EXPECT_EQ(grandchild.path(), "P/C1/G");
  errors.clear();
  grandchild.setParent(q);  // an ordinary move still works, and so does the reverse one
  // Legal only because G has just moved to Q. C1 is no longer its ancestor, so the pair refused
  // above is accepted the other way round.
  c1->setParent(&grandchild);
  EXPECT_EQ(c1->path(), "Q/G/C1");
  EXPECT_TRUE(errors.empty());
}

// Two moves queued from one callback that together would close a loop: the second is refused
// when it is applied, as it would have been outside a callback.
TEST_F(LifecycleOrderTest, QueuedMovesThatWouldCloseALoopAreRefusedWhenApplied) {
  // When asked for, both moves look harmless, as Q and P are still roots. Applying the first gives
  // P/C1/Q, and the second would then put P below its own descendant, so the check has to run at
  // application time.
  actions["R.onDisable"] = [this](Probe&) {
    q->setParent(c1);
    p->setParent(q);
  };
  r->setActive(false);
  EXPECT_EQ(q->parent(), c1);
  EXPECT_EQ(p->parent(), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cannot be its own ancestor"), std::string::npos);
}

// The world pose is cached: a move, at once or queued from a callback, must drop the cache.
TEST_F(LifecycleOrderTest, AMoveRefreshesTheCachedWorldPose) {
  q->setLocalPosition({10, 0, 0});
  // These reads fill the caches; without them the later checks would pass even if a move forgot to
  // drop a cached pose.
  EXPECT_EQ(c1->position(), glm::vec3(0.0f));  // cached under P
  EXPECT_EQ(c2->position(), glm::vec3(0.0f));
  c1->setParent(q);
  EXPECT_EQ(c1->position(), glm::vec3(10, 0, 0));
  // The same move by the queued route: it is applied after R's onDisable returns, and must drop
  // C2's cache just the same.
  actions["R.onDisable"] = [this](Probe&) { c2->setParent(q); };
  r->setActive(false);
  EXPECT_EQ(c2->position(), glm::vec3(10, 0, 0));
  c1->setParent(p, true);  // keeps its world pose
  EXPECT_EQ(c1->position(), glm::vec3(10, 0, 0));
  // P stands at the origin, so keeping the world pose gives a local position with the same
  // numbers.
  EXPECT_EQ(c1->localPosition(), glm::vec3(10, 0, 0));
}

}  // namespace
}  // namespace gr
