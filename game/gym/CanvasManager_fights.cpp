// CanvasManager: the fight ladders' part of the gym: the boxing turn's refill every frame and
// the ladder's close.
#include "engine/scene/scene.h"
#include "game/fights/EnemyBoxing.h"
#include "game/fights/EnemySlap.h"
#include "game/fights/MoveToPosFight.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/state/common.h"

using Ultility::common;

// The countdown is reset when a turn is spent, not here; neither value is stored, so every
// launch starts with its turn.
void CanvasManager::runFightTurns(float dt) {
  if (common::number_turn_fight >= 1.0f) return;
  common::count_down_time_more_turn_fight -= dt;
  if (common::count_down_time_more_turn_fight <= 0.0f) common::number_turn_fight = 1.0f;
}

void CanvasManager::CloseInfoBattle() {
  CharacterScript* c = CharacterScript::Instance();
  if (common::isTutorial || (c && c->isChangeBody)) return;  // the ladder stays up to be closed again
  showUIMainMenu();
  if (gr::Node* ladder = panel("TapInfoBattle")) ladder->setActive(false);
  if (gr::Node* camera = scene().findByName("CameraBattleSearch")) camera->setActive(false);
  if (c) {
    if (common::gotoFromChallenge)
      c->returnWhereItStands();
    else
      c->BackToNormal(c->_status == STATUS::FIGHTING ? "fighting" : "fight_slap");
    c->switchFightTriggers(true);
  }
  common::gotoFromChallenge = false;
  // Closed without a fight: the gym opponents take up their idle moves again.
  if (EnemySlap::Instance) EnemySlap::Instance->resetOrigin();
  if (EnemyBoxing::Instants) EnemyBoxing::Instants->isGotoBattle = false;
  updateShowGirl();
  MoveToPosFight::continousAfterFightAll(scene());
}
