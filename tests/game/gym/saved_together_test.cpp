// Spending and what it buys reach the store as one batch, so a kill between the writes can
// never keep the spent coins and lose the purchase; the stored values match the game's mirror.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "game/gym/Control_Lifting.h"
#include "gym_fixture.h"

namespace gym::test {
namespace {

// The memory store, noting each write: "set <key>" for a lone set, "batch <key> <key>..." for one batch.
class RecordingPrefs final : public gr::Prefs {
 public:
  std::vector<std::string> writes;

  void setInt(std::string_view key, int value) override {
    note(key);
    inner_.setInt(key, value);
  }
  void setFloat(std::string_view key, float value) override {
    note(key);
    inner_.setFloat(key, value);
  }
  void setString(std::string_view key, std::string_view value) override {
    note(key);
    inner_.setString(key, value);
  }
  bool hasKey(std::string_view key) const override { return inner_.hasKey(key); }
  void deleteKey(std::string_view key) override { inner_.deleteKey(key); }
  void deleteAll() override { inner_.deleteAll(); }
  std::vector<std::string> keys() const override { return inner_.keys(); }
  void flush() override {}
  void close() override {}

 protected:
  int readInt(std::string_view key, int fallback) const override { return inner_.getInt(key, fallback); }
  float readFloat(std::string_view key, float fallback) const override { return inner_.getFloat(key, fallback); }
  std::string readString(std::string_view key, std::string_view fallback) const override {
    return inner_.getString(key, fallback);
  }
  void applyBatch(const gr::PrefsBatch& batch) override {
    std::string line = "batch";
    for (const auto& entry : batch.entries()) line += " " + entry.key;
    writes.push_back(line);
    inner_.apply(batch);
  }

 private:
  void note(std::string_view key) { writes.push_back("set " + std::string(key)); }

  gr::MemoryPrefs inner_;
};

class SavedTogether : public GymScene {
 protected:
  void SetUp() override {
    auto recording = std::make_unique<RecordingPrefs>();
    store = recording.get();
    engine.setPrefs(std::move(recording));
    common::attachPrefs(&engine.prefs());
    load();
  }

  // The writes that touched any of `keys`.
  std::vector<std::string> writesOf(const std::vector<std::string>& keys) const {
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
  common::TotalCoin = 600;
  common::TotalCoinFullGame = 900;
  store->writes.clear();

  ASSERT_TRUE(Control_Lifting::Instant->onTouchChangeItem(1));
  const std::vector<std::string> keys = {common::Total_Coin, common::Total_Coin_Full_Game, common::Number_Weapon_Buy,
                                         common::Save_List_Item_Lift_Can_Use, common::Save_Item_Lift};
  EXPECT_EQ(writesOf(keys), (std::vector<std::string>{"batch " + keys[0] + " " + keys[1] + " " + keys[2] + " " +
                                                      keys[3] + " " + keys[4]}));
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
