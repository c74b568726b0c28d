// The shipped poses: loops close on their first pose, keys stay in order inside their clip, and
// every clip the game plays moves the joints its motion is about (no clip is a still T-pose).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/animation_library.h"

namespace gr {
namespace {

// The data-wide tests go through both sets; the joint table and the arm swing test look at
// "character" alone.
const char* const kSets[] = {"character", "ride"};

// Built on first use and then shared by the tests here, so the data is loaded once. It lives until
// the program ends, which keeps the clip references handed out below valid.
AnimationLibrary& library() {
  static AnimationLibrary lib(std::string(GR_CONTENT_DIR) + "/anim");
  return lib;
}

// Gives an empty clip instead of null for an unknown name, so callers must check `length` before
// trusting the tracks. The empty clip is static because a reference to it is returned.
const AnimationClip& clipOf(const char* set, const std::string& name) {
  static const AnimationClip missing;
  const AnimationClip* c = library().clip(set, name);
  return c ? *c : missing;
}

// Largest spread of any euler component over the track's keys (0 for no track).
float keyRange(const std::vector<VectorKey>& keys) {
  float range = 0.0f;
  for (int c = 0; c < 3; ++c) {
    float lo = 0.0f, hi = 0.0f;
    for (size_t i = 0; i < keys.size(); ++i) {
      // The first key sets both bounds, so the spread does not depend on where the joint rests:
      // keys at 30 and 40 give 10, not 40. A joint held at 90 gives 0.
      lo = i ? std::min(lo, keys[i].value[c]) : keys[i].value[c];
      hi = i ? std::max(hi, keys[i].value[c]) : keys[i].value[c];
    }
    // Axes are compared, not added up: 8 on x and 6 on y give 8.
    range = std::max(range, hi - lo);
  }
  return range;
}

// Largest distance from zero on one axis, whatever its sign. It complements keyRange: a joint held
// at -50 has no spread but gives 50 here.
float largestAngle(const std::vector<VectorKey>& keys) {
  float most = 0.0f;
  for (const VectorKey& k : keys)
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(k.value[c]));
  return most;
}

// A joint name that is not known yields the same empty track as a joint without keys, so a
// mistyped name in the table below fails as "has no track" rather than indexing out of bounds.
const std::vector<VectorKey>& track(const AnimationClip& clip, const char* joint) {
  static const std::vector<VectorKey> none;
  const auto j = jointFromName(joint);
  return j ? clip.rotations[static_cast<size_t>(*j)] : none;
}

TEST(PoseContent, LoopingClipsEndOnTheirFirstPose) {
  for (const char* set : kSets) {
    for (const AnimationClip& clip : library().clipSet(set)->clips()) {
      // A clip that plays once may end anywhere, so the rule does not apply to it.
      if (!clip.loop) continue;
      SCOPED_TRACE(std::string(set) + "/" + clip.name);
      for (size_t j = 0; j < kJointCount; ++j) {
        const auto& keys = clip.rotations[j];
        if (keys.empty()) continue;
        SCOPED_TRACE(std::string(jointName(static_cast<Joint>(j))));
        // The raw angles are compared, so a turning joint must close on the same number: 0 to 360
        // fails although both are the same pose.
        for (int c = 0; c < 3; ++c)
          EXPECT_NEAR(keys.front().value[c], keys.back().value[c], 0.01f) << "pops at the wrap";
      }
      if (clip.root.empty()) continue;
      // The root is a position in metres, hence the much tighter tolerance: 0.0001 is a tenth of a
      // millimetre.
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(clip.root.front().value[c], clip.root.back().value[c], 1e-4f) << "root";
    }
  }
}

// Read from the files themselves: the loader sorts keys, so only the source shows a slip.
TEST(PoseContent, KeysAreInTimeOrderWithinTheClip) {
  for (const char* set : kSets) {
    const std::string path = library().clipSetPath(set);
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    const auto data = nlohmann::json::parse(in);
    for (const auto& clip : data.at("clips")) {
      if (!clip.contains("tracks")) continue;
      const float length = clip.at("length").get<float>();
      const auto& tracks = clip.at("tracks");
      // Walked by iterator because the track's name is needed for the failure trace along with its
      // keys.
      for (auto it = tracks.begin(); it != tracks.end(); ++it) {
        const auto& keys = it.value();
        SCOPED_TRACE(std::string(set) + "/" + clip.at("name").get<std::string>() + " " + it.key());
        // Starts below zero so that a first key at time 0 passes the strict comparison. Strict
        // also means that two keys at the same time fail: 0, 0.5, 0.5 is an error.
        float previous = -1.0f;
        for (const auto& key : keys) {
          // A key is an array whose first element is its time.
          const float t = key.at(0).get<float>();
          EXPECT_GT(t, previous) << "keys out of order";
          EXPECT_GE(t, 0.0f);
          // The small slack is for lengths and times that do not convert exactly to float.
          EXPECT_LE(t, length + 1e-4f) << "key past the end of the clip";
          previous = t;
        }
      }
    }
  }
}

// Uses the spread and not the largest angle, since a pose held at 90 degrees is still a still
// pose.
TEST(PoseContent, NoClipIsAStillPose) {
  for (const char* set : kSets) {
    for (const AnimationClip& clip : library().clipSet(set)->clips()) {
      SCOPED_TRACE(std::string(set) + "/" + clip.name);
      // 0.03 m of root travel is worth 3 and is enough by itself, so a clip that merely bobs the
      // hips passes.
      float moves = keyRange(clip.root) * 100.0f;  // a centimetre of root counts as a degree
      for (const auto& keys : clip.rotations) moves = std::max(moves, keyRange(keys));
      EXPECT_GE(moves, 3.0f);
    }
  }
}

// One row of the table. Rows that leave out the two root distances get 0, and the root checks then
// pass for any clip, because top starts at 0 and bottom does too. Both distances are written as
// positive numbers.
struct Moves {
  const char* clip;
  std::vector<const char*> joints;  // each posed at least 15 degrees or swinging that much
  float rootRise = 0.0f;            // the hips go up at least this far (jumps) ...
  float rootDrop = 0.0f;            // ... or down (squats, falls)
};

TEST(PoseContent, EveryClipTheGameAsksForMovesTheJointsItIsAbout) {
  const std::vector<const char*> legs = {"upperLeg.L", "upperLeg.R", "lowerLeg.L", "lowerLeg.R"};
  const std::vector<const char*> gait = {"upperLeg.L", "upperLeg.R", "lowerLeg.L",
                                         "lowerLeg.R", "upperArm.L", "upperArm.R"};
  const std::vector<const char*> arms = {"upperArm.L", "upperArm.R", "lowerArm.L", "lowerArm.R"};
  const std::vector<Moves> table = {
      {"Walk", gait},
      {"Run", gait},
      {"WalkHungry", {"upperLeg.L", "upperLeg.R", "lowerLeg.R", "upperArm.L"}},
      {"IdleHungry", {"spine", "head", "lowerArm.R"}},
      {"Wave", {"upperArm.R", "lowerArm.R"}},
      {"Jump", gait, 0.3f, 0.1f},
      {"JumpOne", legs, 0.3f},
      {"JumpTwo", {"hips"}, 0.3f},
      {"LIFT", {"lowerArm.L", "lowerArm.R"}},
      {"LIFT_1", {"lowerArm.L", "lowerArm.R"}},
      {"LIFT_2", arms},
      {"LIFT_3", {"upperArm.L", "upperArm.R"}},
      {"GAPBUNG", legs, 0.0f, 0.25f},
      {"GAPBUNG_2", legs, 0.0f, 0.25f},
      {"GAPBUNG_3", legs, 0.0f, 0.25f},
      {"BoxingIdle", arms},
      {"punch", {"upperArm.R", "lowerArm.R", "chest"}},
      {"punchcombo", arms},
      {"Jab", {"upperArm.L", "lowerArm.L"}},
      {"BodyJab", {"upperArm.R", "lowerArm.R"}, 0.0f, 0.1f},
      {"Kick", {"upperLeg.R", "lowerLeg.R"}},
      {"Kicking", {"upperLeg.R", "lowerLeg.R"}},
      {"MamaKick", {"upperLeg.R"}},
      {"Martelo", {"upperLeg.R", "lowerLeg.R"}},
      {"HeadHit", {"head"}},
      {"BigStomachHit", {"spine"}, 0.0f, 0.1f},
      {"SuperKick", {"hips", "upperLeg.R"}},
      {"SuperKickThrow", {"upperLeg.R"}, 0.4f},
      {"ComboFinish", arms},
      {"FlipKick", {"hips"}, 0.4f},
      {"Die", {"hips"}, 0.0f, 0.6f},
      {"SweetFall", {"hips"}, 0.0f, 0.6f},
      {"Lose_1", {"lowerLeg.L", "lowerLeg.R"}, 0.0f, 0.3f},
      {"Eating", {"upperArm.R", "lowerArm.R"}},
      {"slaphit0", {"upperArm.R", "chest"}},
      {"slaphit1", {"upperArm.R"}},
      {"SpinInPlace", {"hips"}},
      {"Throw", {"upperArm.R", "upperLeg.L"}},
      {"Strike", {"hips", "upperArm.L", "upperArm.R"}},
      {"Hammer", {"upperArm.L", "upperArm.R"}},
      {"SuperHammer", {"hips", "upperArm.L", "upperArm.R"}},
      {"Swim0", {"hips", "upperArm.L", "upperArm.R"}},
      {"Swim1", {"hips", "upperArm.L", "upperLeg.L"}},
      {"Swim2", {"hips", "upperArm.L", "upperArm.R"}},
      {"Win", {"upperArm.L", "upperArm.R"}, 0.2f},
      {"VictoryBoxing", {"upperArm.L", "upperArm.R"}},
      {"Kiss", {"spine", "lowerLeg.L"}},
      {"BlowKiss", {"upperArm.R"}},
      {"ChickenDance", {"upperArm.L", "upperArm.R", "lowerArm.L"}},
      {"dance", {"upperArm.L", "upperArm.R"}},
      {"TauntGesture", {"upperArm.L", "lowerArm.L"}},
      {"disco0", {"upperArm.R"}},
      {"talk2", {"lowerArm.L", "lowerArm.R"}},
  };
  for (const Moves& m : table) {
    SCOPED_TRACE(m.clip);
    const AnimationClip& clip = clipOf("character", m.clip);
    // Catches a clip missing from the set, for which clipOf returned its empty one. As an ASSERT
    // it ends the whole test, so later rows are not looked at.
    ASSERT_GT(clip.length, 0.0f) << "the game plays this clip";
    for (const char* joint : m.joints) {
      const auto& keys = track(clip, joint);
      EXPECT_FALSE(keys.empty()) << joint << " has no track";
      // Either measure is enough. A swing from -8 to 8 passes with a spread of 16, a guard held at
      // 60 passes by its angle, and a joint moving between 5 and 10 fails both.
      EXPECT_GE(std::max(keyRange(keys), largestAngle(keys)), 15.0f) << joint << " barely moves";
    }
    // Measured from height 0, not from the first key. Root heights of -0.12, 0.35 and 0 give top
    // 0.35 and bottom -0.12, which satisfies the Jump row's 0.3 up and 0.1 down.
    float top = 0.0f, bottom = 0.0f;
    for (const VectorKey& k : clip.root) top = std::max(top, k.value.y), bottom = std::min(bottom, k.value.y);
    EXPECT_GE(top, m.rootRise) << "the hips should leave the ground";
    EXPECT_LE(bottom, -m.rootDrop) << "the hips should go down";
  }
}

TEST(PoseContent, ArmsSwingAgainstTheLegsWhenWalkingAndRunning) {
  for (const char* name : {"Walk", "Run", "WalkHungry"}) {
    SCOPED_TRACE(name);
    const AnimationClip& clip = clipOf("character", name);
    ASSERT_GT(clip.length, 0.0f);
    int strides = 0;
    // Sixteen even steps from the start; the end is left out because in a closed loop it repeats
    // the first pose. A 0.8 s clip is sampled every 0.05 s.
    for (int i = 0; i < 16; ++i) {
      const float t = clip.length * static_cast<float>(i) / 16.0f;
      glm::vec3 leg, arm;
      // ASSERT, because without a sample there is no angle to compare.
      ASSERT_TRUE(clip.sampleEuler(Joint::UpperLegL, t, leg));
      ASSERT_TRUE(clip.sampleEuler(Joint::UpperArmL, t, arm));
      // Near the crossing point the sign says little, so such samples are skipped: leg 25 with arm
      // -12 counts, leg 25 with arm 2 does not.
      if (std::abs(leg.x) < 10.0f || std::abs(arm.x) < 3.0f) continue;  // passing: both near upright
      ++strides;
      // Opposite signs give a negative product: 25 times -12 is -300.
      EXPECT_LT(leg.x * arm.x, 0.0f) << "at " << t << " s the left arm swings with the left leg";
    }
    // Without this a clip whose limbs hardly move would have its samples skipped and pass with
    // nothing compared.
    EXPECT_GE(strides, 4) << "legs and arms hardly swing";
  }
}

}  // namespace
}  // namespace gr
