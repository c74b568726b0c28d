#pragma once
// Image: a procedural sprite (no image files): a shape from the UI art vocabulary with a
// colour, optional gradient/outline, and a horizontal, vertical or radial fill.
#include <string>

#include "engine/ui/graphic.h"

namespace gr {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  // Sprite id from the UI art vocabulary: "rect", "rounded", "circle", "panel", or an icon
  // ("icon/coin", "icon/strength", ...). Unknown ids draw as "rect".
  std::string sprite = "rect";
  float cornerRadius = 0.0f;     // reference pixels, for "rounded"/"panel"
  glm::vec4 gradientTo{0.0f};    // alpha 0: no gradient (top colour is `color`)
  glm::vec4 outlineColor{0.0f};  // alpha 0: no outline
  float outlineWidth = 0.0f;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;  // 0..1
  bool fillClockwise = true;
  float fillOrigin = 0.0f;  // radial: start angle in turns from the top

  void deserialize(const nlohmann::json& data) override;
};

}  // namespace gr
