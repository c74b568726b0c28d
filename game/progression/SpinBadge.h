#pragma once
// SpinBadge: the count of lucky-spin turns on the HUD's spin button, so a new day's turn is seen.
// - Its child "Badge" shows while turns are left, with the count on the Text below it ("9+"
//   past 9); it follows num_turn_daily every frame and writes only changes.
// Scene-file fields: none. Binds (below its node, optional): "Badge".
#include "engine/scene/behaviour.h"

namespace gr {
class Text;
}

class SpinBadge : public gr::Behaviour {
 public:
  void awake() override;
  void lateUpdate() override;

 private:
  gr::Node* badge_ = nullptr;
  gr::Text* label_ = nullptr;
  int shown_ = -1;
};
