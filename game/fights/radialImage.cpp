/*
 * Limits how fast the player can attack by filling a ring per attack and draining it over time.
 * onTouchHit only adds to the ring; the cap at 1 and the lockout happen in CheckCharacterTired,
 * which has to be called separately. update then drains the ring and lifts the lockout.
 */
#include "game/fights/radialImage.h"

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "game/fights/EnemyBoxing.h"
#include "game/gym/CharacterScript.h"

void radialImage::awake() {
  Instance = this;
  img = bind<gr::Image>("img");
}

void radialImage::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void radialImage::onEnable() {
  fillAmount = 0.0f;
  isCanTouch = true;
  if (img) img->fillAmount = 0.0f;
}

void radialImage::update() {
  // Draining stops at the threshold, not at zero: one attack from empty gives 0.2, sinks to about
  // 0.1 in 2 s and stays there. The tired pose is cleared only on the frame that ends a lockout.
  if (fillAmount <= kReady) {
    if (!isCanTouch)
      if (CharacterScript* c = CharacterScript::Instance()) c->setAniTired(false);
    isCanTouch = true;
  } else {
    fillAmount -= kDrainPerSecond * time().deltaTime;
  }
  if (img) img->fillAmount = fillAmount;
}

void radialImage::CheckCharacterTired() {
  if (fillAmount < 1.0f) return;
  fillAmount = 1.0f;
  isCanTouch = false;
  if (CharacterScript* c = CharacterScript::Instance()) c->setAniTired(true);
}

bool radialImage::onTouchHit() {
  CharacterScript* c = CharacterScript::Instance();
  EnemyBoxing* enemy = EnemyBoxing::Instants;
  if (!isCanTouch || !c || !enemy || !enemy->isStartBattle || c->_status_att != STATUS_ATTACK::IDLE) return false;
  fillAmount += kPerAttack;
  if (enemy->_status == ENEMY_STATUS::TIRED) {
    c->SetAniSuperKick();
    return true;
  }
  switch (engine().random().range(0, 3)) {
    case 0: c->SetAniJab(); break;
    case 1: c->SetAniBodyJab(); break;
    default: c->SetAniKick(); break;
  }
  return true;
}
