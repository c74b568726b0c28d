// CanvasManager: the need meters (hunger, toilet) and what an empty one means for the character.
#include <cmath>

#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/needs/SuggestToTraining.h"
#include "game/services/FireBaseManager.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

bool needsPaused() { return common::isTutorial || common::isShowFirstTutorialEat || common::isShowFirstTutorialToilet; }

// The meter never reads below 0: a guide that pauses it at once would keep a negative value.
void runDown(float& meter, float dt) { meter = meter > dt ? meter - dt : 0.0f; }

// Racing, the baseball walk and fights keep their own pace: the needs only hide the bubble.
bool keepsItsPace(STATUS s) {
  switch (s) {
    case STATUS::OLYMPIC_SWIM:
    case STATUS::OLYMPIC_SWIMMING:
    case STATUS::OLYMPIC_SWIMMING_BACK:
    case STATUS::OLYMPIC_REWARD:
    case STATUS::GOTO_BASEBALL:
    case STATUS::FIGHTING:
    case STATUS::SLAPING: return true;
    default: return false;
  }
}

void logAnalytics(const char* event) {
  if (auto* analytics = Vondra::FireBaseManager::registered()) analytics->LogFirebaseEvent(event);
}

}  // namespace

void CanvasManager::runNeedMeters(float dt) {
  if (needsPaused() || (TutorialUpdateUI && TutorialUpdateUI->activeSelf())) return;
  // hungerFalls off holds the meter full (a scene without the food page has no way to refill it).
  if (hungerFalls)
    runDown(common::save_hungry, dt);
  else
    common::save_hungry = common::config_time_hungry;
  runDown(common::save_toilet, dt);
  const auto share = [](float meter, float full) { return full > 0.0f ? std::fmax(meter, 0.0f) / full : 0.0f; };
  drawNeedBar(mask_hungry, scroll_hungry, share(common::save_hungry, common::config_time_hungry));
  drawNeedBar(mask_toilet, scroll_toilet, share(common::save_toilet, common::config_time_toilet));
  if (gr::Prefs* prefs = common::prefs()) {  // the store skips a write that changes nothing
    prefs->setInt(common::Save_Hungry, static_cast<int>(common::save_hungry));
    prefs->setInt(common::Save_Toilet, static_cast<int>(common::save_toilet));
  }
}

// The mask's height is the meter (a jump, as after a meal, eases in over 0.1 s); the bar goes
// from green (full) to red (empty).
void CanvasManager::drawNeedBar(gr::Node* mask, gr::Image* bar, float fraction) {
  fraction = std::fmin(std::fmax(fraction, 0.0f), 1.0f);
  if (bar) bar->color = glm::vec4(1.0f - fraction, fraction, 0.0f, bar->color.a);
  if (!mask) return;
  gr::RectTransform& rect = mask->rectTransform();
  const float height = fraction * kNeedBarHeight;
  // The slow drain moves the bar by less than 1 and is written directly, but never over a running
  // tween, which would fight it for the height.
  if (std::fabs(rect.sizeDelta.y - height) > 1.0f) {
    gr::tween::kill(*mask);
    gr::tween::sizeDelta(*mask, {rect.sizeDelta.x, height}, 0.1f);
  } else if (!gr::tween::isTweening(*mask)) {
    rect.sizeDelta.y = height;
  }
}

void CanvasManager::needsConsequences() {
  CharacterScript* c = CharacterScript::Instance();
  const bool hungry = common::save_hungry <= 0.0f;
  const bool toilet = common::save_toilet <= 0.0f;
  if (!hungry && !toilet) {
    updateWalkingSpeed();
    if (!c || c->_status != STATUS::GOTO_SWIM) showThinking(false);
    return;
  }
  if (c && keepsItsPace(c->_status)) {
    showThinking(false);
    return;
  }
  if (!common::status_hungry)
    if (SuggestToTraining* guide = SuggestToTraining::Instants) guide->suggestPosFoodOrToilet();
  updateWalkingSpeed();
  showThinking(true);
  showThinkingPictures(hungry, toilet);
  if (hungry && common::isTutorialFirstEating == 0 && !common::isShowFirstTutorialEat && c &&
      c->_status == STATUS::WAIT) {
    common::isShowFirstTutorialEat = true;
    logAnalytics("Show_Tutorial_Eat");
    showTutorial("哎呀,我们给你弄点吃的吧.", "点击继续", 2.0f);
  }
  if (toilet && common::isTutorialFirstToilet == 0 && !common::isShowFirstTutorialToilet) {
    common::isShowFirstTutorialToilet = true;
    logAnalytics("Show_Tutorial_Toilet");
    showTutorial("如果不舒服就不能运动.厕所在这边.", "点击继续", 2.0f);
    if (!TutorialUI) completeFirstToiletGuide();  // no speech panel: the meters must not stay paused
  }
}

// Both needs empty: the two pictures side by side in the bubble, else the one in the middle.
void CanvasManager::showThinkingPictures(bool eat, bool wc) {
  constexpr float kApart = 0.05f;  // half the gap between the two, in the bubble's space
  const auto place = [](gr::Node* picture, bool show, float x) {
    if (!picture) return;
    picture->setActive(show);
    glm::vec3 p = picture->localPosition();
    if (p.x != x) picture->setLocalPosition({x, p.y, p.z});
  };
  place(thinkingEat_, eat, eat && wc ? kApart : 0.0f);
  place(thinkingWc_, wc, eat && wc ? -kApart : 0.0f);
}

void CanvasManager::showThinking(bool show) {
  if (thinking_ && thinking_->activeSelf() != show) thinking_->setActive(show);
}

void CanvasManager::updateWalkingSpeed() {
  CharacterScript* c = CharacterScript::Instance();
  if (!c) return;
  const bool skate = common::is_use_skate;
  // Hunger is tested first and wins when both meters are empty: 0.2 on foot, 0.5 on the skate. An
  // empty toilet meter alone keeps the usual 0.5 and 1.0.
  if (common::save_hungry <= 0.0f || common::save_toilet <= 0.0f) {
    if (keepsItsPace(c->_status)) return;
    if (common::save_hungry <= 0.0f) {
      common::status_hungry = true;
      c->speed = skate ? 0.5f : 0.2f;
    } else {
      common::status_hungry = false;
      c->speed = skate ? 1.0f : 0.5f;
    }
    return;
  }
  if (c->_status == STATUS::GOTO_SWIM) {
    c->speed = 0.2f;
    return;
  }
  common::status_hungry = false;
  c->speed = skate ? 1.0f : 0.5f;
}
