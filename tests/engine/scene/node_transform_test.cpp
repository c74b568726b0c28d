/*
 * Checks that cached world transforms agree with poses computed afresh from the local values. Each
 * case builds a small tree, reads every world matrix to fill the caches, applies one change and
 * compares all nodes with an uncached recursive reference. It also checks that transformVersion
 * moves for exactly the nodes the change affects, so both a missed and a needless invalidation
 * fail. A last test covers a child created under a parent that has just moved.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "engine/engine.h"
#include "engine/scene/scene.h"

namespace gr {
namespace {

// Root -> A -> B -> C, and a second root Other, every pose non-trivial.
struct Tree {
  // Must stay the first member: the references below are initialised in declaration order, each
  // from the engine or from a node above it.
  Engine engine;
  Node& root = engine.scene().createNode("Root");
  Node& a = root.createChild("A");
  Node& b = a.createChild("B");
  Node& c = b.createChild("C");
  Node& other = engine.scene().createNode("Other");

  Tree() {
    root.setLocalPosition({1, 2, 3});
    root.setLocalEulerAngles({0, 30, 0});
    a.setLocalPosition({0, 1, 0});
    a.setLocalScale(glm::vec3(2.0f));
    b.setLocalPosition({0.5f, 0, -1});
    b.setLocalEulerAngles({20, 0, 10});
    c.setLocalPosition({0, 0, 2});
    other.setLocalPosition({-4, 0, 0});
    other.setLocalEulerAngles({0, 0, 45});
  }
  // The keys are the names used in ChangeCase::moved and keepsWorldOf, so a new node has to be
  // added here to be checked at all.
  std::map<std::string, Node*> all() { return {{"Root", &root}, {"A", &a}, {"B", &b}, {"C", &c}, {"Other", &other}}; }
};

// World pose worked out from the local poses, with no cache involved.
glm::mat4 referenceWorld(const Node& n) {
  // Multiplies from the root down: for C this is Root * A * B * C, each factor a local matrix.
  return n.parent() ? referenceWorld(*n.parent()) * n.localMatrix() : n.localMatrix();
}
glm::quat referenceRotation(const Node& n) {
  // Composes the rotations separately instead of extracting them from the world matrix, where A's
  // scale is mixed in.
  return n.parent() ? referenceRotation(*n.parent()) * n.localRotation() : n.localRotation();
}

void expectNear(const glm::mat4& got, const glm::mat4& want, const std::string& what) {
  // glm matrices are indexed by column first, so the printed indices are column, then row.
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row)
      EXPECT_NEAR(got[col][row], want[col][row], 1e-4f) << what << " [" << col << "][" << row << "]";
}

// One change to the tree and what it may affect. Cases that share a parent chain list the
// descendants too, since a parent's change moves their world pose.
struct ChangeCase {
  const char* name;
  std::function<void(Tree&)> change;
  std::set<std::string> moved;         // nodes whose transformVersion must move; the others must not
  const char* keepsWorldOf = nullptr;  // a node whose world pose must survive the change
};

// GoogleTest calls this to show a parameter, so a failure prints the case name and not the raw
// bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class CachedWorldTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(CachedWorldTest, FollowsTheChangeAndMovesOnlyTheAffectedVersions) {
  const ChangeCase& tc = GetParam();
  Tree t;
  std::map<std::string, uint64_t> before;
  std::map<std::string, glm::mat4> worldBefore;
  // A cache that was never filled could not be stale, so skipping this read would let a missed
  // invalidation go unnoticed.
  for (auto& [name, n] : t.all()) {  // warm every cache
    worldBefore[name] = n->worldMatrix();
    before[name] = n->transformVersion();
  }
  tc.change(t);
  for (auto& [name, n] : t.all()) {
    expectNear(n->worldMatrix(), referenceWorld(*n), name + " world");
    const glm::quat want = referenceRotation(*n), got = n->rotation();
    // q and -q are the same rotation, so the absolute value of the dot product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, 1e-5f) << name << " rotation";
    // Column 3 of a world matrix holds the translation.
    EXPECT_NEAR(glm::length(n->position() - glm::vec3(referenceWorld(*n)[3])), 0.0f, 1e-4f) << name << " position";
    // Checked both ways: a listed node must have a new version, and an unlisted one must keep the
    // old version.
    EXPECT_EQ(n->transformVersion() != before[name], tc.moved.count(name) == 1) << name << " version";
  }
  // Compares with the matrix read before the change. The reference alone could not show this, as
  // it follows the new local pose wherever that leads.
  if (tc.keepsWorldOf) expectNear(t.all()[tc.keepsWorldOf]->worldMatrix(), worldBefore[tc.keepsWorldOf], "kept world");
}

const ChangeCase kChanges[] = {
    {"LocalPositionOfAMiddleNode",
     [](Tree& t) {
       t.a.setLocalPosition({3, 0, 0});
     },
     {"A", "B", "C"}},
    {"LocalRotationOfARoot",
     [](Tree& t) {
       t.root.setLocalEulerAngles({0, 90, 0});
     },
     {"Root", "A", "B", "C"}},
    {"LocalScaleOfALeafParent",
     [](Tree& t) {
       t.b.setLocalScale({1, 3, 1});
     },
     {"B", "C"}},
    {"WholeLocalTransform",
     [](Tree& t) {
       t.c.setLocalTransform({{1, 1, 1}, glm::quat(glm::vec3(0.3f, 0, 0)), {2, 2, 2}});
     },
     {"C"}},
    {"WorldPositionOfALeaf",
     [](Tree& t) {
       t.c.setPosition({10, 0, 0});
     },
     {"C"}},
    {"WorldRotationOfAMiddleNode", [](Tree& t) { t.b.setRotation(glm::quat(glm::vec3(0, 1, 0))); }, {"B", "C"}},
    {"ParentMovedTwiceBeforeAnyRead",
     [](Tree& t) {
       t.a.setLocalPosition({0, 5, 0});
       // A, B and C are already stale from the line above, and nothing has read them since. The
       // second move must still reach them all.
       t.root.setLocalPosition({0, 0, 0});
     },
     {"Root", "A", "B", "C"}},
    {"ParentMovedAfterOnlyPartOfTheSubtreeWasRead",
     [](Tree& t) {
       t.a.setLocalPosition({0, 5, 0});
       (void)t.b.worldMatrix();  // B clean again, C still stale
       // A and B are clean again while C is not. An invalidation that stopped at the wrong node
       // would leave one of them with the old pose.
       t.root.setLocalPosition({0, 0, 7});
     },
     {"Root", "A", "B", "C"}},
    {"ReparentedUnderAnotherRoot", [](Tree& t) { t.b.setParent(&t.other); }, {"B", "C"}},
    {"ReparentedKeepingTheWorldPose", [](Tree& t) { t.b.setParent(&t.other, true); }, {"B", "C"}, "B"},
    {"ReparentedToTheTop", [](Tree& t) { t.b.setParent(nullptr); }, {"B", "C"}},
    {"ReparentedToTheTopKeepingTheWorldPose", [](Tree& t) { t.c.setParent(nullptr, true); }, {"C"}, "C"},
    {"SameValuesWrittenAgain",
     [](Tree& t) {
       // Writing back equal values must not count as a change, so no version may move.
       t.a.setLocalPosition(t.a.localPosition());
       t.a.setLocalRotation(t.a.localRotation());
       t.a.setLocalScale(t.a.localScale());
     },
     {}},
};
// The case name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Changes, CachedWorldTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CachedWorldTest, AChildMadeUnderAMovedParentStartsFromTheNewPose) {
  Tree t;
  (void)t.c.worldMatrix();
  // A's cache was filled by the read above, so a child that started from it unrefreshed would miss
  // the new height of 9.
  t.a.setLocalPosition({0, 9, 0});
  Node& fresh = t.a.createChild("Fresh");
  fresh.setLocalPosition({1, 0, 0});
  expectNear(fresh.worldMatrix(), referenceWorld(fresh), "fresh");
}

}  // namespace
}  // namespace gr
