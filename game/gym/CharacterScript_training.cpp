// CharacterScript: the tap speed-ups of the stations and the flight to the other gym map.
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/services/Advertisements.h"

namespace {

bool crowdRuns() { return CanvasManager::Instants && CanvasManager::Instants->time_three_person > 0.0f; }

}  // namespace

// Speed 2 (and the sped-up status, unless the crowd trains along) for a while, then back.
gr::Routine CharacterScript::speedUp(STATUS fast, STATUS plain, float seconds, float extra) {
  if (animator_) animator_->setSpeed(2.0f);
  if (!crowdRuns()) _status = fast;
  co_await gr::wait(seconds);
  if (extra > 0.0f) co_await gr::wait(extra);
  if (animator_) animator_->setSpeed(1.0f);
  // Asked again after the wait, so a crowd that joined in the meantime keeps its status.
  if (!crowdRuns()) _status = plain;
}

// Lasts two lengths of the clip: if GetTimeAnimation returns 1.5, the boost holds for 3 seconds.
void CharacterScript::tap_running() {
  startRoutine(speedUp(STATUS::RUNNING_SPEED, STATUS::RUNNING, 2.0f * GetTimeAnimation("Run"), 0.0f));
}

void CharacterScript::tap_speed_lifting() {
  startRoutine(speedUp(STATUS::LIFTING_SPEED, STATUS::LIFT, 2.0f * GetTimeAnimation("LIFT"), 0.0f));
}

// One second longer than two clips: a length of 1.5 gives 3 + 1 = 4 seconds.
void CharacterScript::tap_speed_swat() {
  startRoutine(speedUp(STATUS::SWAT_SPEED, STATUS::SWAT, 2.0f * GetTimeAnimation("GAPBUNG"), 1.0f));
}

// Fixed at 2 + 1 = 3 seconds, with no clip length involved.
void CharacterScript::tap_boxing_speed() { startRoutine(speedUp(STATUS::BOXING_SPEED, STATUS::BOXING, 2.0f, 1.0f)); }

// Moves the character by +2 in y and -3 in z over 1.5 seconds and changes the scene when that
// tween completes. The flag is flipped before the load, so the next scene starts with the new
// value.
void CharacterScript::flytoChangeMap() {
  if (flyBoom_) {
    flyBoom_->setActive(true);
    if (auto* particles = flyBoom_->getComponent<gr::ParticleSystem>()) particles->play();
  }
  _status = STATUS::CHANGE_MAP;
  stopMoving();
  setParam("is_waveve", false);
  setTrigger("is_jump");
  node().setEulerAngles({0.0f, 0.0f, 0.0f});
  if (body_) body_->setLocalEulerAngles({0.0f, 180.0f, 0.0f});
  const glm::vec3 p = node().localPosition();
  gr::tween::moveLocal(node(), {p.x, p.y + 2.0f, p.z - 3.0f}, 1.5f).ease(gr::Ease::Flash).onComplete([this] {
    // The map flag lives on the ad policy object, which outlives the gym scenes.
    bool holiday = CanvasManager::Instants && CanvasManager::Instants->is_holliday;
    if (Advertisements* ads = Advertisements::Instance()) {
      ads->is_holliday = !ads->is_holliday;
      // Holds the map being left, as the canvas value above does: a flag of false turns true,
      // holiday becomes false and "Scenes/Holliday2" loads.
      holiday = !ads->is_holliday;
    } else {
      gr::log::warning("gym", "Failed to flip the map flag 'Advertisements.is_holliday': no ad policy object");
    }
    engine().scenes().load(holiday ? "Scenes/Swiming" : "Scenes/Holliday2");
  });
}
