// Spending and what it buys reach the store as one batch, so a kill between the writes can
// never keep the spent coins and lose the purchase; the stored values match the game's mirror.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "game/gym/Control_Lifting.h"
#include "gym_fixture.h"
#include "support/recording_prefs.h"

namespace gym::test {
namespace {

using gr::test::RecordingPrefs;

// Drives real purchases on the loaded gym scene while a recording store stands in for the
// preferences, then compares three things: the log of writes, the values stored and the globals in
// common. SetUp installs the store before the scene loads and keeps a raw pointer to it. A test
// sets the coins, clears the log, buys, filters the log by the keys of interest with writesOf, and
// expects a single batch entry with the keys in a fixed order.
class SavedTogether : public GymScene {
 protected:
  void SetUp() override {
    auto recording = std::make_unique<RecordingPrefs>();
    // Taken before the move below, which empties `recording`; the engine owns the store from then
    // on.
    store = recording.get();
    engine.setPrefs(std::move(recording));
    common::attachPrefs(&engine.prefs());
    load();
  }

  // The writes that touched any of `keys`.
  std::vector<std::string> writesOf(const std::vector<std::string>& keys) const {
    // Keys match as text after a space, so a key that begins another key matches both. A write
    // that touches several keys is returned once.
    std::vector<std::string> found;
    for (const std::string& w : store->writes)
      if (std::any_of(keys.begin(), keys.end(),
                      [&](const std::string& k) { return w.find(" " + k) != std::string::npos; }))
        found.push_back(w);
    return found;
  }

  RecordingPrefs* store = nullptr;
};

TEST_F(SavedTogether, AnEquipmentPurchaseIsOneBatchThatMatchesTheMirror) {
  character()->onTriggerEnter(*node("lifting_area").getComponent<gr::Collider>());
  frames(1);
  ASSERT_NE(Control_Lifting::Instant, nullptr);
  // Item 1 costs 500, so 600 coins leave the 100 checked below.
  common::TotalCoin = 600;
  common::TotalCoinFullGame = 900;
  // Drops what loading and entering wrote, leaving just the purchase in the log.
  store->writes.clear();

  ASSERT_TRUE(Control_Lifting::Instant->onTouchChangeItem(1));
  const std::vector<std::string> keys = {common::Total_Coin, common::Total_Coin_Full_Game, common::Number_Weapon_Buy,
                                         common::Save_List_Item_Lift_Can_Use, common::Save_Item_Lift};
  // Two separate writes would give two entries, and a different key order would also fail.
  EXPECT_EQ(writesOf(keys), (std::vector<std::string>{"batch " + keys[0] + " " + keys[1] + " " + keys[2] + " " +
                                                      keys[3] + " " + keys[4]}));
  // The -1 default makes a missing key differ from the expected balance.
  EXPECT_EQ(store->getInt(common::Total_Coin, -1), common::TotalCoin);
  EXPECT_EQ(common::TotalCoin, 100);
  EXPECT_EQ(store->getInt(common::Total_Coin_Full_Game, -1), common::TotalCoinFullGame);
  EXPECT_EQ(store->getInt(common::Number_Weapon_Buy, -1), common::save_number_weapon_buy);
  EXPECT_EQ(store->getString(common::Save_List_Item_Lift_Can_Use), common::joinList(common::item_lift_can_use));
  EXPECT_EQ(store->getInt(common::Save_Item_Lift, -1), common::save_item_lift);
  EXPECT_EQ(common::save_item_lift, 1);
}

TEST_F(SavedTogether, AStationUpgradeIsOneBatchThatMatchesTheMirror) {
  common::TotalCoin = 100;
  common::TotalCoinFullGame = 500;
  // Cleared after the balances are set, so the log starts at the upgrade.
  store->writes.clear();

  events().onTouchUpdateRun();
  ASSERT_EQ(common::save_level_Run, 2);
  const std::vector<std::string> keys = {common::Total_Coin, common::Total_Coin_Full_Game, common::Save_Lvl_Run};
  EXPECT_EQ(writesOf(keys), (std::vector<std::string>{"batch " + keys[0] + " " + keys[1] + " " + keys[2]}));
  EXPECT_EQ(store->getInt(common::Total_Coin, -1), common::TotalCoin);
  EXPECT_EQ(store->getInt(common::Total_Coin_Full_Game, -1), common::TotalCoinFullGame);
  EXPECT_EQ(store->getInt(common::Save_Lvl_Run, -1), common::save_level_Run);
}

}  // namespace
}  // namespace gym::test
