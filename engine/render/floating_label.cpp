/*
 * Places a label at its node's position plus an unrotated offset, and reads its fields from scene
 * JSON, passing each current value along with its key.
 */
#include "engine/render/floating_label.h"

#include "engine/render/field_reader.h"
#include "engine/scene/node.h"

namespace gr {

glm::vec3 FloatingLabel::anchor() const { return node().position() + offset; }

void FloatingLabel::deserialize(const nlohmann::json& data) {
  FieldReader r(data);
  text = r.text("text", text);
  color = r.color("color", color);
  outlineColor = r.color("outlineColor", outlineColor);
  background = r.color("background", background);
  size = r.number("size", size);
  offset = r.vec3("offset", offset);
  r.finish();
}

}  // namespace gr
