#pragma once
// text_level_train: a HUD label that mirrors one station level every frame, as a whole number:
// type_item 0 squats, 1 lifting, 2 running, 3 boxing.
// Scene-file fields: "type_item" (0); the rest is MirrorLabel's.
#include "game/widgets/MirrorLabel.h"

class text_level_train : public MirrorLabel {
 protected:
  std::optional<std::string> textNow() const override;
};
