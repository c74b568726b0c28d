/*
 * Pops a balloon when the player's character walks into it and regrows the whole set later.
 * Balloons enter a shared list in awake and leave it in onDestroy. A paid trigger shrinks only its
 * own body, then schedules the static reset, which walks that list and calls grow on every entry.
 */
#include "game/boosts/Balloon.h"

#include <algorithm>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "game/boosts/GiftReward.h"
#include "game/gym/CharacterScript.h"

namespace {

std::vector<Balloon*>& balloons() {
  static std::vector<Balloon*> list;
  return list;
}

}  // namespace

const std::vector<Balloon*>& Balloon::listBallons() { return balloons(); }

void Balloon::awake() {
  balloons().push_back(this);
  body_ = bind("Body");
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

// Without this the reset would call grow through a pointer to a balloon that is gone.
void Balloon::onDestroy() { std::erase(balloons(), this); }

void Balloon::onTriggerEnter(gr::Collider& other) {
  auto* c = other.node().getComponent<CharacterScript>();
  if (!c || c != CharacterScript::Instance() || c->is_stop_move) return;
  if (!boosts::collectGift(engine(), *c)) return;
  if (body_) {
    // A grow or wobble still running would fight the shrink over the same scale, so it ends first.
    gr::tween::kill(*body_);
    gr::tween::scale(*body_, 0.0f, kPopSeconds);
  }
  // On the character's gift timer, not this balloon's: every balloon comes back together.
  invoke(boosts::kGiftResetSeconds, [] { ResetCanGetGiftBallon(); });
}

void Balloon::ResetCanGetGiftBallon() {
  if (CharacterScript* c = CharacterScript::Instance()) c->canTriggerGift = true;
  for (Balloon* b : balloons()) b->grow();
}

void Balloon::grow() {
  if (!body_) return;
  gr::tween::kill(*body_);
  // The callback captures the body node itself, so the wobble does not read the balloon again.
  gr::Node* target = body_;
  gr::tween::scale(*body_, kScale, kPopSeconds).onComplete([target] {
    gr::tween::shakeScale(*target, 0.5f, 0.1f, 10, 90.0f, true);
  });
}

void Balloon::registerAutomation(gr::automation::Registry& registry) {
  using C = Balloon;
  // The controller is the first balloon in the list, so bodyScale describes that one alone, while
  // count and the reset cover them all.
  auto c = registry.controller("Balloon", [] { return balloons().empty() ? nullptr : balloons().front(); });
  c.field("count", [](C&) { return static_cast<int>(balloons().size()); });
  c.field("bodyScale", [](C& b) { return b.body() ? b.body()->localScale().x : 0.0f; });
  c.method("ResetCanGetGiftBallon", [](C&) { ResetCanGetGiftBallon(); });
}
