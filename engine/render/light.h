#pragma once
// Light: the scene's one directional light (the sun through the gym's skylights), shining along
// its node's +Z, plus the ambient terms: a hemisphere from skyColor (above) to groundColor
// (below). The renderer takes the first active one; with none it uses these defaults.
// Scene entry: {"type": "Light", "color": [..], "intensity": 1, "skyColor": [..],
//   "groundColor": [..], "ambient": 0.45, "shadows": true, "shadowDistance": 30}.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace gr {

class Light : public Component {
 public:
  glm::vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 1.0f;
  glm::vec3 skyColor{0.78f, 0.87f, 1.0f};
  glm::vec3 groundColor{0.62f, 0.52f, 0.45f};
  float ambient = 0.45f;
  bool shadows = true;
  float shadowDistance = 30.0f;  // metres around the camera's focus that get shadows

  // Unit direction the light travels (the node's forward).
  glm::vec3 direction() const;

  void deserialize(const nlohmann::json& data) override;
};

}  // namespace gr
