#pragma once
// The presentation interface the engine draws through. The GL ES 3 backend lives in
// render/gles3 (linked by the app only); render/null serves headless runs and tests.
namespace gr {
class Scene;

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Step 9 of the frame: draws the scene (3D and UI). The null renderer does nothing.
  virtual void render(Scene& scene) = 0;
  virtual bool drawsPixels() const = 0;
};
}  // namespace gr
