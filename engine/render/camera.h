#pragma once
// Camera: a perspective view from its node, looking along the node's +Z (Node::lookAt aims it).
// The renderer draws through the active camera with the highest `depth`.
// Scene entry: {"type": "Camera", "fov": 50, "near": 0.1, "far": 200, "depth": 0,
//   "clearColor": [..], "sky": true, "skyTop": [..], "skyHorizon": [..], "fog": true,
//   "fogStart": 25, "fogEnd": 80, "fogColor": [..]}; fogColor defaults to skyHorizon.
// The projection helpers are GL-free so game code can map taps to the world headless.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace gr {

struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;  // unit length
};

class Camera : public Component {
 public:
  float fov = 50.0f;  // vertical, degrees
  float nearPlane = 0.1f;
  float farPlane = 200.0f;
  int depth = 0;
  glm::vec4 clearColor{0.55f, 0.78f, 0.98f, 1.0f};
  bool sky = true;  // a gradient instead of the flat clear colour
  glm::vec3 skyTop{0.36f, 0.62f, 0.98f};
  glm::vec3 skyHorizon{0.80f, 0.91f, 1.0f};
  bool fog = true;
  float fogStart = 25.0f;
  float fogEnd = 90.0f;
  glm::vec3 fogColor{0.80f, 0.91f, 1.0f};

  glm::mat4 view() const;
  glm::mat4 projection(float aspect) const;
  // Viewport pixels (origin top-left, y down) of a world point; z is the view depth (< 0: behind).
  glm::vec3 worldToScreen(const glm::vec3& world, const glm::vec2& viewport) const;
  // The ray through a viewport pixel (origin top-left), for taps on the world.
  Ray screenPointToRay(const glm::vec2& pixel, const glm::vec2& viewport) const;

  void deserialize(const nlohmann::json& data) override;
};

}  // namespace gr
