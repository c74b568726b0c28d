// The mesh library: every id builds a sane mesh at every level of detail; bad ids degrade.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/render/mesh/mesh_library.h"

namespace gr {
namespace {

// Builds meshes by id and by body look through a MeshLibrary and checks the geometry, the bounds,
// the caching of handles and the fallback for bad ids. The fixture gives each test a fresh library
// and collects log messages of warning level or above, so a test can demand silence or an exact
// complaint. Handles from find or humanoidBody lead through lod to coarser handles, and mesh or
// bounds turn a handle into data. The last test skips the library and filters raw body parts by
// look.
class MeshLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setStderr(false);
    log::setCapture([this](log::Level level, std::string_view, std::string_view message) {
      // The message is only a view, so it is copied into a string that outlives the callback.
      if (level >= log::Level::Warning) messages.emplace_back(message);
    });
  }
  void TearDown() override {
    // The capture holds a pointer to this fixture and must be removed before the fixture is
    // destroyed.
    log::setCapture(nullptr);
    log::setStderr(true);
  }
  MeshLibrary library;
  std::vector<std::string> messages;
};

void expectSane(const Mesh& m, const std::string& what) {
  ASSERT_FALSE(m.empty()) << what;
  for (const Vertex& v : m.vertices) {
    ASSERT_FALSE(glm::any(glm::isnan(v.position))) << what;
    ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << what;
    // Colour channels, alpha included, must lie in 0 to 1.
    ASSERT_TRUE(glm::all(glm::greaterThanEqual(v.color, glm::vec4(0.0f))) &&
                glm::all(glm::lessThanEqual(v.color, glm::vec4(1.0f))))
        << what;
  }
}

TEST_F(MeshLibraryTest, EveryIdBuildsAtEveryLevelOfDetail) {
  const std::vector<std::string> ids = library.ids();
  // Guards the loop below: with an empty list it would pass without testing anything.
  ASSERT_GE(ids.size(), 25u);
  for (const std::string& id : ids) {
    const MeshHandle h = library.find(id);
    EXPECT_EQ(library.name(h), id);
    EXPECT_EQ(library.lod(h, 0), h);
    // Starts at the full mesh's count, so level 0 compares equal. Later levels may keep the same
    // count, as simple shapes have nothing left to drop.
    size_t previous = library.mesh(h).triangleCount();
    for (int level = 0; level < kLodCount; ++level) {
      const MeshHandle l = library.lod(h, level);
      expectSane(library.mesh(l), id + " lod " + std::to_string(level));
      EXPECT_LE(library.mesh(l).triangleCount(), previous) << id << " lod " << level;
      previous = library.mesh(l).triangleCount();
      // Coarse levels cull exactly like the full mesh.
      EXPECT_EQ(library.bounds(l).min, library.bounds(h).min) << id;
      EXPECT_EQ(library.bounds(l).max, library.bounds(h).max) << id;
      EXPECT_EQ(library.lod(h, level), l) << "levels are built once";
    }
  }
  // GoogleTest evaluates the streamed part only on failure, that is when messages is not empty, so
  // front() has an element to return.
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(MeshLibraryTest, FloorPropsStandOnTheGroundAtRealSize) {
  struct Case {
    const char* id;
    float minHeight, maxHeight;  // metres
  };
  const Case cases[] = {
      {"prop/bench", 0.9f, 1.2f},        {"prop/treadmill", 1.2f, 1.6f},   {"prop/squat_rack", 2.1f, 2.3f},
      {"prop/sandbag", 2.2f, 2.5f},      {"prop/boxing_ring", 1.7f, 2.0f}, {"prop/toilet_building", 3.0f, 3.4f},
      {"prop/shop_counter", 2.8f, 3.3f}, {"prop/plant", 1.1f, 1.5f},       {"prop/wall", 2.9f, 3.1f},
      {"prop/wall_window", 2.9f, 3.1f},  {"prop/mat", 0.04f, 0.06f},
  };
  for (const Case& c : cases) {
    const Bounds& b = library.bounds(library.find(c.id));
    // The small tolerance allows feet or pads to sit up to about a centimetre off the floor.
    EXPECT_NEAR(b.min.y, 0.0f, 0.011f) << c.id << " must stand on y = 0";
    EXPECT_GE(b.max.y, c.minHeight) << c.id;
    EXPECT_LE(b.max.y, c.maxHeight) << c.id;
    EXPECT_NEAR(b.center().x, 0.0f, 0.5f) << c.id << " is centred";
  }
  // Held props are centred on their grip.
  for (const char* id : {"prop/dumbbell", "prop/barbell"}) {
    const Bounds& b = library.bounds(library.find(id));
    EXPECT_NEAR(glm::length(b.center()), 0.0f, 1e-3f) << id;
    // The extent is half the size per axis, so this compares length along the bar with height.
    EXPECT_GT(b.extent().x, b.extent().y) << id << ": the bar runs along X";
  }
  // The pool is sunk: its deck is at 0, its basin below, its water just under the rim.
  const Bounds& pool = library.bounds(library.find("prop/pool"));
  EXPECT_LT(pool.min.y, -1.0f);
  // The deck is y = 0, so the water surface lies 0.15 below it.
  EXPECT_NEAR(library.bounds(library.find("prop/pool_water")).max.y, -0.15f, 1e-3f);
}

TEST_F(MeshLibraryTest, UnknownIdDrawsABoxAndSaysSoOnce) {
  const MeshHandle box = library.find("prim/box");
  // Both lookups must return the box's handle, yet only the first may log; the message count below
  // proves it.
  EXPECT_EQ(library.find("prop/benhc"), box);
  EXPECT_EQ(library.find("prop/benhc"), box);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Failed to find mesh 'prop/benhc'"), std::string::npos) << messages[0];
  // The failed lookups must not register the misspelt id as a known mesh.
  EXPECT_FALSE(library.has("prop/benhc"));
  EXPECT_TRUE(library.has("prop/bench"));
}

TEST_F(MeshLibraryTest, EveryBuildAndLookIsOneSkinnedBodyAtEveryLevelOfDetail) {
  const BodyLook looks[] = {{0, 0, false}, {3, 4, true}, {2, 6, false}};
  for (int build = 0; build < kBodyBuildCount; ++build)
    for (const BodyLook& look : looks) {
      const MeshHandle body = library.humanoidBody(build, look);
      // Asking again with an equal build and look must return the same handle instead of building
      // a second body.
      EXPECT_EQ(library.humanoidBody(build, look), body) << "built once";
      for (int level = 0; level < kLodCount; ++level) {
        const Mesh& m = library.mesh(library.lod(body, level));
        expectSane(m, library.name(body));
        EXPECT_TRUE(m.skinned);
        for (const Vertex& v : m.vertices) {
          // The joint number indexes the joint matrices, so a value of kJointCount or more would
          // read past the end.
          ASSERT_LT(v.joint, kJointCount);
          ASSERT_LE(v.slot, static_cast<uint8_t>(BodySlot::Fixed));
        }
      }
    }
  EXPECT_NE(library.humanoidBody(2, {0, 0, false}), library.humanoidBody(2, {0, 0, true})) << "gloves change the body";
  // A build past the end gives the last one: 99 becomes kBodyBuildCount - 1 and shares its handle.
  EXPECT_EQ(library.humanoidBody(99, {}), library.humanoidBody(kBodyBuildCount - 1, {})) << "builds are clamped";
}

TEST(BodyLookTest, ShowsExactlyOneHandAndTheChosenHairAndHat) {
  // The list holds the parts for all looks at once, bare hands next to gloves; shows() picks those
  // that one look wears.
  const std::vector<BodyPart> parts = buildBodyParts(3);
  const BodyLook look{1, 4, true};
  int hands = 0, gloves = 0, hair = 0, hats = 0;
  for (const BodyPart& p : parts) {
    if (!look.shows(p)) continue;
    // Each comparison adds 0 or 1, so these lines count the shown parts per group.
    hands += p.group == PartGroup::BareHand;
    gloves += p.group == PartGroup::Glove;
    hair += p.group == PartGroup::Hair;
    hats += p.group == PartGroup::Hat;
  }
  EXPECT_EQ(hands, 0);
  // One glove per hand, which replaces both bare hands.
  EXPECT_EQ(gloves, 2);
  EXPECT_EQ(hair, 1);
  EXPECT_EQ(hats, 1);
  // Detail may thin out the geometry inside a part but must not add or remove parts.
  EXPECT_EQ(buildBodyParts(3, 0.25f).size(), parts.size()) << "every detail has the same parts";
}

}  // namespace
}  // namespace gr
