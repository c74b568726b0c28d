// CharacterScript: the eating area and the eating animation.
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EquipmentHolder.h"
#include "game/state/common.h"
#include "platform/services.h"

// Moves the character into the eating state once the food page has opened, then plays the meal and
// returns to normal. The status check ignores repeated entry, and a page that fails to open leaves
// movement untouched.
void CharacterScript::gotoEatingNow() {
  if (_status == STATUS::EATING) return;
  CanvasManager* canvas = CanvasManager::Instants;
  if (!canvas || !canvas->openShop(1)) return;  // no food page: walk on (logged by openShop)
  is_collider_with_area_eat = true;
  setJoystickOn(false);
  stopMoving();
  _status = STATUS::EATING;
  for (const char* p : {"is_idle", "is_walk", "is_idle_hungry", "is_walk_hungry"}) setParam(p, false);
  platform::services(engine()).send("shop_open");
}

void CharacterScript::eatHamberger() {
  setTrigger("is_eating");
  // A missing or empty clip counts as 3 s, so the timers below still leave time to eat.
  const float d = animator_ && animator_->clipLength("Eating") > 0.0f ? animator_->clipLength("Eating") : 3.0f;
  gr::Node* held = equipment() ? node().findDeep("Hamberger") : nullptr;
  if (held) held->setActive(true);
  invoke(d * 0.5f, [this] {
    // Looked up again, since the model may have changed by then.
    if (gr::Node* food = node().findDeep("Hamberger")) food->setActive(false);
  });
  invoke(d, [this] { BackToNormal(is_collider_with_area_eat ? "eating" : "mission"); });
}
