/*
 * Plays a boss's reaction to each slap, its breaking, and its return to the pose the scene gave
 * it. kind() turns the scene flags into one of four bosses, and both onHeadSlap() and onDie()
 * branch on it. awake() records the starting poses in rest_, which resetShape() later writes back,
 * so awake() has to run before anything moves. The broken flag lets onDie() run once until
 * resetShape() clears it.
 */
#include "game/fights/BossSlap.h"

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/rigid_body.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_json.h"

// Since isBag starts true and kind() tests it first, scene data for a snowman, dummy or pinata has
// to set "isBag" to false; setting "isSnowPer" alone still gives a bag.
void BossSlap::deserialize(const nlohmann::json& data) {
  gr::UiJson in(data);
  in.read("isBag", isBag);
  in.read("isSnowPer", isSnowPer);
  in.read("isdrummy", isdrummy);
  in.finish();
}

void BossSlap::awake() {
  if (gr::Node* bag = node().find("Bag")) r_bag = bag->getComponent<gr::RigidBody>();
  Parent_Pinata = node().find("Parent_Pinata");
  ani_drummy = node().getComponentInChildren<gr::Animator>(true);
  rest_.push_back({&node(), node().transform()});
  // Children are recorded one level deep, so the pinata's pieces, which lie a level below
  // Parent_Pinata, need the separate loop that follows.
  for (gr::Node* part : node().children()) rest_.push_back({part, part->transform()});
  if (Parent_Pinata)
    for (gr::Node* piece : Parent_Pinata->children()) rest_.push_back({piece, piece->transform()});
}

BossSlap::Kind BossSlap::kind() const {
  if (isBag) return Kind::Bag;
  if (isSnowPer) return Kind::Snowman;
  if (isdrummy) return Kind::Dummy;
  return Kind::Pinata;
}

void BossSlap::onHeadSlap() {
  ++slaps;
  switch (kind()) {
    case Kind::Bag:
      if (r_bag) r_bag->addTorque(node().up() * 10.0f, gr::ForceMode::VelocityChange);
      gr::tween::punchRotation(r_bag ? r_bag->node() : node(), {0.0f, 0.0f, 25.0f}, 0.8f, 6, 0.6f);
      break;
    case Kind::Snowman:
      gr::tween::shakePosition(node(), 1.0f, 0.02f, 10, 90.0f, true);
      // The target is one full turn past the current yaw, so the snowman ends facing the way it
      // started.
      gr::tween::rotateLocal(node(), node().localEulerAngles() + glm::vec3(0.0f, 360.0f, 0.0f), 1.0f,
                             gr::RotateMode::FastBeyond360);
      break;
    case Kind::Dummy:
      if (ani_drummy) ani_drummy->setTrigger("isPush");
      gr::tween::punchRotation(node(), {0.0f, 0.0f, -20.0f}, 0.6f, 5, 0.5f);
      break;
    case Kind::Pinata: gr::tween::shakePosition(node(), 1.0f, 0.02f, 10, 90.0f, true); break;
  }
}

void BossSlap::onDie() {
  if (broken) return;
  broken = true;
  gr::Node& boss = node();
  switch (kind()) {
    case Kind::Bag:
      gr::tween::rotateLocal(r_bag ? r_bag->node() : boss, {80.0f, 0.0f, 0.0f}, 0.6f).ease(gr::Ease::OutBounce);
      break;
    case Kind::Snowman:
      gr::tween::shakePosition(boss, 1.0f, 0.02f, 10, 90.0f, true);
      gr::tween::scale(boss, boss.localScale() * 0.8f, 0.5f).ease(gr::Ease::Flash).onComplete([&boss] {
        gr::tween::scale(boss, glm::vec3(0.0f), 0.5f).ease(gr::Ease::Flash);
      });
      // Leaves before the timed hide at the end: the snowman shrinks to 80 % and then to nothing,
      // half a second each.
      return;
    case Kind::Dummy:
      if (ani_drummy) ani_drummy->setBool("isDie", true);
      gr::tween::rotateLocal(boss, boss.localEulerAngles() + glm::vec3(0.0f, 0.0f, 85.0f), 0.7f)
          .ease(gr::Ease::OutBounce);
      break;
    case Kind::Pinata:
      if (Parent_Pinata)
        for (gr::Node* piece : Parent_Pinata->children()) {
          glm::vec3 push(-static_cast<float>(engine().random().range(0, 2)),
                         -static_cast<float>(engine().random().range(0, 2)),
                         -static_cast<float>(engine().random().range(0, 2)));
          // pieces fly out and tumble: the stage has no collider, so they are tweened, not simulated
          const glm::vec3 to = piece->localPosition() + glm::vec3(push.x - 0.5f, -1.2f, push.z + 0.4f) * 0.6f;
          gr::tween::jumpLocal(*piece, to, 0.5f, 1, 1.0f);
          gr::tween::rotateLocal(*piece, glm::vec3(engine().random().range(90, 360), 0.0f, 0.0f), 1.0f,
                                 gr::RotateMode::FastBeyond360);
        }
      break;
  }
  invoke(5.0f, [&boss] { boss.setActive(false); });
}

void BossSlap::resetShape() {
  // Drops the five-second hide that onDie() queued; left pending, it would switch the boss off in
  // the middle of the next fight.
  cancelInvoke();
  broken = false;
  slaps = 0;
  for (const Rest& r : rest_) {
    // Tweens stop before the pose is written, because one still running would move the node away
    // from it again.
    gr::tween::kill(*r.node);
    r.node->setLocalTransform(r.pose);
  }
  if (r_bag) {
    r_bag->setVelocity(glm::vec3(0.0f));
    r_bag->setAngularVelocity(glm::vec3(0.0f));
  }
  if (ani_drummy) ani_drummy->setBool("isDie", false);
}
