// A player who leaves a station and walks back in is taken again, every time, on both maps:
// the area comes back on at the return, and the return point leaves the character outside it
// (a trigger switched on around a character standing in it would report no entry).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <tuple>

#include "engine/automation/session.h"
#include "engine/physics/collider.h"
#include "gym_fixture.h"

namespace gym::test {
namespace {

using nlohmann::json;

struct Station {
  const char* area;
  STATUS status;
};

const Station kStations[] = {{"boxing_area", STATUS::BOXING},
                             {"running_area", STATUS::RUNNING},
                             {"swat_area", STATUS::SWAT},
                             {"lifting_area", STATUS::LIFT}};

class StationReentry : public GymScene, public ::testing::WithParamInterface<std::tuple<const char*, Station>> {
 protected:
  void SetUp() override {
    prefs().setInt("LAN", 0);  // no language chooser over the HUD
    load(std::get<0>(GetParam()));
    seconds(1.0f);
  }
  json walkTo(const char* node) {
    return json::parse(session.handle(json{{"cmd", "walk_to"}, {"node", node}, {"timeout", 30}}.dump()));
  }
  void escape() {
    for (bool down : {true, false}) {
      session.handle(json{{"cmd", "key"}, {"key", "Escape"}, {"down", down}}.dump());
      frames(2);
    }
  }
  bool areaOn(const char* area) {
    auto* trigger = node(area).getComponent<gr::Collider>();
    return trigger && trigger->enabled() && trigger->inWorld();
  }

  gr::automation::Session session{automation, kFrame};
};

TEST_P(StationReentry, LeavingAndWalkingBackInIsTakenEveryTime) {
  const Station& s = std::get<1>(GetParam());
  for (int visit = 1; visit <= 3; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    const json walk = walkTo(s.area);
    seconds(0.3f);
    ASSERT_EQ(character()->_status, s.status) << "not taken: " << walk.dump() << " at " << at().x << ", " << at().z;
    EXPECT_EQ(walk["outcome"], "arrived");
    EXPECT_TRUE(character()->is_stop_move);
    EXPECT_FALSE(areaOn(s.area));  // off while the character trains there
    escape();
    seconds(2.0f);
    ASSERT_EQ(character()->_status, STATUS::WAIT);
    EXPECT_FALSE(character()->is_stop_move);
    EXPECT_TRUE(areaOn(s.area)) << "the area stayed off after the return";
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, StationReentry,
                         ::testing::Combine(::testing::Values("Scenes/Swiming", "Scenes/Holliday2"),
                                            ::testing::ValuesIn(kStations)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)).substr(7) + "_" + std::get<1>(info.param).area;
                         });

}  // namespace
}  // namespace gym::test
