#pragma once
// MirrorLabel: what the state-mirroring HUD labels share (text_coin, text_level_train): the
// label is found on the node or below it and rewritten from the game state every frame.
// - Written in lateUpdate, so a change made anywhere in a frame shows in that same frame.
// - An unknown type_item leaves the label alone (a label someone else writes).
// Scene-file fields: "type_item" (0).
#include <optional>
#include <string>

#include "engine/scene/behaviour.h"

namespace gr {
class Text;
}

class MirrorLabel : public gr::Behaviour {
 public:
  int type_item = 0;

  void awake() override;
  void onEnable() override { refresh(); }
  void lateUpdate() override { refresh(); }
  void deserialize(const nlohmann::json& data) override;

  void refresh();

 protected:
  // The text for the current type_item; nothing for a type this label does not know.
  virtual std::optional<std::string> textNow() const = 0;

 private:
  gr::Text* label_ = nullptr;
};
