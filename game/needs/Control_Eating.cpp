/*
 * Runs the food shop, from the price on a card to the character eating. awake() collects the cards
 * and wires their buttons, and refreshItemFood() paints the prices whenever the panel is enabled.
 * A press in eatHamberger() is a free first meal, a rewarded video or a purchase; the video's meal
 * is granted later, in onRewardEatFoodSuccess(). A granted meal updates the hunger meter, is saved
 * by saveMeal() and ends in flyItemToPlayer(), and `flying` blocks further presses while a model
 * is in the air.
 */
#include "game/needs/Control_Eating.h"

#include <algorithm>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/content_fields.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs_batch.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Sound_Manager.h"
#include "game/needs/require_Each_Food.h"
#include "game/services/Advertisements.h"
#include "game/state/MessageBox.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

// While this holds, every card is free and one meal fills the whole meter.
bool firstMealPending() { return common::isShowFirstTutorialEat && common::isTutorialFirstEating == 0; }

void buttonSound() {
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
}

// Builds a node name, not a call: id 2 gives "eatHamberger(2)", which must match the card's name
// in the scene.
std::string cardName(int id) { return "eatHamberger(" + std::to_string(id) + ")"; }

}  // namespace

void Control_Eating::deserialize(const nlohmann::json& data) {
  gr::ContentFields in(data);
  // ListFood is indexed by food id, so the order of the names matters. Without the array the
  // current list stays.
  if (const nlohmann::json* names = in.array("ListFood")) {
    ListFood.clear();
    for (const nlohmann::json& name : *names) {
      if (name.is_string())
        ListFood.push_back(name.get<std::string>());
      else
        in.wrongType("ListFood", "an array of node names", name);
    }
  }
  in.finish();
}

void Control_Eating::awake() {
  Instant = this;
  List_food_2D.clear();
  gr::Node* list = node().findDeep("List");
  for (int id = 0; list && id < kFoods; ++id) {
    gr::Node* card = list->findDeep(cardName(id));
    // Stopping at the first gap keeps each card's position in List_food_2D equal to its id; with
    // card 2 absent, only cards 0 and 1 are used.
    if (!card) break;
    List_food_2D.push_back(card);
    if (auto* button = card->getComponent<gr::Button>()) button->onClick.addListener([this, id] { eatHamberger(id); });
  }
  cards = static_cast<int>(List_food_2D.size());
  if (auto* back = bind<gr::Button>("Box/BackHome")) back->onClick.addListener([this] { BackHome(); });
  // The callback goes through Instant instead of capturing this, so a reward that arrives after
  // the panel is destroyed does nothing.
  Advertisements::registerReward(Advertisements::TYPE_REWARD_EATFOOD, [] {
    if (Instant) Instant->onRewardEatFoodSuccess();
  });
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void Control_Eating::onEnable() { refreshItemFood(); }

void Control_Eating::onDestroy() {
  // Only the current instance may clear the pointer and the automation entry; an older one must
  // leave its successor's in place.
  if (Instant != this) return;
  Instant = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("Control_Eating");
}

require_Each_Food* Control_Eating::cardPrice(int id) const {
  if (id < 0 || id >= static_cast<int>(List_food_2D.size())) return nullptr;
  return List_food_2D[id]->getComponent<require_Each_Food>();
}

// A card without a price component counts as 0, which means it is paid for with a video.
int Control_Eating::priceOf(int id) const {
  const require_Each_Food* price = cardPrice(id);
  return price ? price->money_require : 0;
}

// The food's share is a percentage of the full meter, not of what is missing. With a full meter of
// 600, a meter at 500 and a share of 30, 500 + 180 is capped at 600.
float Control_Eating::fedMeter(float meter, int id) {
  const int share = per_time_eat[std::clamp(id, 0, kFoods - 1)];
  return std::min(common::config_time_hungry, meter + common::config_time_hungry * share / 100.0f);
}

// ---------------------------------------------------------------- the cards

void Control_Eating::refreshItemFood() {
  const bool free = firstMealPending();
  for (int id = 0; id < static_cast<int>(List_food_2D.size()); ++id) {
    gr::Node* card = List_food_2D[id];
    // Relies on the card's child order: child 1 is the price area, and its children are the coin,
    // the text and the ad mark. Cards built otherwise are skipped.
    gr::Node* area = card->children().size() > 1 ? card->children()[1] : nullptr;
    if (!area || area->children().size() < 3) continue;
    gr::Node* coin = area->children()[0];
    gr::Node* ad = area->children()[2];
    auto* text = area->children()[1]->getComponent<gr::Text>();
    const int price = priceOf(id);
    // A positive price shows the coin and the number, 0 shows the ad mark, and a negative price
    // hides the area. A pending first meal overrides all three.
    area->setActive(free || price >= 0);
    coin->setActive(free || price > 0);
    ad->setActive(!free && price == 0);
    if (text) text->setText(free ? "免费" : price > 0 ? std::to_string(price) : "");
  }
}

// ---------------------------------------------------------------- the meal

void Control_Eating::eatHamberger(int id) {
  if (id < 0 || id >= static_cast<int>(List_food_2D.size()) || flying >= 0) return;
  buttonSound();
  // Remembered because the reward callback carries no id.
  id_food = id;
  if (firstMealPending()) {
    common::save_hungry = common::config_time_hungry;
    saveMeal(0, 0);
    flyItemToPlayer(id);
    return;
  }
  const int price = priceOf(id);
  // Nothing is fed or saved here: the meal counts only once the reward callback arrives.
  if (price == 0) {
    if (Advertisements* ads = Advertisements::Instance()) {
      ads->TYPE_REWARD = Advertisements::TYPE_REWARD_EATFOOD;
      ads->ShowRewardedAd();
    } else {
      gr::log::error("needs", "Failed to show the meal's rewarded video: no ad policy object");
    }
    return;
  }
  if (price > 0) {
    if (common::TotalCoin < price) {
      if (MessageBox::Instance)
        MessageBox::Instance->showMessage("需要 " + common::FormatMoneyK(static_cast<float>(price)) + " 来购买食物!");
      return;
    }
    common::TotalCoin -= price;
    common::save_hungry = fedMeter(common::save_hungry, id);
  }
  // A bought meal adds 1 to the meal count, while a video meal adds 2 and the free first meal adds
  // none.
  saveMeal(price > 0 ? price : 0, 1);
  flyItemToPlayer(id);
}

void Control_Eating::onRewardEatFoodSuccess() {
  common::save_hungry = fedMeter(common::save_hungry, id_food);
  saveMeal(0, 2);
  flyItemToPlayer(id_food);
}

// Coins, meter and meal count go to the store in one transaction.
void Control_Eating::saveMeal(int coinsSpent, int mealsCounted) {
  common::save_number_eat_food += mealsCounted;
  gr::PrefsBatch save;
  if (coinsSpent > 0) common::addGoldCoin(save);
  save.setInt(common::Save_Hungry, static_cast<int>(common::save_hungry));
  if (mealsCounted > 0) save.setInt(common::Number_Eat_Food, common::save_number_eat_food);
  common::saveTogether(save);
}

// ---------------------------------------------------------------- the flight and the eating

void Control_Eating::flyItemToPlayer(int id) {
  if (firstMealPending())
    if (CanvasManager* canvas = CanvasManager::Instants) canvas->completeFirstMealGuide();
  hideShop();
  CharacterScript* c = CharacterScript::Instance();
  gr::Node* food = id < static_cast<int>(ListFood.size()) ? scene().findByName(ListFood[id]) : nullptr;
  if (!food || !c) {
    if (c) c->eatHamberger();  // no model on the counter: the meal is eaten all the same
    return;
  }
  savePos = food;
  flying = id;
  // Position and scale are taken before the tweens start, so the model can be put back afterwards.
  const glm::vec3 p0 = food->localPosition();
  const glm::vec3 s0 = food->localScale();
  glm::vec3 to = c->node().position() + glm::vec3(0.0f, 0.3f, 0.0f);
  // The jump works in the parent's space, so the world target is converted. Under an unrotated,
  // unscaled parent at (2, 0, 0), the target (5, 1, 0) becomes (3, 1, 0).
  if (food->parent()) to = glm::vec3(glm::inverse(food->parent()->worldMatrix()) * glm::vec4(to, 1.0f));
  gr::tween::kill(*food);
  gr::tween::scale(*food, s0 / 3.0f, 1.0f);
  gr::tween::jumpLocal(*food, to, 0.5f, 1, 1.0f).onComplete([this, food, p0, s0] {
    flying = -1;
    if (Sound_Manager::Instance) Sound_Manager::Instance->playSound(Sound_Manager::Instance->clip_love_protein);
    if (CharacterScript* eater = CharacterScript::Instance()) eater->eatHamberger();
    // A tween still running on the model could overwrite the position and scale set next.
    gr::tween::kill(*food);
    food->setLocalPosition(p0);
    // Zero scale hides the model at its place on the counter; five seconds later its own scale
    // returns and it looks restocked.
    food->setLocalScale(glm::vec3(0.0f));
    invoke(5.0f, [food, s0] { food->setLocalScale(s0); });
  });
}

void Control_Eating::hideShop() {
  // A parent named "Panels" is not hidden, since that would hide everything else under it; in that
  // case only this node is.
  gr::Node* shop = node().parent() && node().parent()->name() != "Panels" ? node().parent() : &node();
  shop->setActive(false);
}

void Control_Eating::BackHome() {
  buttonSound();
  // Leaving without eating also completes the guide when the first meal is still pending.
  if (CanvasManager* canvas = CanvasManager::Instants)
    if (firstMealPending()) canvas->completeFirstMealGuide();
  hideShop();
  if (CharacterScript* c = CharacterScript::Instance()) c->BackToNormal("eating");
}

void Control_Eating::registerAutomation(gr::automation::Registry& registry) {
  using E = Control_Eating;
  // Passes the address of the static pointer, so automation follows whichever instance is current.
  auto c = registry.controller("Control_Eating", &E::Instant);
  GR_REGISTER_FIELDS(c, CONTROL_EATING_FIELDS);
  c.method("eatHamberger", &E::eatHamberger);
  c.method("refreshItemFood", &E::refreshItemFood);
  c.method("BackHome", &E::BackHome);
}
