// CharacterScript: entering the fight ladders (the slap and boxing opponents' zones, the
// challenge list).
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "game/boosts/ItemFlyAround.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/services/Advertisements.h"
#include "game/services/AudioAds.h"

namespace {

constexpr const char* kLadderPanel = "TapInfoBattle";

// Only what a figure shows goes: its own node stays active, so its idle clock, which starts
// once, keeps running.
void showFigure(gr::Node* figure, bool show) {
  if (!figure) return;
  for (gr::Node* part : figure->children()) part->setActive(show);
}

}  // namespace

void CharacterScript::gotoSlapFight() { enterLadder(false); }
void CharacterScript::gotoBoxingFight() { enterLadder(true); }

// A zone whose ladder opened stays off until the ladder closes; one that did not is left on.
void CharacterScript::enterFightZone(gr::Collider& zone, bool boxing) {
  zone.setEnabled(false);
  enterLadder(boxing);
  if (_status != (boxing ? STATUS::FIGHTING : STATUS::SLAPING)) zone.setEnabled(true);
}

void CharacterScript::enterLadder(bool boxing) {
  CanvasManager* canvas = CanvasManager::Instants;
  if (!canvas || !canvas->panel(kLadderPanel)) {
    gr::log::warning("gym",
                     std::string("Failed to open the fight ladder: no panel '") + kLadderPanel + "'; walking on");
    return;
  }
  setJoystickOn(false);
  stopMoving();
  _status = boxing ? STATUS::FIGHTING : STATUS::SLAPING;
  showFigure(scene().findByName(boxing ? "Enemy_Slap" : "Enemy_Boxing"), false);
  // The status is set first: the ladder reads it when shown, to know which one it is.
  canvas->onShowUI(kLadderPanel, true);
  canvas->offUIMainMenu();
  canvas->setBottomMain(false);
  if (ItemFlyAround::Instant) ItemFlyAround::Instant->removeAllChildFly();
  for (const char* p : {"is_walk", "is_idle_hungry", "is_walk_hungry"}) setParam(p, false);
  if (boxing) setParam("is_wait_boxing", true);
  if (Advertisements* ads = Advertisements::Instance()) ads->showCollapBannerWithOption(1);
  if (AudioAds::Instant) AudioAds::Instant->ShowIconAd();
}

// Every way back from a fight passes here: the opponent hidden for the other ladder stands again.
void CharacterScript::showFightFigures() {
  for (const char* figure : {"Enemy_Slap", "Enemy_Boxing"}) showFigure(scene().findByName(figure), true);
}
