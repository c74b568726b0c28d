// The balloons on each gym map, walked into as a player does (the joystick along the navmesh,
// the character's own collider meeting the trigger): each one stands where the character can
// reach it, and pays.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/automation/session.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "game/boosts/Balloon.h"
#include "game/gym/gym_fixture.h"

namespace boosts::test {
namespace {

using nlohmann::json;
using Ultility::common;

class WalkIntoBalloons : public gym::test::GymScene, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    prefs().setInt("LAN", 0);  // the language was chosen (the chooser would cover the HUD)
    common::isTutorialFirstEating = 1;
    common::isTutorialFirstToilet = 1;
    common::Unit_InCome = 4;
    load(GetParam());
    seconds(2.0f);
  }
  json walkTo(const std::string& name) {
    return json::parse(session.handle(json{{"cmd", "walk_to"}, {"node", name}, {"timeout", 40}}.dump()));
  }
  gr::automation::Session session{automation, gym::test::kFrame};
};

// Clear of every solid shape (a plant's box would hold the character off), and far enough
// apart that the character never stands in two at once (the second would never be entered).
TEST_P(WalkIntoBalloons, EachBalloonStandsOnOpenFloorApartFromTheOthers) {
  const auto& all = Balloon::listBallons();
  const float reach =
      character()->node().getComponent<gr::CharacterController>()->radius() * character()->node().lossyScale().x;
  for (size_t i = 0; i < all.size(); ++i) {
    const gr::Node& n = all[i]->node();
    SCOPED_TRACE(n.name());
    const auto* box = n.getComponent<gr::BoxCollider>();
    ASSERT_NE(box, nullptr);
    const glm::vec3 half = box->size() * n.lossyScale() * 0.5f;
    const glm::vec3 c = n.position();
    // Above the floor's top, below the ceiling of anything the character walks under.
    for (gr::Collider* hit : engine.physics().overlapBox({c.x, 0.55f, c.z}, {half.x, 0.4f, half.z}))
      ADD_FAILURE() << "inside the solid " << hit->node().name();
    for (size_t j = i + 1; j < all.size(); ++j) {
      const glm::vec3 o = all[j]->node().position();
      EXPECT_GT(glm::distance(glm::vec2(c.x, c.z), glm::vec2(o.x, o.z)), 2.0f * (half.x + reach))
          << "one step touches " << all[j]->node().name() << " too";
    }
  }
}

TEST_P(WalkIntoBalloons, EachBalloonIsReachedAndPays) {
  ASSERT_FALSE(Balloon::listBallons().empty());
  for (const Balloon* b : Balloon::listBallons()) {
    const std::string name = b->node().name();
    SCOPED_TRACE(name);
    Balloon::ResetCanGetGiftBallon();  // each balloon on its own, not after the last one's wait
    seconds(1.0f);
    const int coins = common::TotalCoin;
    const json walk = walkTo(name);
    EXPECT_EQ(walk.value("outcome", ""), "arrived") << walk.dump() << " panels " << json(shownPanels()).dump();
    seconds(1.0f);  // the walk ends at the zone's edge; the character comes to rest inside
    EXPECT_FALSE(character()->canTriggerGift) << "walked in, not collected";
    EXPECT_GT(common::TotalCoin, coins) << "the balloon paid nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, WalkIntoBalloons, ::testing::Values("Scenes/Swiming", "Scenes/Holliday2"),
                         [](const auto& info) { return std::string(info.param).substr(7); });

}  // namespace
}  // namespace boosts::test
