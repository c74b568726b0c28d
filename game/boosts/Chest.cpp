/*
 * Pays the gift when the player's character enters the trigger, then hides the notice icons until
 * a timer restores them. The permission to collect lives on the character, so a refused
 * collectGift leaves the icons and the timer untouched.
 */
#include "game/boosts/Chest.h"

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "game/boosts/GiftReward.h"
#include "game/gym/CharacterScript.h"

void Chest::awake() {
  // The first chest to wake keeps the slot. onDestroy clears it only for its holder, so a second
  // chest going away does not unpublish the first.
  if (!Instant) Instant = this;
  notices_ = bind("Notices");
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void Chest::onDestroy() {
  if (Instant == this) Instant = nullptr;
}

void Chest::onTriggerEnter(gr::Collider& other) {
  auto* c = other.node().getComponent<CharacterScript>();
  if (!c || c != CharacterScript::Instance() || c->is_stop_move) return;
  if (!boosts::collectGift(engine(), *c)) return;
  showNotices(false);
  invoke(boosts::kGiftResetSeconds, [this] { ResetCanGetGift(); });
}

void Chest::ResetCanGetGift() {
  if (CharacterScript* c = CharacterScript::Instance()) c->canTriggerGift = true;
  showNotices(true);
}

void Chest::showNotices(bool show) {
  if (!notices_) return;
  for (gr::Node* icon : notices_->children()) icon->setActive(show);
}

bool Chest::noticesShown() const {
  // No "Notices" node counts as not shown, but a "Notices" node without children gives true, since
  // no hidden icon is found.
  if (!notices_) return false;
  for (const gr::Node* icon : notices_->children())
    if (!icon->activeSelf()) return false;
  return true;
}

void Chest::registerAutomation(gr::automation::Registry& registry) {
  using C = Chest;
  auto c = registry.controller("Chest", [] { return C::Instant; });
  c.field("noticesShown", [](C& s) { return s.noticesShown(); });
  c.method("ResetCanGetGift", &C::ResetCanGetGift);
}
