// The side activities' props: the character's bat, hammer and burger ride on a hand
// attachment, the boards of "SkateHolder" stand under its feet.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/mesh/mesh_library.h"

namespace gr {
namespace {

// Builds the props through MeshLibrary and checks their bounds against the point they are attached
// by, the origin of each mesh. Held props must have the grip there, and the skateboard its wheels
// at y = 0. Log capture is on while the meshes are built, so a warning from a builder also fails
// the test.
TEST(ActivityPropsTest, HeldPropsSitOnTheirGripAndTheBoardOnTheGround) {
  struct Case {
    const char* id;
    glm::vec3 minSize, maxSize;  // metres, full extents
    bool reachesAlongX;          // long props reach out from the grip along +X
  };
  const Case cases[] = {
      {"prop/baseball_bat", {0.8f, 0.05f, 0.05f}, {0.9f, 0.08f, 0.08f}, true},
      {"prop/hammer", {0.85f, 0.15f, 0.15f}, {1.0f, 0.3f, 0.3f}, true},
      {"prop/burger", {0.14f, 0.1f, 0.14f}, {0.2f, 0.16f, 0.2f}, false},
      {"prop/skateboard", {0.2f, 0.1f, 0.75f}, {0.25f, 0.2f, 0.85f}, false},
  };
  log::setStderr(false);
  std::vector<std::string> problems;
  log::setCapture([&](log::Level level, std::string_view, std::string_view m) {
    // Copies the text, since a string_view need not outlive the callback.
    if (level >= log::Level::Warning) problems.emplace_back(m);
  });
  MeshLibrary library;
  for (const Case& c : cases) {
    ASSERT_TRUE(library.has(c.id)) << c.id;
    const Bounds& b = library.bounds(library.find(c.id));
    const glm::vec3 size = b.max - b.min;
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(size, c.minSize))) << c.id;
    EXPECT_TRUE(glm::all(glm::lessThanEqual(size, c.maxSize))) << c.id;
    if (c.reachesAlongX) {
      // Part of the handle lies behind the hand at x < 0, while the far end reaches past 0.6 m.
      EXPECT_LT(b.min.x, 0.0f) << c.id << ": the grip is on the handle, not its end";
      EXPECT_GT(b.max.x, 0.6f) << c.id;
      EXPECT_NEAR(b.center().y, 0.0f, 0.02f) << c.id;
      EXPECT_NEAR(b.center().z, 0.0f, 0.02f) << c.id;
    }
  }
  const Bounds& burger = library.bounds(library.find("prop/burger"));
  EXPECT_LT(glm::length(burger.center()), 0.02f) << "held in the middle";
  const Bounds& board = library.bounds(library.find("prop/skateboard"));
  EXPECT_NEAR(board.min.y, 0.0f, 0.002f) << "wheels on the ground";
  EXPECT_NEAR(board.center().x, 0.0f, 1e-3f);
  EXPECT_NEAR(board.center().z, 0.0f, 1e-3f);
  // The capture refers to the local problems, so it has to be removed before the test returns.
  log::setCapture(nullptr);
  log::setStderr(true);
  // The message is evaluated only on failure, so front() is never called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace gr
