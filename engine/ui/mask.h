#pragma once
// Mask: children are drawn and hit only inside this node's rect. The painter may clip to the
// mask's graphic shape (a rounded panel); hit-testing uses the rect.
// Scene-file fields: "showMaskGraphic" (false: the node's own graphic only clips, never draws).
#include "engine/scene/component.h"

namespace gr {

class Mask : public Component {
 public:
  bool showMaskGraphic = true;
  void deserialize(const nlohmann::json& data) override;
};

}  // namespace gr
