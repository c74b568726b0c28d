#pragma once
// FloatingLabel: a short text hovering in the world (a "+5" over a station, a name over an
// NPC), always facing the camera, drawn after the scene and before the UI.
// Scene entry: {"type": "FloatingLabel", "text": "+5", "color": [..], "outlineColor": [..],
//   "size": 0.4, "offset": [0, 2.2, 0], "background": [0, 0, 0, 0]}.
// `size` is the text height in metres; offset is added to the node's world position.
#include <glm/glm.hpp>
#include <string>

#include "engine/scene/component.h"

namespace gr {

class FloatingLabel : public Component {
 public:
  std::string text;  // UTF-8, the Text colour tags are honoured
  glm::vec4 color{1.0f};
  glm::vec4 outlineColor{0.1f, 0.1f, 0.18f, 1.0f};
  glm::vec4 background{0.0f};  // alpha 0: no backing pill
  float size = 0.35f;
  glm::vec3 offset{0.0f};

  void setText(std::string t) { text = std::move(t); }
  glm::vec3 anchor() const;  // world position of the label's centre
  void deserialize(const nlohmann::json& data) override;
};

}  // namespace gr
