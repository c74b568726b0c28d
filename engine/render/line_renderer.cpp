/*
 * Loads a ribbon's points, width, colours and flags from JSON, passing current values as defaults.
 */
#include "engine/render/line_renderer.h"

#include "engine/render/field_reader.h"

namespace gr {

void LineRenderer::deserialize(const nlohmann::json& data) {
  FieldReader r(data);
  if (r.has("points")) points = r.points("points");
  width = r.number("width", width);
  color = r.color("color", color);
  // With only color given, endColor follows it, so the line stays one colour.
  endColor = r.color("endColor", r.has("color") ? color : endColor);
  loop = r.flag("loop", loop);
  worldSpace = r.flag("worldSpace", worldSpace);
  r.finish();
}

}  // namespace gr
