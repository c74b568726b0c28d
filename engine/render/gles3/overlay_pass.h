#pragma once
// OverlayPass: drawing that goes on top of the 3D scene in the same frame (the UI painter,
// debug overlays). GlesRenderer calls each pass in the order they were added, with depth
// testing off and straight-alpha blending on; a pass may change GL state freely but must
// leave the default framebuffer bound.
#include <glm/glm.hpp>

namespace gr {

class Scene;
struct FrameData;

struct OverlayContext {
  glm::ivec2 drawable{0};  // pixels
  // What the 3D pass drew: the camera, and frame->labels, the floating labels already placed
  // on screen (bottom-left origin, text height in pixels, far ones first) for the text painter.
  const FrameData* frame = nullptr;
};

class OverlayPass {
 public:
  virtual ~OverlayPass() = default;
  virtual void draw(Scene& scene, const OverlayContext& context) = 0;
};

}  // namespace gr
