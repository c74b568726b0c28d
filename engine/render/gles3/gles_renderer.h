#pragma once
// GlesRenderer: the OpenGL ES 3.0 forward renderer behind the Renderer interface.
// - One directional light + hemisphere ambient (lit per vertex), one soft shadow map, fog and
//   a gradient sky. Meshes are frustum-culled, drawn instanced per mesh in mesh order with
//   levels of detail by screen size; characters are one skinned draw each; see-through
//   meshes go last, far to near. Still shadow casters are cached between frames.
// - Particles and lines after the scene, then the overlay passes (labels, UI, F3 stats).
// - Below a render scale of 1 the 3D scene is drawn into a smaller target and stretched over
//   the window (SceneTarget); the overlays always draw at the window's resolution.
// - Draws straight into the window's back buffer; readPixels() reads it before the frame is
//   presented, and renders the last scene again when it was (a window's back buffer is
//   undefined after a swap), so a screenshot can be taken at any time. That scene must still
//   be alive then (the engine owns both).
// - Sets the EventSystem's screen size to the drawable size whenever that changes.
// Usage (the app):
//   auto window = Window::create(options, &error);
//   auto renderer = createGlesRenderer(*window, &error);
//   auto ui = UiOverlayPass::create(&error);                       // text, labels, canvases
//   renderer->addOverlay(std::make_unique<LabelPass>(ui->painter()));
//   auto stats = std::make_unique<StatsOverlay>(*renderer);         // F3
//   window->onToggleStats = [s = stats.get()] { s->toggle(); };
//   renderer->addOverlay(std::move(stats));
//   renderer->addOverlay(std::move(ui));
//   engine.setRenderer(std::move(renderer));
//   loop { if (window->pumpEvents(engine.input())) break; engine.frame(dt); window->swap(); }
#include <memory>
#include <string>

#include "engine/render/renderer.h"

namespace gr {

class Window;
class MeshLibrary;
class OverlayPass;

// The render scale a software rasterizer gets when none is asked for: half the pixels.
inline constexpr float kSoftwareRenderScale = 0.7f;

struct GlesRendererOptions {
  bool shadows = true;
  int shadowMapSize = 1024;
  // The 3D scene's share of each side of the window, 0.25 to 1 (the UI is always drawn at full
  // size). 0 picks kSoftwareRenderScale on a software rasterizer and 1 on a GPU.
  float renderScale = 0.0f;
};

// True for the GL_RENDERER of a rasterizer that runs on the CPU (llvmpipe, softpipe, ...).
bool isSoftwareRasterizer(const std::string& glRenderer);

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
  // The render scale in use; setting one of 0 or less picks the default again, as the options do.
  float renderScale() const;
  void setRenderScale(float scale);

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
