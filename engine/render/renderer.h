#pragma once
// The presentation interface the engine draws through. The GL ES 3 backend lives in
// render/gles3 (linked by the app only); render/null mirrors it for headless runs and tests.
// - render() is step 9 of the frame; the app presents (swaps) afterwards.
// - readPixels() returns the last rendered frame, top row first, whenever asked (the backend
//   keeps the frame in its own target), so automation can screenshot between frames.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/render/rgba_image.h"

namespace gr {
class Scene;

// What the last frame cost, for the F3 overlay, benchmarks and tests of culling and batching.
struct RenderStats {
  int drawCalls = 0;
  int instances = 0;  // meshes drawn, counting every instance
  int culled = 0;     // meshes skipped by the view frustum
  int triangles = 0;
  int shadowCasters = 0;
  int particles = 0;
  int labels = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Step 9 of the frame: draws the scene (3D and UI). The null renderer does nothing.
  virtual void render(Scene& scene) = 0;
  virtual bool drawsPixels() const = 0;
  // Drawable size in pixels (0 x 0 when nothing is drawn).
  virtual glm::ivec2 size() const = 0;
  // The window changed size (or the drawable did, on a DPI change).
  virtual void resize(glm::ivec2 pixels) = 0;
  // The last rendered frame; false (and `out` emptied) when there is none.
  virtual bool readPixels(RgbaImage& out) = 0;
  virtual RenderStats stats() const = 0;
  // Writes the last frame as a PNG; false with `error` set when nothing was drawn or the file
  // cannot be written.
  bool screenshot(const std::string& path, std::string* error = nullptr);
};
}  // namespace gr
