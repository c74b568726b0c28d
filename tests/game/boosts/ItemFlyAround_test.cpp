// The flying pickups: when they come, which kinds, their path, and what a watched video pays.
#include <set>

#include "boosts_fixture.h"
#include "game/services/Advertisements.h"

namespace boosts::test {
namespace {

constexpr float kFull = 30.0f;  // CanvasManager::config_time

TEST_F(Boosts, TheFirstPickupFliesFiveSecondsAfterTheSceneStarts) {
  seconds(4.9f);
  EXPECT_EQ(flying(), 0u);
  seconds(0.2f);
  ASSERT_EQ(flying(), 1u);
  ItemFly& item = *spawner().flyingItems().front();
  EXPECT_FLOAT_EQ(item.node().localScale().x, ItemFlyAround::kPickupScale);
  // Named after its prefab's file, so a path below the canvas reaches it (automation, tests).
  EXPECT_EQ(item.node().name().find('/'), std::string::npos) << item.node().name();
  EXPECT_EQ(engine.scene().find(item.node().path()), &item.node());
}

TEST_F(Boosts, NoPickupIsScheduledDuringTheTutorial) {
  spawner().removeAllChildFly();
  common::isTutorial = true;
  spawner().callItemFlyAfterLoad();
  spawner().randonItemFly();
  EXPECT_FALSE(spawner().checkPending());
  seconds(60.0f);
  EXPECT_EQ(flying(), 0u);
}

TEST_F(Boosts, APickupCrossesTheScreenInFortySecondsAndIsGone) {
  spawner().removeAllChildFly();
  spawner().randonItemFly();
  ASSERT_EQ(flying(), 1u);
  ItemFly& item = *spawner().flyingItems().front();
  const auto& points = item.path().points();
  ASSERT_EQ(points.size(), 4u);
  const glm::vec2 area = gr::referenceRectOf(spawner().node()).size;
  EXPECT_EQ(points[0], glm::vec3(0.0f, area.y / 2.0f, 0.0f));
  const float side = points[3].x > 0.0f ? 1.0f : -1.0f;
  EXPECT_FLOAT_EQ(points[3].x, side * area.x / 4.0f);
  for (int i : {1, 2}) {  // d and c: whole numbers 100..199 on the side of the end point
    EXPECT_GE(side * points[i].x, 100.0f);
    EXPECT_LE(side * points[i].x, 199.0f);
    EXPECT_EQ(points[i].x, std::round(points[i].x));
  }
  seconds(20.0f);
  EXPECT_EQ(flying(), 1u);
  seconds(20.1f);
  EXPECT_EQ(flying(), 0u);
}

TEST_F(Boosts, RunningBoostsAndFlyingKindsAreNotOffered) {
  spawner().removeAllChildFly();
  using K = TYPE_ITEM_FLY;
  EXPECT_EQ(spawner().candidateKinds(), (std::vector<K>{K::GOLD, K::GOLD_X2, K::ENERGY, K::DAME}));
  canvas().time_x2_dame = 10.0f;  // the fights' double damage, offered while it does not run
  EXPECT_EQ(spawner().candidateKinds(), (std::vector<K>{K::GOLD, K::GOLD_X2, K::ENERGY}));
  canvas().time_x2_coin = 10.0f;
  EXPECT_EQ(spawner().candidateKinds(), (std::vector<K>{K::GOLD, K::ENERGY}));
  canvas().time_x2_energy = 10.0f;
  EXPECT_EQ(spawner().candidateKinds(), (std::vector<K>{K::GOLD}));
  spawner().randonItemFly();  // the coin bag is the only candidate left
  ASSERT_EQ(flying(), 1u);
  EXPECT_EQ(spawner().flyingItems().front()->Type_item, K::GOLD);
  EXPECT_TRUE(spawner().candidateKinds().empty());
  spawner().randonItemFly();  // nothing left: nothing made
  EXPECT_EQ(flying(), 1u);
  canvas().time_x2_dame = 0.0f;
  EXPECT_EQ(spawner().candidateKinds(), (std::vector<K>{K::DAME}));
}

TEST_F(Boosts, NeverTwoPickupsAtOnceWhateverAsksForTheNext) {
  std::set<TYPE_ITEM_FLY> seen;
  for (int step = 0; step < 800; ++step) {
    seconds(1.0f);
    spawner().checkAddNewItem();  // as every return to free walking does
    ASSERT_LE(flying(), 1u) << "at " << step << " s";
    for (const ItemFly* item : spawner().flyingItems()) seen.insert(item->Type_item);
  }
  EXPECT_EQ(seen.size(), 4u) << "coin bag, double coins, double energy and double damage all come";
}

TEST_F(Boosts, TheReturnToFreeWalkingAsksForTheNextPickup) {
  spawner().removeAllChildFly();
  character()->BackToNormal("eating");
  EXPECT_EQ(flying(), 1u);
}

TEST_F(Boosts, NoNewPickupDuringAFightOrARace) {
  spawner().removeAllChildFly();
  for (STATUS s : {STATUS::SLAPING, STATUS::FIGHTING, STATUS::OLYMPIC_SWIM, STATUS::OLYMPIC_SWIMMING,
                   STATUS::OLYMPIC_SWIMMING_BACK}) {
    character()->_status = s;
    spawner().checkAddNewItem();
    EXPECT_EQ(flying(), 0u) << static_cast<int>(s);
  }
  character()->_status = STATUS::LIFT;  // training is no obstacle
  spawner().checkAddNewItem();
  EXPECT_EQ(flying(), 1u);
}

TEST_F(Boosts, RemovingAllPickupsAlsoCancelsTheNextCheck) {
  seconds(5.1f);
  ASSERT_EQ(flying(), 1u);
  EXPECT_TRUE(spawner().checkPending());
  spawner().removeAllChildFly();
  frames(1);
  EXPECT_EQ(flying(), 0u);
  EXPECT_FALSE(spawner().checkPending());
  seconds(120.0f);
  EXPECT_EQ(flying(), 0u);
}

// ---------------------------------------------------------------- what a video pays

struct GrantCase {
  TYPE_ITEM_FLY kind;
  int coins;                    // paid at once
  float CanvasManager::*boost;  // the boost it starts, or null
};

TEST_F(Boosts, EachKindPaysItsGrantForItsTime) {
  const GrantCase cases[] = {
      {TYPE_ITEM_FLY::GOLD, 20, nullptr},  // 5 x an income of 4
      {TYPE_ITEM_FLY::GOLD_X2, 0, &CanvasManager::time_x2_coin},
      {TYPE_ITEM_FLY::ENERGY, 0, &CanvasManager::time_x2_energy},
      {TYPE_ITEM_FLY::DAME, 0, &CanvasManager::time_x2_dame},
  };
  for (const GrantCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    spawner().removeAllChildFly();
    const int coins = common::TotalCoin;
    common::item_type_support = c.kind;
    spawner().callItemRewardSucces();
    EXPECT_EQ(common::TotalCoin, coins + c.coins);
    EXPECT_EQ(common::item_type_support, TYPE_ITEM_FLY::NOT_HAVE);
    if (!c.boost) continue;
    EXPECT_FLOAT_EQ(canvas().*c.boost, kFull);
    seconds(29.9f);
    EXPECT_GT(canvas().*c.boost, 0.0f);
    seconds(0.2f);
    EXPECT_LE(canvas().*c.boost, 0.0f);
  }
}

TEST_F(Boosts, TheRewardIsRegisteredWithTheAdPolicyAndTappingWithoutOneIsRefused) {
  EXPECT_TRUE(Advertisements::hasReward(Advertisements::TYPE_REWARD_ITEM_SUPPORT));
  spawner().removeAllChildFly();
  spawner().randonItemFly();
  ItemFly& item = *spawner().flyingItems().front();
  item.onTouchItem();  // no ad policy in the test scene
  EXPECT_TRUE(logs.has("Failed to show the rewarded video for a flying pickup"));
  EXPECT_EQ(common::item_type_support, TYPE_ITEM_FLY::NOT_HAVE) << "no video, nothing pending";
}

// The tapped kind is paid once, whether its pickup still flies or has flown off.
TEST_F(Boosts, ATappedKindIsPaidOnceFlyingOrGone) {
  for (bool flownOff : {false, true}) {
    SCOPED_TRACE(flownOff ? "flown off" : "still flying");
    spawner().removeAllChildFly();
    canvas().time_x2_energy = 1.0f;  // neither double energy ...
    spawner().offer_dame = false;
    common::TotalCoin = 0;
    canvas().time_x2_coin = 1.0f;  // ... nor double coins: the coin bag flies
    spawner().randonItemFly();
    ASSERT_EQ(flying(), 1u);
    gr::Node& bag = spawner().flyingItems().front()->node();
    ASSERT_EQ(spawner().flyingItems().front()->Type_item, TYPE_ITEM_FLY::GOLD);
    common::item_type_support = TYPE_ITEM_FLY::GOLD;  // tapped; the video plays
    if (flownOff) seconds(ItemFlyAround::kFlightSeconds + 0.1f);
    ASSERT_EQ(flying(), flownOff ? 0u : 1u);
    if (!flownOff) canvas().time_x2_coin = canvas().time_x2_energy = 0.0f;  // the next may be of any kind
    spawner().callItemRewardSucces();                                       // what the ad policy calls after the video
    spawner().callItemRewardSucces();                                       // a second report of the same video
    EXPECT_EQ(common::TotalCoin, 20);
    if (!flownOff) {
      EXPECT_TRUE(bag.destroyed()) << "the paid pickup goes";
    }
    EXPECT_EQ(flying(), 1u) << "and the next one comes";
  }
}

}  // namespace
}  // namespace boosts::test
