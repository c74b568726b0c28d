#pragma once
// Graphic: a drawable UI component with a colour (Image, Text). Fades and colour tweens target it.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace gr {

class UiJson;

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};      // rgba 0..1; alpha multiplies the whole graphic
  bool raycastTarget = true;  // takes pointer hits (UI hit-testing)
  bool enabled = true;        // off: neither drawn nor hit, the node stays active

 protected:
  // The shared fields of the scene-file entry: "color", "raycastTarget", "enabled".
  void readGraphic(UiJson& in);
};

}  // namespace gr
