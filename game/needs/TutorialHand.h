#pragma once
// TutorialHand: a pointing hand of the first-meal guide, on its holder node ("nd_hand4" by the
// HUD's shop button, "nd_hand5" over the first food card): "hand" (the picture) and its child
// "touch" (the ring at the fingertip).
// - show(): the holder and the hand show, the ring hides; the hand turns to -10 degrees in
//   0.3 s, to +10 in 0.3 s, back to 0 in 0.15 s while the ring shows, grows from 0.8 to 1 and
//   fades out in 0.5 s; then again, until hide(). Showing it again restarts from rest.
// - hide(): the tweens stop; holder, hand and ring hide.
#include "engine/scene/behaviour.h"

class TutorialHand : public gr::Behaviour {
 public:
  void show();
  void hide();
  bool pointing() const { return pointing_; }

 private:
  void restart();
  void rock();
  gr::Node* hand() const { return node().find("hand"); }
  gr::Node* touch() const { return node().find("hand/touch"); }
  bool pointing_ = false;
};
