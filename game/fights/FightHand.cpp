/*
 * Puts a trigger sphere on the other fighter for the length of a blow and passes the contacts on
 * to Control_Fighting. A strike schedules reach(true) and then reach(false), which move the node
 * and switch its collider. The owner string picks the tag, the target and the handler that gets
 * the hit.
 */
#include "game/fights/FightHand.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_json.h"
#include "game/fights/Control_Fighting.h"

void FightHand::deserialize(const nlohmann::json& data) {
  gr::UiJson in(data);
  in.read("owner", owner);
  in.finish();
}

void FightHand::awake() {
  if (!fighter) fighter = node().parent();
  node().setTag(owner == "player" ? "hand_Player" : "hand_enemy_boxing");
  reach(false);
}

FightHand& FightHand::ensure(gr::Node& fighterNode, const std::string& name, const std::string& owner) {
  if (gr::Node* n = fighterNode.find(name))
    if (auto* hand = n->getComponent<FightHand>()) return *hand;
  gr::Node& n = fighterNode.createChild(name);
  auto& sphere = n.addComponent<gr::SphereCollider>();
  sphere.setTrigger(true);
  sphere.setRadius(0.035f);
  n.addComponent<gr::RigidBody>().setKinematic(true);
  auto& hand = n.addComponent<FightHand>();
  hand.owner = owner;
  hand.fighter = &fighterNode;
  // Tagged again because owner is assigned after addComponent; an awake run inside that call would
  // still see the default "enemy".
  n.setTag(owner == "player" ? "hand_Player" : "hand_enemy_boxing");
  return hand;
}

void FightHand::strike(float delay, float hold) {
  // Drops what is left of an earlier strike, so its pending reach(false) cannot cut the new blow
  // short.
  cancelInvoke();
  invoke(delay, [this, hold] {
    reach(true);
    invoke(hold, [this] { reach(false); });
  });
}

// Out: at the other fighter's chest; in: at its own fighter's centre, switched off.
void FightHand::reach(bool out) {
  // Set before the collider goes on, so a contact reported at once already passes the test in
  // onTriggerEnter.
  out_ = out;
  auto* collider = node().getComponent<gr::Collider>();
  gr::Node* other = scene().findWithTag(owner == "player" ? "Enemy_Boxing" : "Player");
  gr::Node* self = fighter ? fighter : node().parent();
  if (out && other && self) {
    node().setPosition(other->position() + glm::vec3(0.0f, 0.3f, 0.0f));
  } else if (self) {
    node().setPosition(self->position() + glm::vec3(0.0f, 0.3f, 0.0f));
  }
  if (collider) collider->setEnabled(out);
}

void FightHand::onTriggerEnter(gr::Collider& other) {
  if (!out_ || !Control_Fighting::Instants) return;
  const bool player = owner == "player";
  if (!other.node().compareTag(player ? "Enemy_Boxing" : "Player")) return;
  ++hits;
  if (player)
    Control_Fighting::Instants->playerHandHit(node().position());
  else
    Control_Fighting::Instants->enemyHandHit(node().position());
}
