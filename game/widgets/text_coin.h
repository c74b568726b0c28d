#pragma once
// text_coin: a HUD label that mirrors one money value of the game state every frame, in the
// compact money format: type_item 0 TotalCoin, 1 save_my_health, 2 save_dame, 3 Unit_InCome.
// - Another type leaves the label alone (a label someone else writes).
// - Written in lateUpdate, so a change made anywhere in a frame shows in that same frame.
// Scene-file fields: "type_item" (0).
#include "engine/scene/behaviour.h"

namespace gr {
class Text;
}

class text_coin : public gr::Behaviour {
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
