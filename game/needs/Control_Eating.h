#pragma once
// Control_Eating: the food page of the shop panel ("ShopMall" under the HUD's "Panels") and the
// meal it sells. Published in Instant from awake.
// - Shown (the eating zone opens it): refreshItemFood() draws each card's price.
// - eatHamberger(id): a coin card pays and feeds, a video card asks the ad policy for a
//   TYPE_REWARD_EATFOOD video (the meal comes with onRewardEatFoodSuccess), a card without a
//   price area plays and counts the meal only. Too few coins: the message
//   "需要 <price> 来购买食物!", nothing changes, the panel stays open. While the first-meal
//   guide is pending every meal is free and fills the meter. A meal is one store transaction
//   (coins, meter, meal count): a kill never keeps the coins spent without the meal.
// - The meter never rises above common::config_time_hungry.
// - flyItemToPlayer(id): the panel hides at once; the counter's food model id (when the scene
//   has it) jumps to the character in 1 s and shrinks, then the character eats
//   (CharacterScript::eatHamberger); the model is back on the counter 5 s later.
// - BackHome(): the close button; the character walks out of the eating area. Closing also
//   completes a pending first-meal guide, so the meters never stay paused.
// Scene-file fields: "ListFood" (names of the counter's food models, in food order; missing
//   ones are skipped).
// Binds (relative to its node): the cards "Box/List/eatHamberger(<id>)" (a Button with a
//   require_Each_Food; child 1 the price area: 0 coin icon, 1 price Text, 2 video icon),
//   "Box/BackHome" (Button).
#include <string>
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"

namespace gr::automation {
class Registry;
}
class require_Each_Food;

class Control_Eating : public gr::Behaviour {
 public:
  static inline Control_Eating* Instant = nullptr;
  static constexpr int kFoods = 12;
  // Per food id, the share of a full meter the food restores, in percent.
  static constexpr int per_time_eat[kFoods] = {20, 30, 40, 50, 70, 100, 100, 100, 100, 100, 100, 100};

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define CONTROL_EATING_FIELDS(X)                                           \
  X(std::vector<std::string>, ListFood, {})                                \
  X(int, id_food, 0) /* the food chosen last (kept while a video plays) */ \
  X(int, cards, 0)   /* food cards found on the page */                    \
  X(int, flying, -1) /* the food model in flight, -1 for none */
  CONTROL_EATING_FIELDS(GR_DECLARE_FIELD)

  std::vector<gr::Node*> List_food_2D;
  gr::Node* savePos = nullptr;

  void refreshItemFood();
  void eatHamberger(int id);
  void onRewardEatFoodSuccess();
  void flyItemToPlayer(int id);
  void BackHome();
  // The meter after a meal of food id on `meter` (capped at a full meter).
  static float fedMeter(float meter, int id);
  int priceOf(int id) const;  // money_require of card id (0 for no such card)

  void deserialize(const nlohmann::json& data) override;
  void awake() override;
  void onEnable() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void saveMeal(int coinsSpent, int mealsCounted);
  void hideShop();
  require_Each_Food* cardPrice(int id) const;
};
