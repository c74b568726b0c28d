#pragma once
// The gym test scene with its flying-pickup spawner, skate pickup, gift box and balloons.
#include "engine/physics/character_controller.h"
#include "engine/ui/ui_layout.h"
#include "game/boosts/Balloon.h"
#include "game/boosts/Chest.h"
#include "game/boosts/ItemFly.h"
#include "game/boosts/ItemFlyAround.h"
#include "game/boosts/ItemSkate.h"
#include "game/gym/gym_fixture.h"

namespace boosts::test {

using Ultility::common;

class Boosts : public gym::test::GymScene {
 protected:
  void SetUp() override {
    common::Unit_InCome = 4;
    load();
    ASSERT_NE(ItemFlyAround::Instant, nullptr);
    ASSERT_NE(ItemSkate::Instant, nullptr);
    ASSERT_NE(Chest::Instant, nullptr);
    ASSERT_EQ(Balloon::listBallons().size(), 3u);
  }
  ItemFlyAround& spawner() const { return *ItemFlyAround::Instant; }
  ItemSkate& skate() const { return *ItemSkate::Instant; }
  size_t flying() const { return spawner().flyingItems().size(); }
  // The character walking into a trigger that handles the character itself.
  void walkInto(gr::Behaviour& trigger) const {
    trigger.onTriggerEnter(*character()->node().getComponent<gr::CharacterController>());
  }
};

}  // namespace boosts::test
