// CharacterScript: the toilet building, entering it and the toilet visit.
#include <cmath>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Sound_Manager.h"
#include "game/needs/Control_GotoToilet.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

constexpr float kWalkInSeconds = 3.0f;
constexpr float kInsideSeconds = 2.0f;

}  // namespace

void CharacterScript::gotoToiletNow() {
  if (_status == STATUS::GOTOTOILET) return;  // already there (a visit cannot be restarted)
  CanvasManager* canvas = CanvasManager::Instants;
  gr::Node* panel = canvas ? canvas->panel("TapGoToToilet") : nullptr;
  if (!panel) {
    if (loggedZones_.insert("GotoToilet").second)
      gr::log::error("gym", "Failed to open the toilet building: the HUD has no panel 'TapGoToToilet'");
    return;
  }
  setJoystickOn(false);
  stopMoving();
  _status = STATUS::GOTOTOILET;
  canvas->onShowUI(panel, true);
  for (const char* p : {"is_idle", "is_walk", "is_idle_hungry", "is_walk_hungry"}) setParam(p, false);
}

// The point just inside the door, in the gym's space; without one the character stays put.
void CharacterScript::gotoToilet() {
  gr::Node* inside = scene().findByName("pos_gotoToilet");
  const glm::vec3 to =
      inside && node().parent()
          ? glm::vec3(glm::inverse(node().parent()->worldMatrix()) * glm::vec4(inside->position(), 1.0f))
          : node().localPosition();
  setParam("is_walk", true);
  const glm::vec3 d = to - node().localPosition();
  if (std::fabs(d.x) + std::fabs(d.z) > 1e-4f)
    node().setLocalEulerAngles({0.0f, glm::degrees(std::atan2(d.x, d.z)), 0.0f});
  resetBody({0.0f, 0.0f, 0.0f});  // the model faces where the character looks (the return turns it back)
  startRoutine(toiletVisit({to.x, node().localPosition().y, to.z}));
}

gr::Routine CharacterScript::toiletVisit(glm::vec3 inside) {
  gr::tween::moveLocal(node(), inside, kWalkInSeconds);
  co_await gr::wait(kWalkInSeconds);
  setParam("is_walk", false);
  setParam("is_idle", true);
  co_await gr::wait(kInsideSeconds);
  common::save_toilet = common::config_time_toilet;
  if (gr::Prefs* prefs = common::prefs()) prefs->setInt(common::Save_Toilet, static_cast<int>(common::save_toilet));
  if (Control_GotoToilet::Instant) Control_GotoToilet::Instant->openDoorGoToOut();
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSound("clip_toilet");
  co_await gr::waitWhile([this] { return isChangeBody; });  // a return then would be ignored
  BackToNormal("gototoilet");
}
