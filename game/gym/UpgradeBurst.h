#pragma once
// UpgradeBurst: the station's upgrade effect, drawn from shapes: a golden ring that widens
// and fades, a burst of stars flying out and turning, and a rising "升级!" label.
// - Sits on the panel's "EffectUpdate" node; builds its parts when it wakes.
// - play(seconds) restarts it; the parts are driven by the frame clock, so a restart in the
//   middle simply begins again. The station hides the node when its scale tween ends.
#include <vector>

#include "engine/scene/behaviour.h"

namespace gr {
class Image;
class Text;
}  // namespace gr

class UpgradeBurst : public gr::Behaviour {
 public:
  static constexpr int kStars = 10;

  void play(float seconds);
  bool playing() const { return playing_; }
  float progress() const;  // 0..1 through the current play

  void awake() override;
  void update() override;

 private:
  void pose(float t);

  gr::Image* ring_ = nullptr;
  gr::Image* glow_ = nullptr;
  gr::Text* label_ = nullptr;
  std::vector<gr::Node*> stars_;
  float duration_ = 1.0f;
  float elapsed_ = 0.0f;
  bool playing_ = false;
};
