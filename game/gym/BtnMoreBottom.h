#pragma once
// BtnMoreBottom: a station's extra-rewards bar: "watch a video for +coins" and "+strength".
// - Children: "onTouchMoreCoin" and "onTouchMoreMuscle" (Buttons, each with a "Value" Text);
//   they call the character's onTouchMoreCoin / onTouchMoreMuscle. Optional
//   "onTouchAutoClick" (Button) calls onTouchAutoClick (auto-training, always offered).
// - CheckShowBtnMoreBottom() runs each time the bar shows (onEnable): at a station's resting
//   status each button shows exactly while that station's counter of this launch is above 0;
//   in any other status the buttons keep their visibility.
// - Every bar in the scene is listed (all()), so the character refreshes their labels at once.
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "game/gym/STATUS.h"

namespace gr {
class Text;
}

class BtnMoreBottom : public gr::Behaviour {
 public:
  gr::Node* btnMoreCoin = nullptr;
  gr::Node* btnMoreMuscle = nullptr;
  gr::Node* btnAutoClick = nullptr;
  gr::Text* txtMoreCoin = nullptr;
  gr::Text* txtMoreMuscle = nullptr;

  static const std::vector<BtnMoreBottom*>& all();
  // The counters of the station a status trains at (crowd and sped-up statuses included);
  // null when the status is at no station.
  static int* coinCounter(STATUS s);
  static int* muscleCounter(STATUS s);

  void CheckShowBtnMoreBottom();
  void setLabels(const std::string& coin, const std::string& muscle);

  void awake() override;
  void onEnable() override;
  void onDestroy() override;
};
