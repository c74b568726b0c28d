/*
 * Shows a skate pickup at a spot near a given position and opens the skate offer when the player's
 * character reaches it. place and hide switch the visual and the trigger together, and shown()
 * reads the visual's own active flag, so no separate state has to be kept in step.
 */
#include "game/boosts/ItemSkate.h"

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/random.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"

void ItemSkate::awake() {
  if (!Instant) Instant = this;
  visual_ = bind("Boards");
  variants_ = bind("Boards/Variants");
  trigger_ = node().getComponent<gr::Collider>();
  // Must follow the lookups above, since hide skips whatever is still null and the pickup would
  // then start visible.
  hide();
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void ItemSkate::onDestroy() {
  if (Instant == this) Instant = nullptr;
}

std::vector<gr::Node*> ItemSkate::spots() const {
  gr::Node* list = scene().findByName("position_item_skate");
  return list ? list->children() : std::vector<gr::Node*>{};
}

std::vector<gr::Node*> ItemSkate::boards() const {
  return variants_ ? variants_->children() : std::vector<gr::Node*>{};
}

glm::vec3 ItemSkate::spotFor(const glm::vec3& from, bool& found) const {
  float best = kSearchFrom;
  glm::vec3 at(0.0f);
  found = false;
  for (gr::Node* spot : spots()) {
    const glm::vec3 p = spot->position();
    // On the floor: the spots stand at the trigger's height, the character on the ground.
    const float d = glm::distance(glm::vec2(p.x, p.z), glm::vec2(from.x, from.z));
    // Spots too close to the character are skipped, and the strict comparison keeps the earlier of
    // two equal ones. With spots 0.3, 4 and 2 away, the first is passed over, the second taken and
    // the third replaces it.
    if (d > kMinSpotDistance && d < best) {
      best = d;
      at = p;
      found = true;
    }
  }
  return at;
}

void ItemSkate::place(const glm::vec3& from) {
  bool found = false;
  // Moved while the trigger is still off when coming from hide, so it does not fire at the old
  // place.
  node().setPosition(spotFor(from, found));
  const auto all = boards();
  // Without any variants the index stays -1, and the pickup appears with no board.
  board = all.empty() ? -1 : engine().random().range(0, static_cast<int>(all.size()));
  // Visits every board, so the one from the previous placement is switched off.
  for (size_t i = 0; i < all.size(); ++i) all[i]->setActive(static_cast<int>(i) == board);
  if (visual_) visual_->setActive(true);
  // Back in the world, the trigger enters whatever it overlaps: a character already standing
  // on the spot is offered the ride without stepping out and in.
  if (trigger_) trigger_->setEnabled(true);
}

void ItemSkate::hide() {
  board = -1;
  if (visual_) visual_->setActive(false);
  if (trigger_) trigger_->setEnabled(false);
}

// With no "Boards" node this is false, and onTriggerEnter then ignores everyone.
bool ItemSkate::shown() const { return visual_ && visual_->activeSelf(); }

void ItemSkate::onTriggerEnter(gr::Collider& other) {
  if (!shown()) return;
  auto* c = other.node().getComponent<CharacterScript>();
  // Any status other than WAIT leaves the pickup where it is, still available.
  if (!c || c != CharacterScript::Instance() || c->is_stop_move || c->_status != STATUS::WAIT) return;
  // Hidden before the panel opens, so another entry stops at the shown() test.
  hide();
  CanvasManager* m = CanvasManager::Instants;
  if (!m) return;
  m->stoptCountTimeShowSkate();
  m->onShowUI("TapSkate", false);
}

void ItemSkate::registerAutomation(gr::automation::Registry& registry) {
  using C = ItemSkate;
  auto c = registry.controller("ItemSkate", [] { return C::Instant; });
  GR_REGISTER_FIELDS(c, ITEMSKATE_FIELDS);
  c.field("shown", [](C& s) { return s.shown(); });
  c.field("position", [](C& s) {
    const glm::vec3 p = s.node().position();
    return std::vector<float>{p.x, p.y, p.z};
  });
  c.method("hide", &C::hide);
}
