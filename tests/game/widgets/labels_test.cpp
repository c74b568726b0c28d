// The HUD labels that mirror the game state, and the gain labels.
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "game/widgets/earn_more_coin.h"
#include "game/widgets/earn_strength.h"
#include "game/widgets/item_coin.h"
#include "game/widgets/item_strength.h"
#include "game/widgets/text_coin.h"
#include "widgets_fixture.h"

namespace widgets::test {
namespace {

using Labels = WidgetScene;

// Describes a node with a Text and the label component that writes to it. The starting text is a
// marker: if "keep" is still there after a frame, the label did not write.
nlohmann::json label(const std::string& type, int typeItem, const std::string& start = "keep") {
  return {{"name", "Label"},
          {"components", {{{"type", "Text"}, {"text", start}}, {{"type", type}, {"type_item", typeItem}}}}};
}

// Values below 1000 are shown whole; larger ones are divided by 1000 or 1000000 and get two
// decimals after a comma, so 1234 becomes 1,23K. The final drop from 2500000 to 12 shows that the
// suffix goes away again.
TEST_F(Labels, CoinLabelFollowsEveryChangeWithinOneFrame) {
  load();
  struct Case {
    int coins;
    const char* shown;
  };
  const Case cases[] = {{0, "0"}, {999, "999"}, {1000, "1,00K"}, {1234, "1,23K"}, {2500000, "2,50M"}, {12, "12"}};
  for (const Case& c : cases) {
    common::TotalCoin = c.coins;
    frames(1);
    EXPECT_EQ(text("/Canvas/Coin/Value"), c.shown) << c.coins;
  }
}

TEST_F(Labels, ACoinCreditLateInTheFrameShowsInThatFrame) {
  load();
  // Rewards are credited from tween and animation callbacks, after every update has run.
  gr::tween::value(engine, 0.0f, 1.0f, 0.001f, [](float) {}).onComplete([] { common::TotalCoin = 5000; });
  frames(1);
  EXPECT_EQ(text("/Canvas/Coin/Value"), "5,00K");
}

// The item number picks the value: 0 to 3 are coins, health, damage and income for text_coin, and
// Swat, Lift, Run and Boxing levels for text_level_train. The values all differ, so a swapped pair
// would fail. Numbers outside 0 to 3 leave the text untouched.
TEST_F(Labels, EachTypeMirrorsItsValue) {
  common::TotalCoin = 1500;
  common::save_my_health = 70;
  common::save_dame = 2000;
  common::Unit_InCome = 3;
  common::save_level_Swat = 4;
  common::save_level_Lift = 5;
  common::save_level_Run = 6;
  common::save_level_Boxing = 7;
  const struct {
    const char* type;
    int item;
    const char* shown;
  } cases[] = {{"text_coin", 0, "1,50K"},    {"text_coin", 1, "70"},         {"text_coin", 2, "2,00K"},
               {"text_coin", 3, "3"},        {"text_level_train", 0, "4"},   {"text_level_train", 1, "5"},
               {"text_level_train", 2, "6"}, {"text_level_train", 3, "7"},   {"text_coin", 4, "keep"},
               {"text_coin", -1, "keep"},    {"text_level_train", 4, "keep"}};
  for (const auto& c : cases) {
    gr::Node& n = make(label(c.type, c.item));
    frames(1);
    EXPECT_EQ(n.getComponent<gr::Text>()->text, c.shown) << c.type << " " << c.item;
    n.destroy();
  }
}

TEST_F(Labels, TicketLabelLoadsTheStoredCount) {
  // Stored before load(), because the label reads the saved count as the scene starts and
  // overwrites the 2 in memory. After that the label follows the variable, so the 8 shows without
  // being saved.
  prefs().setInt(common::Save_Ticket, 7);
  common::num_ticket = 2;
  load();
  EXPECT_EQ(common::num_ticket, 7);
  EXPECT_EQ(text("/Canvas/Ticket/Value"), "7");
  common::num_ticket = 8;  // a lucky-spin prize
  frames(1);
  EXPECT_EQ(text("/Canvas/Ticket/Value"), "8");
}

// A missing key counts as 0 and still replaces the value in memory, so a count left from earlier
// does not survive the load.
TEST_F(Labels, TicketLabelWithNothingStoredShowsZero) {
  common::num_ticket = 5;
  load();
  EXPECT_EQ(common::num_ticket, 0);
  EXPECT_EQ(text("/Canvas/Ticket/Value"), "0");
}

TEST_F(Labels, GainLabelsWritePlusAndTheCompactValue) {
  load();
  gr::Node& layer = node("/Canvas/Effect_earn");
  auto* coin = layer.find("pre_coin")->getComponent<item_coin>();
  auto* strength = layer.find("pre_reward_strength")->getComponent<earn_strength>();
  auto* health = layer.find("pre_hp_reward")->getComponent<earn_more_coin>();
  ASSERT_TRUE(coin && strength && health);
  coin->updateCoin(1500);
  strength->UpdateValue(12);
  health->UpdateValue(2500000);
  // No frame runs after the three calls, so each of them has to write its text immediately.
  EXPECT_EQ(text("/Canvas/Effect_earn/pre_coin/label"), "+1,50K");
  EXPECT_EQ(text("/Canvas/Effect_earn/pre_reward_strength/label"), "+12");
  EXPECT_EQ(text("/Canvas/Effect_earn/pre_hp_reward/label"), "+2,50M");
}

// Type 0 picks the foot, 1 the hand, and every other tested value, negative ones included, falls
// back to the body. The same icon is reused across rows and ends on the hand again, so each update
// must also switch off the picture shown before.
TEST_F(Labels, StrengthIconShowsExactlyOnePicture) {
  load();
  gr::Node& icon = *engine.scene().instantiatePrefab("earn/pre_strength", &node("/Canvas/Effect_earn"));
  auto* item = icon.getComponent<item_strength>();
  ASSERT_NE(item, nullptr);
  const struct {
    int type;
    const char* shown;
  } cases[] = {{1, "hand"}, {0, "foot"}, {2, "body"}, {-1, "body"}, {9, "body"}, {1, "hand"}};
  for (const auto& c : cases) {
    item->updateItem(c.type);
    // activeSelf reads each picture's own switch, so the result does not depend on whether its
    // parents are active.
    for (const char* picture : {"foot", "hand", "body"})
      EXPECT_EQ(icon.find(picture)->activeSelf(), std::string(picture) == c.shown) << c.type << " " << picture;
  }
}

}  // namespace
}  // namespace widgets::test
