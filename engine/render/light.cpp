/*
 * Turns the node's forward axis into a unit light direction and loads the light's fields from
 * JSON, passing each field's current value as the fallback for a missing key.
 */
#include "engine/render/light.h"

#include "engine/render/field_reader.h"
#include "engine/scene/node.h"

namespace gr {

glm::vec3 Light::direction() const { return glm::normalize(node().forward()); }

void Light::deserialize(const nlohmann::json& data) {
  FieldReader r(data);
  color = r.color3("color", color);
  intensity = r.number("intensity", intensity);
  skyColor = r.color3("skyColor", skyColor);
  groundColor = r.color3("groundColor", groundColor);
  ambient = r.number("ambient", ambient);
  shadows = r.flag("shadows", shadows);
  shadowDistance = r.number("shadowDistance", shadowDistance);
  r.finish();
}

}  // namespace gr
