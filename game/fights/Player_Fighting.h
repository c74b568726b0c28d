#pragma once
// Player_Fighting: a fighter card of the fight panel (name, health text, damage text, health bar).
// - updateInfo: the health shortened ("1.2K"), the damage in plain digits, the bar full, and the
//   health kept as totalHP. updateSliderHP: the bar is cur / totalHP held to 0..1, the text
//   max(cur, 0) shortened.
// Binds (below its node): "nickname", "Dame_text", "healthSlider/HP_text" (Text), "healthSlider/fill" (an
//   Image whose horizontal fill is the bar).
#include <string>

#include "engine/scene/behaviour.h"

namespace gr {
class Image;
class Text;
}  // namespace gr

class Player_Fighting : public gr::Behaviour {
 public:
  gr::Text* nickname = nullptr;
  gr::Text* HP_text = nullptr;
  gr::Text* Dame_text = nullptr;
  gr::Image* healthSlider = nullptr;
  int totalHP = 1;

  void updateInfo(const std::string& nick, int HP, int dame);
  void updateSliderHP(int curHP);
  float barSize() const;

  void awake() override;

 private:
  void bindTexts();
};
