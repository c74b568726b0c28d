// CanvasManager: the tutorial's speech panel and the pointing hand over its continue button,
// the first-toilet and first-meal guides' ends, and the first meal's hands 4 and 5.
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/PendingCall.h"
#include "game/needs/SuggestToTraining.h"
#include "game/needs/TutorialHand.h"
#include "game/state/common.h"

using Ultility::common;

// Opens the speech panel with its texts and, after a delay, starts a pointing hand that repeats
// until it is hidden. Any earlier hand is stopped before the new delay is set, so two never
// overlap. handStart_ holds the pending delay and handHint_ says whether the animation may go on.
void CanvasManager::showTutorial(const std::string& content, const std::string& txtBtn, float timeContinous) {
  if (!TutorialUI) return;
  TutorialUI->setActive(true);
  if (txt_content) txt_content->setText(content);
  if (txt_btn) txt_btn->setText(txtBtn);
  HideHandTutorial();
  handStart_ = invoke(timeContinous, [this] {
    handStart_ = 0;
    showbtnCountinousTutorial();
  });
}

void CanvasManager::showbtnCountinousTutorial() {
  if (!hand) return;
  handHint_ = true;
  gr::tween::kill(*hand);
  hand->setActive(true);
  hand->setLocalEulerAngles({0.0f, 0.0f, 0.0f});
  if (touch) {
    gr::tween::kill(*touch);
    touch->setActive(false);
    touch->setLocalScale(glm::vec3(0.8f));
    if (auto* marker = touch->getComponent<gr::Image>()) {
      gr::tween::kill(*marker);
      marker->color.a = 1.0f;
    }
  }
  runHandHint();
}

// Left, right, back to rest while the touch ring pops and fades; the fade's end starts it over.
void CanvasManager::runHandHint() {
  gr::tween::rotateLocal(*hand, {0.0f, 0.0f, -10.0f}, 0.3f).onComplete([this] {
    if (!handHint_) return;
    gr::tween::rotateLocal(*hand, {0.0f, 0.0f, 10.0f}, 0.3f).onComplete([this] {
      if (!handHint_) return;
      gr::tween::rotateLocal(*hand, {0.0f, 0.0f, 0.0f}, 0.15f);
      auto* marker = touch ? touch->getComponent<gr::Image>() : nullptr;
      if (!marker) {
        // Without a ring image, half a second of rest replaces the fade, keeping the round equally
        // long at about 1.1 s.
        gr::tween::rotateLocal(*hand, {0.0f, 0.0f, 0.0f}, 0.5f).onComplete([this] {
          if (handHint_) showbtnCountinousTutorial();
        });
        return;
      }
      touch->setActive(true);
      gr::tween::scale(*touch, 1.0f, 0.5f);
      gr::tween::fade(*marker, 0.0f, 0.5f).onComplete([this] {
        if (handHint_) showbtnCountinousTutorial();
      });
    });
  });
}

void CanvasManager::HideHandTutorial() {
  if (handStart_) cancelInvoke(handStart_);
  handStart_ = 0;
  // Lowered before the tweens are killed, so a completion that still arrives does not start
  // another round.
  handHint_ = false;
  if (hand) {
    gr::tween::kill(*hand);
    hand->setActive(false);
  }
  if (touch) {
    gr::tween::kill(*touch);
    if (auto* marker = touch->getComponent<gr::Image>()) gr::tween::kill(*marker);
    touch->setActive(false);
  }
}

void CanvasManager::HideTutorial() {
  if (TutorialUI) TutorialUI->setActive(false);
  // Also cancels a hand that is still waiting, which would otherwise appear after the panel has
  // closed.
  HideHandTutorial();
}

// The first meal: the hand on the shop button is the tutorial controller's; until the shop
// button is on, the floor guide points to the food counter (the meters wait for the meal).
void CanvasManager::ContinousTutorial() {
  if (common::isTutorialFirstEating == 0 && common::isShowFirstTutorialEat) {
    HideTutorial();
    nextStep2TutorialEat();
    if (SuggestToTraining* guide = SuggestToTraining::Instants) guide->aimAt(guide->target_food);
    return;
  }
  if (common::isTutorialFirstToilet == 0 && common::isShowFirstTutorialToilet) {
    completeFirstToiletGuide();
    return;
  }
  HideTutorial();
  gym::pendingCall("Tutorial.ContinousTutorial");
}

// The flag is stored before anything else: a kill after the press never shows the guide again.
void CanvasManager::completeFirstToiletGuide() {
  common::isShowFirstTutorialToilet = false;
  common::isTutorialFirstToilet = 1;
  if (gr::Prefs* prefs = common::prefs()) prefs->setInt(common::Show_tutorial_First_Toilet, 1);
  HideTutorial();
  if (SuggestToTraining* guide = SuggestToTraining::Instants) guide->aimAt(guide->target_toilet);
}

// Stored first, like the toilet's: a kill after the meal never shows the guide again.
void CanvasManager::completeFirstMealGuide() {
  common::isShowFirstTutorialEat = false;
  common::isTutorialFirstEating = 1;
  if (gr::Prefs* prefs = common::prefs()) prefs->setInt(common::Show_tutorial_First_Hungry, 1);
  HideTutorial();
  HideHandTutorial4();  // the meal may come by the eating zone while hand 4 still points
  HideHandTutorial5();
}

// ---------------------------------------------------------------- the first meal's hands

TutorialHand* CanvasManager::tutorialHand(int which) const {
  gr::Node* holder = nullptr;
  if (which == 4)
    holder = node().find("MidMain/ButtonRight/btn_Shop/nd_hand4");
  else if (gr::Node* shop = panel("ShopMall"))
    holder = shop->find("Food/Box/nd_hand5");
  return holder ? holder->getComponent<TutorialHand>() : nullptr;
}

void CanvasManager::nextStep2TutorialEat() {
  if (TutorialHand* h = tutorialHand(4)) h->show();
}

void CanvasManager::nextStep3TutorialEat() {
  HideHandTutorial4();
  if (TutorialHand* h = tutorialHand(5)) h->show();
}

void CanvasManager::HideHandTutorial4() {
  if (TutorialHand* h = tutorialHand(4)) h->hide();
}

void CanvasManager::HideHandTutorial5() {
  if (TutorialHand* h = tutorialHand(5)) h->hide();
}
