// The holiday gym map: its art must load cleanly and keep the controllers' contract, with the
// station areas moved to the holiday anchors.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "tests/game/gym/gym_fixture.h"

namespace gym::test {
namespace {

class HolidayMap : public GymScene {};

TEST_F(HolidayMap, LoadsWithoutLoadOrBindErrors) { expectLoadsCleanly("Scenes/Holliday2"); }

// Each station area holds its holiday anchor but stays clear of its return point, or the
// station would restart on the way back.
TEST_F(HolidayMap, StationAreasHoldTheHolidayAnchors) {
  load("Scenes/Holliday2");
  const struct {
    const char* name;
    glm::vec2 anchor;
    glm::vec2 back;
  } cases[] = {
      {"boxing_area", {4.255f, 1.156f}, {3.9f, 1.23f}},
      {"running_area", {1.9f, 4.333f}, {1.361f, 3.659f}},
      {"swat_area", {-4.705f, 1.585f}, {-4.193f, 1.374f}},
      {"lifting_area", {-2.239f, 3.873f}, {-2.034f, 3.492f}},
  };
  const float half = 0.14f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::vec3 p = node(c.name).localPosition();
    const glm::vec2 at{p.x, p.z};
    EXPECT_LE(glm::abs(c.anchor - at).x, half);
    EXPECT_LE(glm::abs(c.anchor - at).y, half);
    const glm::vec2 off = glm::abs(c.back - at);
    EXPECT_GT(glm::max(off.x, off.y), half + 0.1f);
  }
}

}  // namespace
}  // namespace gym::test
