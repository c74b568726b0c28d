#pragma once
// text_coin: a HUD label that mirrors one money value of the game state every frame, in the
// compact money format: type_item 0 TotalCoin, 1 save_my_health, 2 save_dame, 3 Unit_InCome.
// Scene-file fields: "type_item" (0); the rest is MirrorLabel's.
#include "game/widgets/MirrorLabel.h"

class text_coin : public MirrorLabel {
 protected:
  std::optional<std::string> textNow() const override;
};
