// InfoBattle: the fight button, the ring placement and the rewarded boxing turn.
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "game/fights/InfoBattle.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EquipmentHolder.h"
#include "game/gym/Sound_Manager.h"
#include "game/services/Advertisements.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

// Where the fight puts the character and the camera, in the gym's local space.
struct RingPlace {
  glm::vec3 camera, cameraEuler, character;
  float characterYaw;
};
constexpr RingPlace kBoxingRing{{0.125f, 0.907f, 1.429f}, {11.18f, -27.236f, 0.0f}, {-0.28f, 0.27f, 2.45f}, 90.0f};
constexpr RingPlace kSlapTable{{-1.21f, 0.93f, 1.66f}, {12.0f, 45.0f, 0.0f}, {-0.56f, 0.27f, 2.45f}, -90.0f};
constexpr float kRingSeconds = 0.5f;
constexpr float kSlideHeight = 2000.0f;

}  // namespace

void InfoBattle::touchStartFight() {
  // Once per opening: a second press (or one while the background slides) would spend a
  // second turn and start the fight twice.
  if (fightStarted || isSearching) return;
  CharacterScript* c = CharacterScript::Instance();
  if (!c) return;
  if (!fightPanelExists()) {
    gr::log::warning("fights", std::string("Failed to start the fight: no panel '") + kFightPanel + "' in the scene");
    return;
  }
  if (isBoxing) {
    if (common::number_turn_fight < 1.0f) return;  // the rewarded button gives the turn first
    common::count_down_time_more_turn_fight = kTurnSeconds;
    common::number_turn_fight -= 1.0f;
  }
  fightStarted = true;
  for (gr::Node* n : {bt_fight, bt_fight_reward, bt_close})
    if (n) n->setActive(false);
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
  placeInRing();
  if (!bgGame) {
    arriveInRing();
    return;
  }
  gr::tween::kill(*bgGame);
  gr::tween::anchoredPositionY(*bgGame, kSlideHeight, kRingSeconds).onComplete([this] { arriveInRing(); });
}

void InfoBattle::placeInRing() {
  CharacterScript* c = CharacterScript::Instance();
  const RingPlace& ring = isBoxing ? kBoxingRing : kSlapTable;
  gr::Node* gym = c->node().parent();
  if (gr::Node* camera = scene().findByName("Main_Camera")) {
    const glm::vec3 at = gym ? glm::vec3(gym->worldMatrix() * glm::vec4(ring.camera, 1.0f)) : ring.camera;
    gr::tween::kill(*camera);
    gr::tween::move(*camera, at, kRingSeconds);
    gr::tween::rotate(*camera, ring.cameraEuler, kRingSeconds);
  }
  gr::tween::kill(c->node());
  const bool boxing = isBoxing;
  gr::tween::moveLocal(c->node(), ring.character, kRingSeconds).onComplete([c, boxing] {
    if (boxing)
      if (EquipmentHolder* e = c->equipment())
        EquipmentHolder::showPair(e->GloverLeft, e->GloverRight, true, common::save_item_box);
    if (gr::Node* body = c->body()) {
      body->setLocalPosition(glm::vec3(0.0f));
      body->setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    }
  });
  c->node().setEulerAngles({0.0f, ring.characterYaw, 0.0f});
}

// The background is up: the fight panel takes over alone.
void InfoBattle::arriveInRing() {
  clearAvatar(Avatar1);
  clearAvatar(Avatar2);
  if (CanvasManager* canvas = CanvasManager::Instants) canvas->onShowUI(kFightPanel, true);
  if (bgGame) bgGame->rectTransform().anchoredPosition = pos_org;
  node().setActive(false);
  if (gr::Node* camera = scene().findByName("CameraBattleSearch")) camera->setActive(false);
}

void InfoBattle::onFightReward() {
  if (fightStarted || isSearching) return;
  Advertisements* ads = Advertisements::Instance();
  if (!ads) {
    gr::log::error("fights", "Failed to show rewarded video 'TYPE_REWARD_MORE_TURN_FIGHT': no ad policy object");
    return;
  }
  ads->TYPE_REWARD = Advertisements::TYPE_REWARD_MORE_TURN_FIGHT;
  ads->ShowRewardedAd();
}

// The video's turn is spent at once by the fight it starts.
void InfoBattle::onFightRewardSuccess() {
  common::number_turn_fight = 1.0f;
  common::count_down_time_more_turn_fight = kTurnSeconds;
  if (node().activeInHierarchy()) touchStartFight();  // a ladder closed meanwhile keeps the turn
}
