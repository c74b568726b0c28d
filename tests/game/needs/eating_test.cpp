// Eating: the food page the eating zone opens, the first-meal guide, paid, video and refused
// meals, the eating animation and the walk back out.
#include <cmath>
#include <string>

#include "engine/ui/text.h"
#include "game/needs/Control_Eating.h"
#include "game/needs/TutorialHand.h"
#include "needs_fixture.h"

namespace needs::test {
namespace {

class Eating : public NeedsScene {
 protected:
  void SetUp() override {
    load();
    common::isTutorialFirstToilet = 1;  // the toilet's guide would hold the meters
  }
  STATUS status() const { return character()->_status; }
  gr::Node& card(int id) const { return node("eatHamberger(" + std::to_string(id) + ")"); }
  std::string priceText(int id) const { return card(id).children()[1]->children()[1]->getComponent<gr::Text>()->text; }
  bool videoIcon(int id) const { return card(id).children()[1]->children()[2]->activeSelf(); }

  void openFood() {
    walkTo("eating_area");
    ASSERT_EQ(status(), STATUS::EATING);
    ASSERT_TRUE(panelShown("ShopMall"));
    EXPECT_FALSE(node("TopMain").activeSelf());
  }
  // The meal is eaten and the character walks out in front of the counter, free again.
  void expectEatenAndBack() {
    EXPECT_FALSE(panelShown("ShopMall"));
    advance(4.5);  // the "Eating" clip (3 s) and the walk back (1 s)
    EXPECT_EQ(status(), STATUS::WAIT);
    EXPECT_NEAR(at().x, 1.38f, 1e-3f);
    EXPECT_NEAR(at().z, 0.655f, 1e-3f);
    EXPECT_TRUE(character()->joystickOn());
    EXPECT_TRUE(node("TopMain").activeSelf());
  }
};

TEST_F(Eating, TheFirstHungerGuideLeadsToAFreeMealThatFillsTheMeter) {
  common::save_hungry = 0.5f;
  const float toilet = common::save_toilet;
  seconds(1.0f);
  ASSERT_TRUE(common::isShowFirstTutorialEat);
  ASSERT_TRUE(panelShown("TutorialUI"));
  EXPECT_EQ(canvas().txt_content->text, "哎呀,我们给你弄点吃的吧.");
  seconds(5.0f);  // the meters wait for the guide
  EXPECT_NEAR(common::save_toilet, toilet - 0.5f, 0.1f);
  click("ContinousTutorial", "TutorialUI");
  EXPECT_FALSE(panelShown("TutorialUI"));
  EXPECT_EQ(guideTarget(), "eating_area");
  openFood();
  for (int id = 0; id < Control_Eating::Instant->cards; ++id) {
    EXPECT_EQ(priceText(id), "免费") << id;
    EXPECT_FALSE(videoIcon(id)) << id;
  }
  const int coins = common::TotalCoin;
  click("eatHamberger(0)", "ShopMall");  // 20 %, yet the first meal fills the meter
  EXPECT_NEAR(common::save_hungry, common::config_time_hungry, 0.1f);
  EXPECT_EQ(common::TotalCoin, coins);
  EXPECT_EQ(common::save_number_eat_food, 0);
  EXPECT_FALSE(common::isShowFirstTutorialEat);
  EXPECT_EQ(prefs().getInt(common::Show_tutorial_First_Hungry), 1);
  expectEatenAndBack();
  EXPECT_FALSE(shown("Thinking_eat"));
  EXPECT_FALSE(common::status_hungry);
  EXPECT_EQ(character()->speed, 0.5f);
}

// A coin meal pays, feeds up to a full meter and counts once, all in the store together.
TEST_F(Eating, APaidMealRefillsCappedAndCounts) {
  common::isTutorialFirstEating = 1;
  struct MealCase {
    float before;  // set as the character reaches the counter
    int food;
    float after;
  };
  const MealCase cases[] = {{900.0f, 0, 1000.0f}, {0.0f, 4, 700.0f}, {100.0f, 1, 400.0f}};
  common::TotalCoin = 100000;
  int meals = 0;
  for (const MealCase& c : cases) {
    SCOPED_TRACE("food " + std::to_string(c.food));
    openFood();
    common::save_hungry = c.before;
    EXPECT_EQ(priceText(2), "");
    EXPECT_TRUE(videoIcon(2));
    const int price = Control_Eating::Instant->priceOf(c.food);
    ASSERT_GT(price, 0);
    EXPECT_EQ(priceText(c.food), std::to_string(price));
    const int coins = common::TotalCoin;
    click("eatHamberger(" + std::to_string(c.food) + ")", "ShopMall");
    EXPECT_NEAR(common::save_hungry, c.after, 0.1f);  // the click's frame may run it down
    EXPECT_EQ(common::TotalCoin, coins - price);
    EXPECT_EQ(common::save_number_eat_food, ++meals);
    EXPECT_EQ(prefs().getInt(common::Number_Eat_Food), meals);
    EXPECT_NEAR(prefs().getInt(common::Save_Hungry), c.after, 1.0f);
    expectEatenAndBack();
  }
}

TEST_F(Eating, TooFewCoinsChangeNothingAndThePanelStaysOpenUntilClosed) {
  common::isTutorialFirstEating = 1;
  common::TotalCoin = 50;
  common::save_hungry = 300.0f;
  openFood();
  click("eatHamberger(0)", "ShopMall");
  EXPECT_EQ(message(),
            "需要 " + common::FormatMoneyK(static_cast<float>(Control_Eating::Instant->priceOf(0))) + " 来购买食物!");
  EXPECT_EQ(common::TotalCoin, 50);
  EXPECT_EQ(common::save_number_eat_food, 0);
  EXPECT_TRUE(panelShown("ShopMall"));
  EXPECT_EQ(status(), STATUS::EATING);
  run({{"cmd", "key"}, {"key", "Escape"}, {"down", true}});
  frames(2);
  run({{"cmd", "key"}, {"key", "Escape"}, {"down", false}});
  frames(2);
  EXPECT_FALSE(panelShown("ShopMall"));
  advance(1.2);
  EXPECT_EQ(status(), STATUS::WAIT);
  EXPECT_TRUE(character()->joystickOn());
  EXPECT_LT(common::save_hungry, 300.0f);  // not fed, and falling again
}

// A watched video feeds the food chosen and counts two meals; without an ad nothing changes.
TEST_F(Eating, AVideoMealCountsTwiceAndAMissingVideoChangesNothing) {
  common::isTutorialFirstEating = 1;
  openFood();
  common::save_hungry = 100.0f;
  ASSERT_EQ(Control_Eating::Instant->priceOf(2), 0);
  click("eatHamberger(2)", "ShopMall");
  EXPECT_NEAR(common::save_hungry, 100.0f, 0.1f);
  EXPECT_EQ(common::save_number_eat_food, 0);
  Control_Eating::Instant->onRewardEatFoodSuccess();  // what the ad policy calls once watched
  EXPECT_NEAR(common::save_hungry, 500.0f, 0.2f);
  EXPECT_EQ(common::save_number_eat_food, 2);
  EXPECT_EQ(prefs().getInt(common::Number_Eat_Food), 2);
  expectEatenAndBack();
}

// Food comes before the toilet: with both needs empty the floor guide aims at the counter, and
// once fed it turns to the toilet (one re-aim at a time, never held off by the frame's asks).
TEST_F(Eating, TheFloorGuideLeadsToTheFoodFirstThenToTheToilet) {
  common::isTutorialFirstEating = 1;
  common::save_hungry = 0.0f;
  common::save_toilet = 0.0f;
  seconds(1.0f);
  EXPECT_EQ(guideTarget(), "eating_area");
  EXPECT_TRUE(SuggestToTraining::Instants->isSuggestToTraining);
  EXPECT_GE(linePoints(), 2);
  openFood();
  common::TotalCoin = 100000;
  click("eatHamberger(5)", "ShopMall");
  expectEatenAndBack();
  seconds(1.0f);
  EXPECT_EQ(guideTarget(), "GotoToilet");
  EXPECT_TRUE(SuggestToTraining::Instants->isSuggestToTraining);
}

// The guide by the shop button: continue puts hand 4 on the button, the button opens the food
// page and moves the guide to hand 5 over the food, the meal puts both away. The hand rocks
// and its ring pops and fades, round after round.
TEST_F(Eating, TheFirstMealGuideHandsPointAtTheShopButtonThenAtTheFood) {
  common::save_hungry = 0.0f;
  seconds(3.0f);
  ASSERT_TRUE(panelShown("TutorialUI"));
  TutorialHand& hand4 = *node("nd_hand4").getComponent<TutorialHand>();
  TutorialHand& hand5 = *node("nd_hand5").getComponent<TutorialHand>();
  EXPECT_FALSE(shown("nd_hand4"));
  click("ContinousTutorial", "TutorialUI");
  EXPECT_TRUE(hand4.pointing());
  EXPECT_TRUE(shown("nd_hand4"));
  EXPECT_FALSE(hand5.pointing());
  gr::Node& picture = *hand4.node().find("hand");
  gr::Node& ring = *picture.find("touch");
  seconds(0.3f);
  EXPECT_GT(std::abs(picture.localEulerAngles().z), 3.0f) << "the hand rocks";
  seconds(0.6f);
  EXPECT_TRUE(ring.activeSelf()) << "the ring pops at the end of the rock";
  seconds(0.6f);
  EXPECT_FALSE(ring.activeSelf()) << "a new round starts with the ring hidden";
  EXPECT_TRUE(hand4.pointing());

  click("onTouchShop", "btn_Shop");
  ASSERT_TRUE(shown("Food"));
  EXPECT_FALSE(hand4.pointing());
  EXPECT_FALSE(hand4.node().activeSelf());
  EXPECT_TRUE(hand5.pointing());
  EXPECT_TRUE(shown("nd_hand5"));
  click("eatHamberger(0)", "ShopMall");
  EXPECT_EQ(common::isTutorialFirstEating, 1);
  EXPECT_FALSE(hand5.pointing());
  EXPECT_FALSE(hand5.node().activeSelf());
  advance(4.5);  // eaten where it stood (the shop button took it from the floor)
  EXPECT_EQ(status(), STATUS::WAIT);
  EXPECT_TRUE(character()->joystickOn());
  EXPECT_TRUE(node("TopMain").activeSelf());
  EXPECT_FALSE(shown("nd_hand4"));
}

// Walked to the counter instead of the button: the meal still puts hand 4 away.
TEST_F(Eating, AMealByTheCounterPutsTheShopButtonHandAway) {
  common::save_hungry = 0.0f;
  seconds(3.0f);
  click("ContinousTutorial", "TutorialUI");
  ASSERT_TRUE(node("nd_hand4").getComponent<TutorialHand>()->pointing());
  openFood();
  click("eatHamberger(2)", "ShopMall");
  expectEatenAndBack();
  EXPECT_FALSE(node("nd_hand4").getComponent<TutorialHand>()->pointing());
  EXPECT_FALSE(shown("nd_hand4"));
}

}  // namespace
}  // namespace needs::test
