#pragma once
// LineRenderer: a flat ribbon through `points`, turned to face the camera (aim lines, the
// baseball's trajectory, rope). Points are in the node's space unless worldSpace is set.
// Scene entry: {"type": "LineRenderer", "points": [[0,0,0], [1,0,0]], "width": 0.05,
//   "color": [..], "endColor": [..], "loop": false, "worldSpace": false}.
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/component.h"

namespace gr {

class LineRenderer : public Component {
 public:
  std::vector<glm::vec3> points;
  float width = 0.05f;
  glm::vec4 color{1.0f};
  glm::vec4 endColor{1.0f};  // colour at the last point, blended along the line
  bool loop = false;
  bool worldSpace = false;

  void setPoints(std::vector<glm::vec3> p) { points = std::move(p); }
  void deserialize(const nlohmann::json& data) override;
};

}  // namespace gr
