// A player's visit to each station through the real binary: walk in, train, tap, buy and equip,
// upgrade, take the extra-coins video (once closed early, once watched), walk out; then the
// same progress after a restart on the same data folder. Also the one-time free-upgrade offer.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/game_session.h"

namespace gr {
namespace {

using nlohmann::json;
using test::GameSession;

struct Station {
  const char* area;
  const char* panel;
  const char* tap;
  const char* upgrade;
  const char* level;       // common field of the station level
  const char* levelKey;    // common key field it is stored under
  const char* trained;     // common field of the seconds trained since the last upgrade
  const char* trainedKey;  // stored when the player walks out
  const char* equipped;    // "" for squats (no equipment)
  const char* equippedKey;
  const char* owned;
  const char* ownedKey;
};

const Station kStations[] = {
    {"lifting_area", "TapLifting", "TabToSpeed", "onTouchUpdateLift", "save_level_Lift", "Save_Lvl_Lift",
     "time_upgrade_lift", "Show_Time_Upgrade_Lift", "save_item_lift", "Save_Item_Lift", "item_lift_can_use",
     "Save_List_Item_Lift_Can_Use"},
    {"running_area", "TapRunning", "TabToSpeed", "onTouchUpdateRun", "save_level_Run", "Save_Lvl_Run",
     "time_upgrade_run", "Show_Time_Upgrade_Run", "save_item_run", "Save_Item_Run", "item_run_can_use",
     "Save_List_Item_Run_Can_Use"},
    {"boxing_area", "TapBoxing", "TabToPunch", "onTouchUpdateBoxing", "save_level_Boxing", "Save_Lvl_Boxing",
     "time_upgrade_boxing", "Show_Time_Upgrade_Boxing", "save_item_box", "Save_Item_Box", "item_box_can_use",
     "Save_List_Item_Box_Can_Use"},
    {"swat_area", "TapSwat", "TabToSpeed", "onTouchUpdateSwat", "save_level_Swat", "Save_Lvl_Swat", "time_upgrade_swat",
     "Show_Time_Upgrade_Swat", "", "", "", ""},
};

void PrintTo(const Station& s, std::ostream* os) { *os << s.panel; }

constexpr int kBoughtItem = 1;
constexpr int kItemPrice = 500;  // the second card at every station

// The restart sets the device clock back a minute: the moment between the runs would otherwise
// come back as offline income, with its panel over the gym.
std::vector<std::string> gymArgs(const std::string& dir, bool restart = false) {
  std::vector<std::string> args{
      "--headless", "--automation",    "--data-dir", dir, "--scene", "Scenes/Swiming", "--seed",
      "1",          "--remote-config", "off"};
  if (restart) args.insert(args.end(), {"--clock-offset", "-60"});
  return args;
}

// What a restart must give back, read from the game and from the store.
struct Saved {
  json coins, strength, level, equipped, owned;
  json storedCoins, storedLevel, storedEquipped, storedOwned;
};

class StationSessionTest : public ::testing::TestWithParam<Station> {
 protected:
  // Short videos that always fill: the scenario is about the rewards, not the waiting.
  static void quickAds(GameSession& game) { game.ads({{"fill", 1.0}, {"duration", 1.0}, {"load_delay", 0.2}}); }

  // The crowd offer pops up after some seconds at a station; a player closes it and goes on.
  static void closeCrowdOffer(GameSession& game) {
    if (game.shown("onHideNoticeThreePersion", "NoticeThreePerson"))
      game.click("onHideNoticeThreePersion", "NoticeThreePerson");
  }

  static bool adOnScreen(GameSession& game) { return !game.ads()["showing"].is_null(); }

  // Lets an interstitial the policy started (notice, then the ad) run out, as a player waits.
  static void settleAds(GameSession& game) {
    EXPECT_TRUE(game.advanceUntil([&] { return !adOnScreen(game) && !game.shown("NoticeShowAdsInterstitial"); }, 20.0))
        << "an ad stays on screen";
  }

  // A sped-up repetition cannot be left: wait for the plain training pose again.
  static void waitPlainTraining(GameSession& game, const json& training) {
    EXPECT_TRUE(game.advanceUntil([&] { return game.get("CharacterScript._status") == training; }, 10.0))
        << "still sped up";
  }

  // Plays one extra-coins video with the given outcome; true when it paid (the reward label came
  // up with the offered amount). Coins alone cannot tell: training goes on paying beside it.
  static bool extraCoinsVideo(GameSession& game, const Station& s, const char* outcome, long offered) {
    game.ads({{"rewarded", outcome}});
    const long coins = game.get("common.TotalCoin").get<long>();
    const int granted = game.get("Advertisements.rewardsGranted").get<int>();
    closeCrowdOffer(game);
    game.click("onTouchMoreCoin", s.panel);
    EXPECT_TRUE(adOnScreen(game)) << outcome << ": no video came up";
    EXPECT_TRUE(game.advanceUntil([&] { return !adOnScreen(game); }, 5.0, 0.1)) << outcome << ": it never ends";
    // The reward lands half a second of game time after the close.
    game.advanceUntil([&] { return game.get("Advertisements.rewardPending") == false; }, 2.0, 0.1);
    game.advance(0.1);
    const bool paid = game.get("Advertisements.rewardsGranted").get<int>() == granted + 1;
    const json label = game.send({{"cmd", "node"}, {"name", "label"}, {"under", "pre_reward_coin(Clone)"}});
    const bool labelled = label.value("ok", false) && label.value("activeInHierarchy", false);
    EXPECT_EQ(paid, labelled) << outcome << ": reward and label disagree " << label.dump();
    if (labelled) {
      EXPECT_EQ(label["text"], "+" + std::to_string(offered)) << outcome;
    }
    if (paid) {
      EXPECT_GE(game.get("common.TotalCoin").get<long>() - coins, offered) << outcome;
    }
    game.advance(3.0);  // the label rises and goes
    return paid;
  }

  static Saved save(GameSession& game, const Station& s) {
    Saved v;
    const std::string common = "common.";
    v.coins = game.get("common.TotalCoin");
    v.strength = game.get("common.save_current_exp");
    v.level = game.get(common + s.level);
    v.storedCoins = game.pref(game.keyOf("Total_Coin"), -1);
    v.storedLevel = game.pref(game.keyOf(s.levelKey), -1);
    if (*s.equipped) {
      v.equipped = game.get(common + s.equipped);
      v.owned = game.get(common + s.owned);
      v.storedEquipped = game.pref(game.keyOf(s.equippedKey), -1);
      v.storedOwned = game.pref(game.keyOf(s.ownedKey), "");
    }
    return v;
  }

  test::TempDir dir;
};

TEST_P(StationSessionTest, ASessionAtTheStationIsKeptAcrossARestart) {
  const Station& s = GetParam();
  const std::string common = "common.";
  Saved before;
  {
    GameSession game(gymArgs(dir.path()));
    ASSERT_EQ(game.get("scene"), "Scenes/Swiming");
    quickAds(game);
    game.advance(0.1);

    // Walk in: the station's panel comes up and the character trains there.
    const json walk = game.walkTo(s.area);
    ASSERT_EQ(walk["outcome"], "arrived") << walk.dump();
    game.advance(2.0);
    ASSERT_TRUE(game.shown(s.panel)) << s.panel << " did not open\n" << game.log();
    const json training = game.get("CharacterScript._status");
    const double strength0 = game.get("common.save_current_exp").get<double>();
    game.advance(2.0);
    EXPECT_GT(game.get("common.save_current_exp").get<double>(), strength0) << "training adds strength";

    // Tap: one sped-up repetition.
    game.click(s.tap, s.panel);
    EXPECT_NE(game.get("CharacterScript._status"), training) << "the tap did not speed up";
    waitPlainTraining(game, training);

    // Coins for the second item and the next level, as a player who saved up.
    const json prices = game.get("EventAnimation.gold_need_update");
    const int level = game.get(common + s.level).get<int>();
    ASSERT_TRUE(prices.is_array() && static_cast<int>(prices.size()) > level) << prices.dump();
    const long upgradePrice = prices[static_cast<size_t>(level)].get<long>();
    game.set("common.TotalCoin", kItemPrice + upgradePrice);
    // Training goes on meanwhile and may pay a loop between two clicks: what it paid raised the
    // whole-game total too, so the balance less those earnings is what the clicks left.
    const long wholeAtSet = game.get("common.TotalCoinFullGame").get<long>();
    const auto spendable = [&] {
      return game.get("common.TotalCoin").get<long>() - (game.get("common.TotalCoinFullGame").get<long>() - wholeAtSet);
    };

    if (*s.equipped) {
      // A card the player cannot pay: refused with a message, nothing changes.
      game.messages();
      game.click("onTouchChangeItem_2", s.panel);
      EXPECT_EQ(spendable(), kItemPrice + upgradePrice);
      EXPECT_EQ(game.get(common + s.owned), (json{1, 0, 0, 0, 0, 0, 0}));
      EXPECT_EQ(game.get(common + s.equipped), 0);
      const std::vector<std::string> said = game.messages();
      ASSERT_EQ(said.size(), 1u) << "the refusal is not told";
      EXPECT_EQ(said[0], "Not enough money!!!");

      game.click("onTouchChangeItem_" + std::to_string(kBoughtItem), s.panel);
      EXPECT_EQ(game.get(common + s.equipped), kBoughtItem);
      EXPECT_EQ(game.get(common + s.owned), (json{1, 1, 0, 0, 0, 0, 0}));
      EXPECT_EQ(spendable(), upgradePrice) << "the item costs " << kItemPrice;
      const std::string card =
          std::string("Canvas/Panels/") + s.panel + "/sc_item/Viewport/list_item_update/onTouchChangeItem_";
      EXPECT_EQ(game.ok({{"cmd", "node"}, {"path", card + std::to_string(kBoughtItem) + "/State/Label"}})["text"],
                "已装备");
      EXPECT_EQ(game.ok({{"cmd", "node"}, {"path", card + "0/State/Label"}})["text"], "装备");
      // Back to the first (owned) item: equipping is free and the bought one stays owned.
      game.click("onTouchChangeItem_0", s.panel);
      EXPECT_EQ(game.get(common + s.equipped), 0);
      game.click("onTouchChangeItem_" + std::to_string(kBoughtItem), s.panel);
      EXPECT_EQ(spendable(), upgradePrice) << "an owned item is not sold again";
    }
    // Upgrade: one level for its price, shown on the button and in the HUD balance.
    game.set("common.TotalCoin", upgradePrice);
    const long wholeGame = game.get("common.TotalCoinFullGame").get<long>();
    game.click(s.upgrade, s.panel);
    const long earned = game.get("common.TotalCoinFullGame").get<long>() - wholeGame;
    EXPECT_EQ(game.get(common + s.level), level + 1);
    EXPECT_EQ(game.get("common.TotalCoin").get<long>(), earned) << "the upgrade costs " << upgradePrice;
    EXPECT_EQ(game.node("Value", "Coin")["text"], std::to_string(earned));
    EXPECT_GE(earned, 0) << "spending lowered the whole-game total";
    EXPECT_EQ(game.node("txt_level", s.panel)["text"], "升级  Lv." + std::to_string(level + 1));
    EXPECT_EQ(game.node("priceUpdate", s.panel)["text"], prices[static_cast<size_t>(level + 1)].dump())
        << "the next price in full digits";
    EXPECT_LT(game.get(common + s.trained).get<double>(), 0.5) << "the upgrade restarts the trained seconds";
    settleAds(game);

    // The extra-coins video: closed early gives nothing and keeps the offer, watched pays it once.
    const long offered = static_cast<long>(game.get("CharacterScript.coin_can_get_more").get<double>());
    ASSERT_GT(offered, 0);
    EXPECT_FALSE(extraCoinsVideo(game, s, "close_early", offered)) << "a video closed early paid out";
    EXPECT_TRUE(game.shown("onTouchMoreCoin", s.panel)) << "the offer went away after a video closed early";
    EXPECT_TRUE(extraCoinsVideo(game, s, "watch", offered)) << "a watched video did not pay";
    EXPECT_FALSE(game.shown("onTouchMoreCoin", s.panel)) << "the offer stays after it was paid";

    // Walk out.
    waitPlainTraining(game, training);
    closeCrowdOffer(game);
    game.click("BackHome", s.panel);
    game.advance(2.0);
    EXPECT_FALSE(game.shown(s.panel));
    EXPECT_EQ(game.get("CharacterScript._status"), 0) << "back to walking";
    const double trained = game.get(common + s.trained).get<double>();
    EXPECT_GT(trained, 1.0);
    EXPECT_EQ(game.pref(game.keyOf(s.trainedKey), -1), static_cast<int>(trained)) << "stored on the way out";

    before = save(game, s);
    EXPECT_EQ(before.storedCoins, before.coins) << "coins are stored as they change";
    EXPECT_EQ(before.storedLevel, before.level);
    if (*s.equipped) {
      EXPECT_EQ(before.storedEquipped, kBoughtItem);
      EXPECT_EQ(before.storedOwned, "1,1,0,0,0,0,0");
    }
    game.quit();
  }

  GameSession again(gymArgs(dir.path(), true));
  again.advance(0.1);
  const Saved after = save(again, s);
  EXPECT_EQ(after.coins, before.coins);
  EXPECT_EQ(after.level, before.level);
  EXPECT_EQ(after.storedLevel, before.storedLevel);
  // Strength is stored whole: the fraction of the last repetition is not kept.
  EXPECT_EQ(after.strength.get<long>(), static_cast<long>(before.strength.get<double>()));
  if (*s.equipped) {
    EXPECT_EQ(after.equipped, kBoughtItem);
    EXPECT_EQ(after.owned, (json{1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(after.storedOwned, before.storedOwned);
  }
  again.quit();
}

INSTANTIATE_TEST_SUITE_P(EveryStation, StationSessionTest, ::testing::ValuesIn(kStations),
                         [](const ::testing::TestParamInfo<Station>& info) { return std::string(info.param.panel); });

// The first upgrade a player cannot pay opens the free-upgrade offer, once per install.
class FreeUpgradeOfferTest : public StationSessionTest {};

TEST_F(FreeUpgradeOfferTest, TheOfferGivesOneLevelForAWatchedVideoAndNothingForOneClosedEarly) {
  GameSession game(gymArgs(dir.path()));
  quickAds(game);
  ASSERT_EQ(game.walkTo("running_area")["outcome"], "arrived");
  game.advance(2.0);
  ASSERT_TRUE(game.shown("TapRunning"));
  const std::string offerKey = game.keyOf("Show_tutorial_Update_Item_Not_Enough_Money");
  EXPECT_EQ(game.pref(offerKey, 0), 0);

  game.set("common.TotalCoin", 0);
  game.click("onTouchUpdateRun", "TapRunning");
  ASSERT_TRUE(game.shown("TutorialUpdateUI")) << "not enough coins: the offer should open";
  EXPECT_EQ(game.pref(offerKey, 0), 1) << "the offer is stored as shown at once";
  EXPECT_EQ(game.get("common.save_level_Run"), 1);

  game.ads({{"rewarded", "close_early"}});
  game.advance(1.0);
  game.click("UpdateFreeItem", "TutorialUpdateUI");
  EXPECT_TRUE(game.advanceUntil([&] { return game.ads()["showing"].is_null(); }, 5.0));
  game.advance(1.0);
  EXPECT_EQ(game.get("common.save_level_Run"), 1) << "a video closed early gave the level";
  EXPECT_EQ(game.get("common.save_level_Lift"), 1);

  ASSERT_TRUE(game.shown("UpdateFreeItem", "TutorialUpdateUI")) << "the offer stays for another try";

  game.ads({{"rewarded", "watch"}});
  game.advance(1.0);
  const long coins = game.get("common.TotalCoin").get<long>();
  game.click("UpdateFreeItem", "TutorialUpdateUI");
  EXPECT_TRUE(game.advanceUntil([&] { return game.ads()["showing"].is_null(); }, 5.0));
  game.advance(1.0);
  EXPECT_EQ(game.get("common.save_level_Run"), 2) << "one level at the station being trained";
  EXPECT_EQ(game.get("common.save_level_Lift"), 1) << "other stations keep theirs";
  EXPECT_EQ(game.get("common.save_level_Boxing"), 1);
  EXPECT_EQ(game.pref(game.keyOf("Save_Lvl_Run"), -1), 2);
  EXPECT_GE(game.get("common.TotalCoin").get<long>(), coins) << "free means free";
  EXPECT_FALSE(game.shown("TutorialUpdateUI"));

  // Once per install: the next short upgrade only says what it costs.
  game.set("common.TotalCoin", 0);
  game.messages();
  game.click("onTouchUpdateRun", "TapRunning");
  EXPECT_FALSE(game.shown("TutorialUpdateUI"));
  EXPECT_EQ(game.get("common.save_level_Run"), 2);
  const std::vector<std::string> said = game.messages();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].rfind("需要 ", 0), 0u) << said[0];
  game.quit();
}

}  // namespace
}  // namespace gr
