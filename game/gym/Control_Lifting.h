#pragma once
// Control_Lifting: the lifting station's panel "TapLifting" (see Control_Station).
// During the tutorial it shows the tutorial's hint text, hides the back button, the equipment
// strip and the upgrade button, ignores taps (the tutorial trains through auto-click) and its
// back button returns at once; the crowd button stays hidden. Binds "txt_stronger" too.
#include <glm/glm.hpp>

#include "game/gym/Control_Station.h"

namespace gr {
class Image;
}

class Control_Lifting : public Control_Station {
 public:
  static inline Control_Lifting* Instant = nullptr;

  Control_Lifting();
  gr::Text* txt_stronger = nullptr;
  gr::Node* sc_item = nullptr;

  void awake() override;
  static void registerAutomation(gr::automation::Registry& registry);

 protected:
  void publish(bool on) override;
  void upgradeRequested() override;
  void tapCharacter() override;
  void shownExtra() override;
  bool tutorialBlocksTap() const override { return true; }
  bool tutorialBack() override;
  bool tutorialHidesCrowd() const override { return true; }

 private:
  gr::Image* upgradeImage_ = nullptr;
  glm::vec4 upgradeColor_{1.0f};
};
