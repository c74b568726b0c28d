#pragma once
// radialImage: the stamina ring on the boxing attack button (bt_hit).
// - Each attack adds 0.2; an attack that fills the ring exhausts the player (tired pose, no
//   attacks) until it drains to 0.1 or less. It drains 0.05 a second (18 s from full).
// - onTouchHit(): an attack, when the ring allows it, the battle runs and the character is idle:
//   a super kick on a tired opponent, else a jab, body jab or kick drawn evenly.
// Binds (below its node): "img" (Image, radial fill).
#include "engine/scene/behaviour.h"

namespace gr {
class Image;
}

class radialImage : public gr::Behaviour {
 public:
  static inline radialImage* Instance = nullptr;
  static constexpr float kPerAttack = 0.2f;
  static constexpr float kDrainPerSecond = 1.0f / 20.0f;
  static constexpr float kReady = 0.1f;
  gr::Image* img = nullptr;
  float fillAmount = 0.0f;
  bool isCanTouch = true;

  bool onTouchHit();  // true when an attack started
  void CheckCharacterTired();

  void awake() override;
  void onEnable() override;
  void update() override;
  void onDestroy() override;
};
