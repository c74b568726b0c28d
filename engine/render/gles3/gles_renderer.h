#pragma once
// GlesRenderer: the OpenGL ES 3.0 forward renderer behind the Renderer interface.
// - One directional light + hemisphere ambient, one shadow map, fog, a gradient sky;
//   meshes drawn instanced per mesh (sorted, frustum-culled), see-through ones last.
// - Particles, lines and floating labels after the scene, overlay passes (the UI) on top.
// - Draws straight into the window's back buffer; readPixels() reads it before the frame is
//   presented, and renders the last scene again when it was (a window's back buffer is
//   undefined after a swap), so a screenshot can be taken at any time.
// - Also sets the EventSystem's screen size to the drawable size each frame it changes.
// Usage (the app): auto window = Window::create(options, &error);
//                  engine.setRenderer(createGlesRenderer(*window, &error));
//                  loop { window->pumpEvents(engine.input()); engine.frame(dt); window->swap(); }
#include <memory>
#include <string>

#include "engine/render/renderer.h"

namespace gr {

class Window;
class MeshLibrary;
class OverlayPass;

struct GlesRendererOptions {
  bool shadows = true;
  int shadowMapSize = 1024;
};

class GlesRenderer final : public Renderer {
 public:
  ~GlesRenderer() override;

  void render(Scene& scene) override;
  bool drawsPixels() const override { return true; }
  glm::ivec2 size() const override;
  void resize(glm::ivec2 pixels) override;
  bool readPixels(RgbaImage& out) override;
  RenderStats stats() const override;

  MeshLibrary& meshes();
  // Overlays draw after the 3D scene, in the order added (the UI painter adds itself here).
  void addOverlay(std::unique_ptr<OverlayPass> pass);
  const GlesRendererOptions& options() const;

 private:
  friend std::unique_ptr<GlesRenderer> createGlesRenderer(Window&, std::string*, const GlesRendererOptions&);
  GlesRenderer();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Builds the renderer on the window's (current) GL context; nullptr with the reason in
// `error` when a shader or the shadow map cannot be made (shadows then are the likely
// culprit: retry with options.shadows = false).
std::unique_ptr<GlesRenderer> createGlesRenderer(Window& window, std::string* error = nullptr,
                                                 const GlesRendererOptions& options = {});

}  // namespace gr
