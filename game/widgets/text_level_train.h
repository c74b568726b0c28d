#pragma once
// text_level_train: a HUD label that mirrors one station level every frame, as a whole number:
// type_item 0 squats, 1 lifting, 2 running, 3 boxing; another type leaves the label alone.
// Scene-file fields: "type_item" (0).
#include "engine/scene/behaviour.h"

namespace gr {
class Text;
}

class text_level_train : public gr::Behaviour {
 public:
  int type_item = 0;

  void awake() override;
  void onEnable() override { refresh(); }
  void lateUpdate() override { refresh(); }
  void deserialize(const nlohmann::json& data) override;

  void refresh();

 private:
  gr::Text* label_ = nullptr;
};
