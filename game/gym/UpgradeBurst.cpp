/*
 * Builds a one-shot burst of UI shapes and animates it as a function of normalised time. awake()
 * creates the parts once; play() rewinds the clock, and update() advances it and hands progress()
 * to pose(). pose() derives each animated scale, position, turn and alpha from t alone, so nothing
 * accumulates between frames and a restart needs no cleanup.
 */
#include "game/gym/UpgradeBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/localization/LanguageManager.h"

namespace {

gr::Node& part(gr::Node& parent, const char* name, glm::vec2 size) {
  gr::Node& n = parent.createChild(name);
  n.rectTransform().sizeDelta = size;
  return n;
}

// Fast start, slow finish: t = 0.5 already gives 0.75.
float easeOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

}  // namespace

void UpgradeBurst::awake() {
  gr::Node& glow = part(node(), "Glow", {260, 260});
  glow_ = &glow.addComponent<gr::Image>();
  glow_->sprite = "circle";
  glow_->color = {1.0f, 0.93f, 0.55f, 0.5f};
  glow_->raycastTarget = false;
  gr::Node& ring = part(node(), "Ring", {300, 300});
  ring_ = &ring.addComponent<gr::Image>();
  ring_->sprite = "ring";
  ring_->outlineWidth = 18.0f;
  ring_->color = {1.0f, 0.80f, 0.20f, 1.0f};
  ring_->raycastTarget = false;
  // The parity that picks the star's size here also picks its radius in pose(), so large and small
  // stars form two rings. Stars 0, 3, 6 and 9 are white, the others gold.
  for (int i = 0; i < kStars; ++i) {
    gr::Node& star = part(node(), "Star", {i % 2 ? 44.0f : 60.0f, i % 2 ? 44.0f : 60.0f});
    auto& image = star.addComponent<gr::Image>();
    image.sprite = "star";
    image.color = i % 3 ? glm::vec4{1.0f, 0.86f, 0.25f, 1.0f} : glm::vec4{1.0f, 1.0f, 1.0f, 1.0f};
    image.outlineColor = {0.75f, 0.45f, 0.05f, 1.0f};
    image.outlineWidth = 2.0f;
    image.raycastTarget = false;
    stars_.push_back(&star);
  }
  gr::Node& label = part(node(), "Label", {400, 90});
  label_ = &label.addComponent<gr::Text>();
  label_->fontSize = 64.0f;
  label_->bold = true;
  label_->color = {1.0f, 0.92f, 0.35f, 1.0f};
  label_->outlineColor = {0.45f, 0.20f, 0.02f, 1.0f};
  label_->outlineWidth = 4.0f;
  // At t = 1 every part has alpha 0, so the burst stays invisible until play().
  pose(1.0f);
}

void UpgradeBurst::play(float seconds) {
  // The floor keeps the division in progress() away from zero.
  duration_ = std::max(seconds, 0.05f);
  elapsed_ = 0.0f;
  if (label_) label_->text = Vondra::LanguageManager::TextFor("upgrade_burst", "升级!");  // the language now
  playing_ = true;
  pose(0.0f);
}

float UpgradeBurst::progress() const { return playing_ ? std::min(elapsed_ / duration_, 1.0f) : 1.0f; }

void UpgradeBurst::update() {
  if (!playing_) return;
  elapsed_ += time().deltaTime;
  pose(progress());
  // A frame that overshoots is clamped by progress(), so the last pose is exactly t = 1, fully
  // faded.
  if (elapsed_ >= duration_) playing_ = false;
}

void UpgradeBurst::pose(float t) {
  const float e = easeOut(t);
  const float fade = 1.0f - t;
  if (ring_) {
    ring_->node().setLocalScale(glm::vec3(0.3f + 1.3f * e));
    ring_->color.a = fade;
  }
  if (glow_) {
    glow_->node().setLocalScale(glm::vec3(0.6f + 0.6f * e));
    glow_->color.a = 0.55f * fade * fade;
  }
  for (size_t i = 0; i < stars_.size(); ++i) {
    gr::Node& star = *stars_[i];
    // Ten stars sit 36 degrees apart, and the whole circle turns by 0.6 radians over the play.
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(stars_.size()) + 0.6f * t;
    // Even stars travel from 50 to 310, odd ones from 70 to 270.
    const float radius = (i % 2 ? 70.0f : 50.0f) + (i % 2 ? 200.0f : 260.0f) * e;
    star.rectTransform().anchoredPosition = {std::cos(angle) * radius, std::sin(angle) * radius};
    star.setLocalScale(glm::vec3(1.0f - 0.5f * t));
    star.setLocalEulerAngles({0.0f, 0.0f, 220.0f * t});
    if (auto* image = star.getComponent<gr::Image>()) image->color.a = 1.0f - t * t;
  }
  if (label_) {
    label_->node().rectTransform().anchoredPosition = {0.0f, 20.0f + 110.0f * e};
    // The label grows from 0.6 and reaches 1.0 at t = 0.2, where both branches meet without a
    // jump.
    label_->node().setLocalScale(glm::vec3(t < 0.2f ? 0.6f + 2.0f * t : 1.0f));
    // Opaque until t = 0.7, then a linear fade: t = 0.85 gives 0.5.
    label_->color.a = t < 0.7f ? 1.0f : (1.0f - t) / 0.3f;
  }
}
