/*
 * Builds view and projection matrices from the node's pose and the lens fields, and uses both to
 * map a world point to a pixel and a pixel back to a ray, so the two mappings agree.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/field_reader.h"
#include "engine/scene/node.h"

namespace gr {

glm::mat4 Camera::view() const {
  const glm::vec3 eye = node().position();
  return glm::lookAt(eye, eye + node().forward(), node().up());
}

glm::mat4 Camera::projection(float aspect) const {
  // Unusable lens values are bent, not rejected: near 5 with far 2 gives far 5.01.
  const float n = std::max(nearPlane, 1e-3f);
  const float f = std::max(farPlane, n + 1e-2f);
  return glm::perspective(glm::radians(std::clamp(fov, 1.0f, 170.0f)), std::max(aspect, 1e-3f), n, f);
}

glm::vec3 Camera::worldToScreen(const glm::vec3& world, const glm::vec2& viewport) const {
  const glm::vec4 v = view() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projection(viewport.x / std::max(viewport.y, 1.0f)) * v;
  // For a perspective matrix clip.w is the view depth; near zero the point is level with the eye
  // and the division would blow up.
  if (std::abs(clip.w) < 1e-6f) return {0, 0, v.z};
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // At 800x600, ndc (0.5, 0.5) gives pixel (600, 150). Behind the camera w is negative and mirrors
  // x and y, so check z first.
  return {(ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y, -v.z};
}

Ray Camera::screenPointToRay(const glm::vec2& pixel, const glm::vec2& viewport) const {
  const glm::vec2 ndc{pixel.x / std::max(viewport.x, 1.0f) * 2.0f - 1.0f,
                      1.0f - pixel.y / std::max(viewport.y, 1.0f) * 2.0f};
  const glm::mat4 inv = glm::inverse(projection(viewport.x / std::max(viewport.y, 1.0f)) * view());
  // Depth -1 is the near plane and 1 the far one, so the ray starts on the near plane, not at the
  // eye.
  glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f), b = inv * glm::vec4(ndc, 1.0f, 1.0f);
  a /= a.w;
  b /= b.w;
  return {glm::vec3(a), glm::normalize(glm::vec3(b - a))};
}

void Camera::deserialize(const nlohmann::json& data) {
  FieldReader r(data);
  fov = r.number("fov", fov);
  nearPlane = r.number("near", nearPlane);
  farPlane = r.number("far", farPlane);
  depth = r.integer("depth", depth);
  clearColor = r.color("clearColor", clearColor);
  sky = r.flag("sky", sky);
  skyTop = r.color3("skyTop", skyTop);
  skyHorizon = r.color3("skyHorizon", skyHorizon);
  fog = r.flag("fog", fog);
  fogStart = r.number("fogStart", fogStart);
  fogEnd = r.number("fogEnd", fogEnd);
  // Must follow the skyHorizon read, whose result it borrows.
  fogColor = r.color3("fogColor", r.has("skyHorizon") ? skyHorizon : fogColor);
  r.finish();
}

}  // namespace gr
