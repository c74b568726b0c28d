/*
 * Loops a pointing gesture by chaining tweens: show calls restart, which resets the pose and calls
 * rock, and the end of each round calls restart again. The callbacks test pointing_ before going
 * on, so hide ends the loop by clearing it.
 */
#include "game/needs/TutorialHand.h"

#include "engine/tween/tweens.h"
#include "engine/ui/image.h"

void TutorialHand::show() {
  node().setActive(true);
  pointing_ = true;
  restart();
}

void TutorialHand::restart() {
  gr::Node* h = hand();
  if (!h) return;
  gr::tween::kill(*h);
  h->setActive(true);
  h->setLocalEulerAngles({0.0f, 0.0f, 0.0f});
  if (gr::Node* ring = touch()) {
    gr::tween::kill(*ring);
    ring->setActive(false);
    // The last round left the ring at scale 1 and alpha 0, so both are put back before it shows
    // again.
    ring->setLocalScale(glm::vec3(0.8f));
    if (auto* marker = ring->getComponent<gr::Image>()) {
      gr::tween::kill(*marker);
      marker->color.a = 1.0f;
    }
  }
  rock();
}

// The ring's fade ends the round; a hand without a ring rests 0.5 s instead.
void TutorialHand::rock() {
  gr::Node* h = hand();
  gr::tween::rotateLocal(*h, {0.0f, 0.0f, -10.0f}, 0.3f).onComplete([this, h] {
    if (!pointing_) return;
    gr::tween::rotateLocal(*h, {0.0f, 0.0f, 10.0f}, 0.3f).onComplete([this, h] {
      if (!pointing_) return;
      gr::tween::rotateLocal(*h, {0.0f, 0.0f, 0.0f}, 0.15f);
      gr::Node* ring = touch();
      auto* marker = ring ? ring->getComponent<gr::Image>() : nullptr;
      if (!marker) {
        // An empty tween serves as the timer; it sits on the hand, so killing the hand's tweens
        // stops it too.
        gr::tween::value(*h, 0.0f, 1.0f, 0.5f, [](float) {}).onComplete([this] {
          if (pointing_) restart();
        });
        return;
      }
      ring->setActive(true);
      gr::tween::scale(*ring, 1.0f, 0.5f);
      gr::tween::fade(*marker, 0.0f, 0.5f).onComplete([this] {
        if (pointing_) restart();
      });
    });
  });
}

void TutorialHand::hide() {
  // Cleared before the kills, so that no callback can begin another round.
  pointing_ = false;
  if (gr::Node* h = hand()) {
    gr::tween::kill(*h);
    h->setActive(false);
  }
  if (gr::Node* ring = touch()) {
    gr::tween::kill(*ring);
    if (auto* marker = ring->getComponent<gr::Image>()) gr::tween::kill(*marker);
    ring->setActive(false);
  }
  node().setActive(false);
}
