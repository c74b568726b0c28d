/*
 * Plays the reveal of a new hat: a gift box shakes, then gives way to the hat while sparkles fly
 * out. Enabling the node resets the pieces and starts the shake, whose end calls reveal(). The
 * poses recorded in awake are what settle() returns to, both before each run and on disabling, so
 * a run cut short leaves no piece displaced.
 */
#include "game/shop/newItemShopOpen.h"

#include <cmath>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/gym/Sound_Manager.h"

void newItemShopOpen::awake() {
  Instant = this;
  Box_gift = node().findDeep("Box_gift");
  Vfx_Proof = node().findDeep("Vfx_Proof");
  Santa_Hat = node().findDeep("Santa_Hat");
  // Poses are recorded here, before a tween has moved anything; recorded later, they could capture
  // a piece in mid-shake.
  rest_.clear();
  const auto keep = [this](gr::Node* n) {
    if (n) rest_.push_back({n, n->localPosition(), n->localScale(), n->localRotation()});
  };
  keep(Box_gift);
  keep(Santa_Hat);
  if (Vfx_Proof)
    for (gr::Node* spark : Vfx_Proof->children()) keep(spark);
  if (gr::Node* close = node().findDeep("btn_Close"))
    if (auto* b = close->getComponent<gr::Button>()) b->onClick.addListener([this] { onTouchClose(); });
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void newItemShopOpen::onDestroy() {
  // awake overwrites Instant without a check, so an older copy must not clear a newer one.
  if (Instant != this) return;
  Instant = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("newItemShopOpen");
}

void newItemShopOpen::onEnable() {
  // Comes first, so that the shakes start from the rest pose.
  settle();
  revealed = false;
  if (Vfx_Proof) Vfx_Proof->setActive(false);
  if (Santa_Hat) Santa_Hat->setActive(false);
  if (!Box_gift) {  // a layout without the box still shows the hat
    reveal();
    return;
  }
  Box_gift->setActive(true);
  gr::tween::shakeScale(*Box_gift, kBoxShakeSeconds, 1.0f, 10, 90.0f, true);
  gr::tween::shakePosition(*Box_gift, kBoxShakeSeconds, 1.0f, 10, 90.0f, true);
  // The three shakes last equally long, so one completion is enough; a callback on each would
  // reveal three times.
  gr::tween::shakeRotation(*Box_gift, kBoxShakeSeconds, 90.0f, 10, 90.0f, true).onComplete([this] { reveal(); });
}

void newItemShopOpen::onDisable() { settle(); }

void newItemShopOpen::reveal() {
  revealed = true;
  playSparkle();
  if (Box_gift) Box_gift->setActive(false);
  if (!Santa_Hat) return;
  Santa_Hat->setActive(true);
  gr::tween::shakeScale(*Santa_Hat, kHatShakeSeconds, 1.0f, 10, 90.0f, true);
  gr::tween::shakePosition(*Santa_Hat, kHatShakeSeconds, 1.0f, 10, 90.0f, true);
}

// The sparkles fly out from the middle, grow and fade.
void newItemShopOpen::playSparkle() {
  if (!Vfx_Proof) return;
  Vfx_Proof->setActive(true);
  const auto& sparks = Vfx_Proof->children();
  const float count = static_cast<float>(sparks.size());
  for (size_t k = 0; k < sparks.size(); ++k) {
    gr::Node& spark = *sparks[k];
    // Spreads the sparks evenly, half a step off the axis: with 8 of them the first flies at 22.5
    // degrees to about (194, 80), at reach 210. Odd ones reach 150. With no sparks the loop, and
    // so the division, never runs.
    const float angle = 6.2831853f * (static_cast<float>(k) + 0.5f) / count;
    const float reach = k % 2 ? 150.0f : 210.0f;
    spark.setLocalScale(glm::vec3(0.2f));
    gr::tween::moveLocal(spark, {std::cos(angle) * reach, std::sin(angle) * reach, 0.0f}, kSparkleSeconds);
    gr::tween::scale(spark, 1.0f, kSparkleSeconds * 0.5f);
    if (auto* image = spark.getComponent<gr::Image>()) {
      // settle() does not restore alpha, so the previous fade is undone here.
      image->color.a = 1.0f;
      // Growth takes the first half of the time, and the delay puts the fade in the second.
      gr::tween::fade(*image, 0.0f, kSparkleSeconds * 0.5f).delay(kSparkleSeconds * 0.5f);
    }
  }
  // An empty tween used as a timer; tied to Vfx_Proof so that settle() can cancel it.
  gr::tween::value(*Vfx_Proof, 0.0f, 1.0f, kSparkleSeconds, [](float) {}).onComplete([this] {
    if (Vfx_Proof) Vfx_Proof->setActive(false);  // played out
  });
}

void newItemShopOpen::settle() {
  if (Vfx_Proof) gr::tween::kill(*Vfx_Proof);
  for (const Rest& r : rest_) {
    // Killed before the pose is written, or a running tween would move the piece again. Fades
    // belong to the image and are killed separately.
    gr::tween::kill(*r.node);
    r.node->setLocalPosition(r.position);
    r.node->setLocalScale(r.scale);
    r.node->setLocalRotation(r.rotation);
    if (auto* image = r.node->getComponent<gr::Image>()) gr::tween::kill(*image);
  }
}

void newItemShopOpen::onTouchClose() {
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
  node().setActive(false);
}

void newItemShopOpen::registerAutomation(gr::automation::Registry& registry) {
  using S = newItemShopOpen;
  auto c = registry.controller("newItemShopOpen", &S::Instant);
  GR_REGISTER_FIELDS(c, NEWITEMSHOPOPEN_FIELDS);
  c.method("onTouchClose", &S::onTouchClose);
}
