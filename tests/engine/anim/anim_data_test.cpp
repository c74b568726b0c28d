/*
 * Feeds JSON text to the animation library and checks what comes out: graphs, clip sets, sampled
 * key tracks and animator poses. The first tests write files into the fixture's temporary content
 * folder or register parsed JSON directly, then match the captured log, so both the wording and
 * the number of messages count. The later tests sample one clip, check the ease curves, and drive
 * an animator frame by frame to see such tracks blended. The captured log grows throughout a test,
 * so a loop over cases has to clear it.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "anim_test_support.h"
#include "engine/anim/animation_clip.h"

namespace gr::test {
namespace {

using nlohmann::json;

// ---------------------------------------------------------------- broken files and fields

class AnimDataTest : public AnimFixture {};

TEST_F(AnimDataTest, MalformedFileGivesAnEmptyGraphAndAnErrorNamingIt) {
  // The text stops inside the "states" array, so parsing fails as a whole. The look-up still
  // returns a graph object rather than null, and the animator below runs on that empty graph.
  writeFile("Broken.controller.json", R"({"clips": "test", "states": [)");
  const AnimatorGraph* g = engine.animations().graph("Broken");
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->empty());
  EXPECT_TRUE(loggedContaining("Failed to load animation graph", "Broken.controller.json': malformed JSON"));
  // Cached: a second look-up neither re-reads nor logs again.
  const size_t lines = logged.size();
  EXPECT_EQ(engine.animations().graph("Broken"), g);
  EXPECT_EQ(logged.size(), lines);
  // An animator on it stays inert.
  Animator& a = makeAnimator("Broken");
  engine.frame(0.125f);
  EXPECT_EQ(a.currentStateName(), "");
  EXPECT_EQ(a.clipLength("Idle"), 0.0f);
}

TEST_F(AnimDataTest, MissingFilesAreReportedOnce) {
  // Both look-ups give a non-null empty object, which is why the result can be dereferenced at
  // once.
  EXPECT_TRUE(engine.animations().graph("Nobody")->empty());
  EXPECT_TRUE(engine.animations().clipSet("nothing")->empty());
  EXPECT_TRUE(loggedContaining("Nobody.controller.json", "no such file"));
  EXPECT_TRUE(loggedContaining("clips/nothing.json", "no such file"));
  EXPECT_EQ(logged.size(), 2u);
}

TEST_F(AnimDataTest, FilesOnDiskAreReadByName) {
  // Nothing is registered from memory here. The controller name leads to Hero.controller.json,
  // whose "clips" value leads to clips/hero.json, so the 1.5 s length shows that both hops worked.
  // The files must exist before the first look-up, because a failed load is cached too.
  writeFile("clips/hero.json", R"({"clips": [{"name": "Idle", "length": 1.5}]})");
  writeFile("Hero.controller.json", R"({"clips": "hero", "states": [{"name": "Idle", "clip": "Idle"}]})");
  Animator& a = makeAnimator("Hero");
  EXPECT_EQ(a.currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(a.currentClipLength(), 1.5f);
  EXPECT_TRUE(logged.empty());
}

// One faulty text and the part of the log message that has to name the fault. A graph case also
// carries a sound clip set. The pointers refer to string literals, so the struct owns nothing.
struct BadField {
  const char* graph;  // null: the clip-set text is tested
  const char* clips;
  const char* message;
};

// Each broken entry is named by its field; the good entries around it survive.
TEST_F(AnimDataTest, BadEntriesAreDroppedWithTheirFieldNamed) {
  const char* goodClips = R"({"clips": [{"name": "A", "length": 1}]})";
  // Each text is valid JSON, since json::parse would throw on bad syntax before the library saw
  // it; the faults lie in the content. Expected paths count from zero: in the first case the
  // second state has the bad speed, hence "states[1].speed".
  const std::vector<BadField> cases = {
      {R"({"clips": "c", "states": [{"name": "A", "clip": "A"}, {"name": "B", "speed": "fast"}]})", goodClips,
       "states[1].speed: expected number, got string"},
      {R"({"clips": "c", "states": [{"name": "A"}, {"name": "A"}]})", goodClips,
       "states[1].name: 'A' is defined twice"},
      {R"({"clips": "c", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Nope",
          "conditions": [{"parameter": "p"}]}], "parameters": [{"name": "p", "type": "bool"}]})",
       goodClips, "transitions[0].to: no state 'Nope'"},
      {R"({"clips": "c", "states": [{"name": "A"}], "transitions": [{"from": ["A", "Gone"], "to": "A",
          "exitTime": 1}]})",
       goodClips, "transitions[0].from[1]: no state 'Gone'"},
      {R"({"clips": "c", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
          "conditions": [{"parameter": "x"}]}]})",
       goodClips, "transitions[0].conditions[0].parameter: no parameter 'x'"},
      {R"({"clips": "c", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", goodClips,
       "transitions[0]: needs conditions or an exitTime"},
      {R"({"clips": "c", "states": [{"name": "A"}], "transitions": [{"from": "Any State", "to": "A", "exitTime": 1}]})",
       goodClips, "transitions[0].exitTime: 'Any State' has no clip"},
      {R"({"clips": "c", "states": [{"name": "A"}], "parameters": [{"name": "n", "type": "int"}],
          "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "n", "op": "~", "value": 1}]}]})",
       goodClips, "transitions[0].conditions[0].op: unknown op '~'"},
      {R"({"clips": "c", "states": [{"name": "A"}], "parameters": [{"name": "b", "type": "bool"}],
          "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "b", "op": ">"}]}]})",
       goodClips, "a bool compares with == or != only"},
      {R"({"clips": "c", "states": [{"name": "A"}], "parameters": [{"name": "p", "type": "colour"}]})", goodClips,
       "parameters[0].type: unknown type 'colour'"},
      {R"({"clips": "c", "states": [{"name": "A"}], "defaultState": "Z"})", goodClips,
       "defaultState: no state 'Z'; using 'A'"},
      {R"({"states": [{"name": "A"}]})", goodClips, "clips: missing"},
      {nullptr, R"({"clips": [{"name": "A", "length": 1}, {"name": "B", "length": 0}]})",
       "clips[1].length: must be above 0"},
      {nullptr, R"({"clips": [{"name": "A", "length": 1},
                              {"name": "B", "length": 1, "tracks": {"tail": [[0, 0, 0, 0]]}}]})",
       "clips[1].tracks.tail: unknown joint"},
      {nullptr, R"({"clips": [{"name": "A", "length": 1,
                              "tracks": {"head": [[0, 0, 0, 0], [1, 0, 0, 0, "Wobbly"]]}}]})",
       "clips[0].tracks.head[1]: unknown ease 'Wobbly'"},
      {nullptr, R"({"clips": [{"name": "A", "length": 1, "tracks": {"head": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}}]})",
       "clips[0].tracks.head[1]: keys must be in time order"},
      {nullptr, R"({"clips": [{"name": "A", "length": 1, "tracks": {"head": [[2, 0, 0, 0]]}}]})",
       "clips[0].tracks.head[0]: time 2.000000 lies outside the clip"},
      {nullptr, R"({"clips": [{"name": "A", "length": 1, "tracks": {"root": [[0, 1, 2]]}}]})",
       "clips[0].tracks.root[0]: expected [time, x, y, z, \"ease\"]"},
      {nullptr, R"({"clips": [{"name": "A", "length": 1, "events": [{"normalizedTime": 1.5, "function": "f"}]}]})",
       "clips[0].events[0].normalizedTime: must lie in 0..1"},
      {nullptr, R"({"clips": [{"name": "A", "length": 1, "events": [{"string": "x"}]}]})",
       "clips[0].events[0].function: missing"},
      {nullptr, R"({"clips": [{"name": "A", "length": 1}, {"name": "A", "length": 2}]})",
       "clips[1].name: 'A' is defined twice"},
      {nullptr, R"({"clip": []})", "clips: missing"},
  };
  // The counter gives each case its own name, so it cannot pick up what an earlier case
  // registered.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    logged.clear();
    const std::string name = "case" + std::to_string(n++);
    const AnimationClipSet* set = engine.animations().addClipSet(name, json::parse(c.clips), name + ".json");
    if (c.graph) {
      std::string text = c.graph;
      const AnimatorGraph* g = engine.animations().addGraph(name, json::parse(text), name + ".controller.json");
      EXPECT_TRUE(loggedContaining("Failed to load animation graph '" + name + ".controller.json'", c.message));
      // A fault may leave nothing usable, so an empty graph is accepted. If states remain, the
      // first must be 'A', which shows that dropping a bad entry did not take its good neighbour
      // along.
      if (!g->empty()) {
        EXPECT_EQ(g->states[0].name, "A");
      }
    } else {
      EXPECT_TRUE(loggedContaining("Failed to load clip set '" + name + ".json'", c.message));
      if (!set->empty()) {
        EXPECT_EQ(set->clips()[0].name, "A");
      }
    }
    // One fault must not cause follow-up messages. The graphs refer to a set "c" that this loop
    // does not register, so the count also relies on addGraph not reporting that absent set.
    EXPECT_EQ(logged.size(), 1u);
  }
  // Unlike the log, errors() is not cleared between cases and has to hold one entry for each.
  EXPECT_EQ(engine.animations().errors().size(), cases.size());
}

TEST_F(AnimDataTest, WrongTypesInSceneDataAreReportedByTheLoader) {
  std::vector<std::string> errors;
  // The controller is a number where a name is expected. The fault has to arrive in the caller's
  // error list, as a single entry that mentions the component type.
  engine.scene().instantiate(json::parse(R"({"name": "N", "components": [{"type": "Animator", "controller": 5}]})"),
                             nullptr, "scene.json", &errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Animator"), std::string::npos);
}

// ---------------------------------------------------------------- keyframes and poses

const char* kPoseClips = R"({"clips": [
  {"name": "Arm", "length": 1.0, "tracks": {
     "upperArm.L": [[0, 0, 0, 0], [1, 90, 0, 0, "Linear"]],
     "hand.R": [[0, 0, 0, 0], [1, 80, 0, 0, "InQuad"]],
     "head": [[0, 0, 0, 0], [0.5, 40, 0, 0, "Step"], [1, 40, 20, 0, "InOutSine"]],
     "root": [[0.25, 0, 0, 0], [0.75, 0, 1, 0, "OutQuad"]]}},
  {"name": "Zero", "length": 1.0, "tracks": {"spine": [[0, 0, 0, 0]]}},
  {"name": "Ninety", "length": 1.0, "tracks": {"spine": [[0, 90, 0, 0]], "neck": [[0, 0, 60, 0]]}}
]})";

struct KeyCase {
  Joint joint;
  float seconds;
  glm::vec3 euler;
};

// A key's ease shapes the stretch that ends at that key, not the one that starts there. On the
// head track the key at 0.5 s carries Step and the key at 1 s InOutSine, so the first half jumps
// and the second glides. At 0.75 s, midway between those keys, y has covered half of its 20
// degrees while x stays at 40.
TEST_F(AnimDataTest, TracksInterpolateWithTheArrivingKeysEase) {
  addClips("pose", kPoseClips);
  const AnimationClip* arm = engine.animations().clip("pose", "Arm");
  ASSERT_NE(arm, nullptr);
  const std::vector<KeyCase> cases = {
      {Joint::UpperArmL, 0.5f, {45, 0, 0}},                                        // linear midpoint
      {Joint::UpperArmL, 0.25f, {22.5f, 0, 0}}, {Joint::HandR, 0.5f, {20, 0, 0}},  // InQuad: 0.5^2 of the way
      {Joint::Head, 0.49f, {0, 0, 0}},                                             // Step holds the previous key ...
      {Joint::Head, 0.5f, {40, 0, 0}},                                             // ... until its own time
      {Joint::Head, 0.75f, {40, 10, 0}},                                           // InOutSine midpoint is the middle
      {Joint::UpperArmL, -1.0f, {0, 0, 0}},                                        // before the first key: held
      {Joint::UpperArmL, 5.0f, {90, 0, 0}},                                        // after the last key: held
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(jointName(c.joint)) + " @" + std::to_string(c.seconds));
    glm::vec3 e;
    // The return value says whether the joint has a track; the angles come back through the out
    // parameter. The fatal assertion keeps e from being read when nothing was written to it.
    ASSERT_TRUE(arm->sampleEuler(c.joint, c.seconds, e));
    EXPECT_NEAR(e.x, c.euler.x, 1e-3f);
    EXPECT_NEAR(e.y, c.euler.y, 1e-3f);
    EXPECT_NEAR(e.z, c.euler.z, 1e-3f);
  }
  glm::vec3 unused;
  // A joint without a track gives false instead of a zero rotation, so "not animated" can be told
  // from "held at zero".
  EXPECT_FALSE(arm->sampleEuler(Joint::FootL, 0.5f, unused));
  glm::vec3 root;
  ASSERT_TRUE(arm->sampleRoot(0.5f, root));
  EXPECT_NEAR(root.y, 0.75f, 1e-5f);  // OutQuad at the segment's midpoint
}

TEST_F(AnimDataTest, EveryEaseNameResolves) {
  for (const char* name :
       {"Linear",       "Step",      "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",
        "InOutQuad",    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart",
        "InQuint",      "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",
        "OutCirc",      "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic",
        "InOutElastic", "InBounce",  "OutBounce",  "InOutBounce"}) {
    SCOPED_TRACE(name);
    auto ease = keyEaseFromName(name);
    ASSERT_TRUE(ease.has_value());
    EXPECT_EQ(applyKeyEase(*ease, 0.0f), 0.0f);
    EXPECT_EQ(applyKeyEase(*ease, 1.0f), 1.0f);
    // Step stays at 0 until the very end, so the closeness check just before 1 cannot hold for it.
    if (ease->step) continue;
    // No curve jumps at its ends or its middle (GLM's InOutBounce starts at 0.5).
    EXPECT_NEAR(applyKeyEase(*ease, 0.001f), 0.0f, 0.05f);
    // The margin is tight for the circular curves: InCirc gives 1 - sqrt(1 - 0.999^2), about
    // 0.955, which is 0.045 short of 1. A noticeably smaller tolerance would reject a correct
    // curve.
    EXPECT_NEAR(applyKeyEase(*ease, 0.999f), 1.0f, 0.05f);
    EXPECT_NEAR(applyKeyEase(*ease, 0.4999f), applyKeyEase(*ease, 0.5001f), 0.05f);
  }
  EXPECT_EQ(applyKeyEase(KeyEase::hold(), 0.999f), 0.0f);
  EXPECT_GT(applyKeyEase(KeyEase{Ease::OutBack}, 0.7f), 1.0f);  // overshoots
  EXPECT_FALSE(keyEaseFromName("linear").has_value());
}

// Gives the size of a rotation without its axis, so the checks below compare how far a joint
// turned, not about which axis. glm::angle returns radians.
float angleDegrees(const glm::quat& q) { return glm::degrees(glm::angle(q)); }

// Returns a pointer into the vector, or null if the joint is not in the pose. Refilling the vector
// can invalidate it, so look the joint up again after each samplePose.
const JointRotation* find(const std::vector<JointRotation>& pose, Joint j) {
  for (const auto& r : pose)
    if (r.joint == j) return &r;
  return nullptr;
}

TEST_F(AnimDataTest, PoseFollowsTheClipAndCrossfadesDuringATransition) {
  addClips("pose", kPoseClips);
  addGraph("Pose", R"({"clips": "pose",
    "parameters": [{"name": "go", "type": "trigger"}],
    "states": [{"name": "Arm", "clip": "Arm"}, {"name": "Zero", "clip": "Zero"}, {"name": "Ninety", "clip": "Ninety"}],
    "transitions": [{"from": "Zero", "to": "Ninety", "conditions": [{"parameter": "go"}], "duration": 0.5}]})");
  Animator& a = makeAnimator("Pose");
  // With no defaultState given, the animator starts in the first state, Arm. Two frames of 0.25 s
  // bring it to 0.5 s, where the upper arm has done half of its 90 degrees.
  engine.frame(0.5f * 0.5f);
  engine.frame(0.25f);
  std::vector<JointRotation> pose;
  glm::vec3 root;
  a.samplePose(pose, &root);
  // The root track is not counted here, since it comes back through the separate root argument.
  ASSERT_EQ(pose.size(), 3u);  // the three animated joints, nothing else
  ASSERT_NE(find(pose, Joint::UpperArmL), nullptr);
  EXPECT_NEAR(angleDegrees(find(pose, Joint::UpperArmL)->rotation), 45.0f, 1e-2f);
  EXPECT_NEAR(root.y, 0.75f, 1e-5f);

  a.play("Zero");
  a.setTrigger("go");
  engine.frame(0.25f);  // the transition is taken; the fade starts at 0
  ASSERT_EQ(a.currentStateName(), "Ninety");
  EXPECT_FLOAT_EQ(a.transitionWeight(), 0.0f);
  engine.frame(0.25f);
  EXPECT_FLOAT_EQ(a.transitionWeight(), 0.5f);
  a.samplePose(pose, &root);
  // A joint that just one of the two clips animates still belongs to the blended pose. At weight
  // 0.5 the spine is midway between 0 and 90 degrees, giving 45, and the neck midway between rest
  // and 60, giving 30. The size of two also shows that samplePose replaces the three earlier
  // entries.
  ASSERT_EQ(pose.size(), 2u);
  EXPECT_NEAR(angleDegrees(find(pose, Joint::Spine)->rotation), 45.0f, 1e-2f);
  EXPECT_NEAR(angleDegrees(find(pose, Joint::Neck)->rotation), 30.0f, 1e-2f);  // from its rest pose
  // Neither clip has a root track, so the 0.75 left over from the earlier sample must be
  // overwritten with zero.
  EXPECT_EQ(root, glm::vec3(0.0f));
  engine.frame(0.25f);
  EXPECT_FALSE(a.isInTransition());
  a.samplePose(pose);
  EXPECT_NEAR(angleDegrees(find(pose, Joint::Spine)->rotation), 90.0f, 1e-2f);
}

}  // namespace
}  // namespace gr::test
