/*
 * Sets up the GL programs, buffers and vertex arrays, then runs each frame from scene to window.
 * drawFrame() collects the scene into `frame`, syncs the GPU meshes and calls the passes in a
 * fixed order, all of them reading that one `frame` and the GL objects made by init(). It also
 * remembers the scene and the window's present count, from which readPixels() decides whether the
 * picture must be drawn again. The public GlesRenderer methods mostly forward to Impl.
 */
#include "engine/render/gles3/gles_renderer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/gles3/gl_shaders.h"
#include "engine/render/gles3/gles_renderer_impl.h"
#include "engine/scene/scene.h"
#include "engine/sdl/window.h"
#include "engine/ui/event_system.h"

namespace gr {

// Leaves `buffer` bound to GL_ARRAY_BUFFER. With no bytes the storage is only replaced, since an
// empty vector's data() may be null.
void streamBuffer(GLuint buffer, const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Also runs when init() fails halfway. Names not generated yet are still 0, which glDelete calls
// ignore. The overlays are destroyed before the renderer's own GL objects.
GlesRenderer::Impl::~Impl() {
  overlays.clear();
  const GLuint buffers[] = {instanceBuffer, shadowInstanceBuffer, particleCorners, particleInstances, lineBuffer};
  glDeleteBuffers(5, buffers);
  const GLuint arrays[] = {emptyVao, particleVao, lineVao};
  glDeleteVertexArrays(3, arrays);
}

MeshUniforms MeshUniforms::of(GlProgram& p) {
  // The values fill the struct by position, so this order must match the declaration of
  // MeshUniforms. A uniform the program lacks gives -1, which glUniform calls ignore.
  return {p.uniform("uViewProjection"),
          p.uniform("uShadowMatrix"),
          p.uniform("uTime"),
          p.uniform("uLightDir"),
          p.uniform("uLightColor"),
          p.uniform("uSkyColor"),
          p.uniform("uGroundColor"),
          p.uniform("uAmbient"),
          p.uniform("uEye"),
          p.uniform("uFog"),
          p.uniform("uFogColor"),
          p.uniform("uShadowMap"),
          p.uniform("uShadow"),
          p.uniform("uJoints"),
          p.uniform("uSlots")};
}

bool GlesRenderer::Impl::init(std::string* error) {
  // The chain stops at the first program that fails, so `error` describes that one.
  if (!meshProgram.build("mesh", shaders::meshVertex(false).c_str(), shaders::kMeshFragment, error) ||
      !skinnedProgram.build("skinned", shaders::meshVertex(true).c_str(), shaders::kMeshFragment, error) ||
      !shadowProgram.build("shadow", shaders::shadowVertex(false).c_str(), shaders::kShadowFragment, error) ||
      !skinnedShadowProgram.build("skinned shadow", shaders::shadowVertex(true).c_str(), shaders::kShadowFragment,
                                  error) ||
      !skyProgram.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error) ||
      !particleProgram.build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error) ||
      !colorProgram.build("color", shaders::kColorVertex, shaders::kColorFragment, error))
    return false;
  if (!sceneTarget.init(error)) return false;
  mesh = MeshUniforms::of(meshProgram);
  skinned = MeshUniforms::of(skinnedProgram);
  // Both maps get the same size, at least 256 (a request of 100 gives 256), so a rectangle in
  // texels means the same in each. Without shadows neither is created.
  if (options.shadows && (!shadowMap.create(std::max(options.shadowMapSize, 256), error) ||
                          !staticShadow.create(std::max(options.shadowMapSize, 256), error)))
    return false;

  GLuint buffers[5];
  glGenBuffers(5, buffers);
  instanceBuffer = buffers[0];
  shadowInstanceBuffer = buffers[1];
  particleCorners = buffers[2];
  particleInstances = buffers[3];
  lineBuffer = buffers[4];
  GLuint arrays[3];
  glGenVertexArrays(3, arrays);
  emptyVao = arrays[0];
  particleVao = arrays[1];
  lineVao = arrays[2];

  const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  // A vertex array remembers which buffer each attribute reads from, so the right buffer must be
  // bound at each glVertexAttribPointer. streamBuffer() later replaces the storage under the same
  // name, and this setup stays good.
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleCorners);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
  const auto ps = static_cast<GLsizei>(sizeof(ParticleInstance));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, ps, nullptr);
  // Divisor 1 advances the attribute once per particle, while the corner in attribute 0 advances
  // per vertex.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(sizeof(glm::vec4)));
  glVertexAttribDivisor(2, 1);

  glBindVertexArray(lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
  const auto ls = static_cast<GLsizei>(sizeof(LineVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ls, nullptr);
  glEnableVertexAttribArray(1);
  // The colour follows the three position floats, 12 bytes into each vertex.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, ls, reinterpret_cast<void*>(sizeof(glm::vec3)));
  glBindVertexArray(0);
  return true;
}

void GlesRenderer::Impl::drawFrame(Scene& scene) {
  size = window->drawableSize();
  // uiSize starts at 0 x 0, so the first frame with a real size also tells the UI.
  if (size != uiSize) {
    scene.engine().ui().setScreenSize(size.x, size.y);
    uiSize = size;
  }
  CollectOptions collect;
  // A drawable with a zero side is collected as at least 1 x 1, so the viewport never has a zero
  // side.
  collect.viewport = glm::vec2(std::max(size.x, 1), std::max(size.y, 1));
  collect.shadowMapSize = shadowMap.size();
  collect.shadows = shadowMap.valid();
  collector.collect(scene, library, collect, frame);
  // The passes draw meshes by handle through `gpu`, so it is synced after collecting and before
  // the first pass.
  gpu.sync(library);
  stats = frame.stats;
  // The collector's other counts are kept; draw calls are counted by the passes.
  stats.drawCalls = 0;

  // Runs before the scene's framebuffer and viewport are bound, and picks the shadow texture that
  // the mesh passes sample.
  shadowPass();
  const bool scaled = bindSceneTarget();
  // glClear obeys the write masks, and skyPass() turns depth writes off, so without this a later
  // frame could keep old depths.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const glm::vec4 clear = frame.hasCamera
                              ? (frame.view.sky ? glm::vec4(frame.view.skyHorizon, 1.0f) : frame.view.clearColor)
                              : glm::vec4(0.13f, 0.15f, 0.22f, 1.0f);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  // The sky covers every pixel the scene leaves, so its colour needs no clear.
  const bool skyCovers = frame.hasCamera && frame.view.sky;
  glClear((skyCovers ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (frame.hasCamera) {
    opaquePass();
    skyPass();
    transparentPass();
    particlePass();
    linePass();
  }
  // The scene is stretched over the window before the overlays, which therefore draw at full
  // resolution on top of it.
  if (scaled) sceneTarget.present(size);
  overlayPass(scene);
  lastScene = &scene;
  // readPixels() compares this with the window's present count to learn whether the frame has been
  // swapped away.
  renderedAtPresent = window->presentCount();
  haveFrame = true;
}

bool GlesRenderer::Impl::bindSceneTarget() {
  // A frame without a camera is only a clear: it is cheapest at full size.
  if (frame.hasCamera && renderScale < 1.0f && sceneTarget.bind(SceneTarget::scaledSize(size, renderScale)))
    return true;
  // Also reached when the scaled target cannot be bound: the frame then goes to the window at full
  // size and needs no present().
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  return false;
}

void GlesRenderer::Impl::setRenderScale(float scale) {
  // For example 0 on llvmpipe gives 0.7 and on a GPU 1; the clamp then raises 0.1 to 0.25 and
  // lowers 3 to 1.
  if (scale <= 0.0f) scale = isSoftwareRasterizer(window->glRenderer()) ? kSoftwareRenderScale : 1.0f;
  renderScale = std::clamp(scale, 0.25f, 1.0f);
}

bool isSoftwareRasterizer(const std::string& glRenderer) {
  // Matches part of the string, case included, so extra text around the name does no harm.
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (glRenderer.find(name) != std::string::npos) return true;
  return false;
}

GlesRenderer::GlesRenderer() : impl_(std::make_unique<Impl>()) {}
GlesRenderer::~GlesRenderer() = default;

std::unique_ptr<GlesRenderer> createGlesRenderer(Window& window, std::string* error,
                                                 const GlesRendererOptions& options) {
  // The constructor is private and this function is a friend, so std::make_unique cannot be used
  // here.
  std::unique_ptr<GlesRenderer> r(new GlesRenderer());
  r->impl_->window = &window;
  r->impl_->options = options;
  r->impl_->size = window.drawableSize();
  if (!r->impl_->init(error)) return nullptr;
  r->impl_->setRenderScale(options.renderScale);
  if (r->impl_->renderScale < 1.0f)
    log::info("render", "Drawing the 3D scene at " +
                            std::to_string(static_cast<int>(r->impl_->renderScale * 100.0f + 0.5f)) +
                            "% of the window on '" + window.glRenderer() + "'");
  return r;
}

void GlesRenderer::render(Scene& scene) { impl_->drawFrame(scene); }
glm::ivec2 GlesRenderer::size() const { return impl_->window->drawableSize(); }
void GlesRenderer::resize(glm::ivec2) {}  // the drawable size is read from the window each frame
RenderStats GlesRenderer::stats() const { return impl_->stats; }
MeshLibrary& GlesRenderer::meshes() { return impl_->library; }
void GlesRenderer::addOverlay(std::unique_ptr<OverlayPass> pass) { impl_->overlays.push_back(std::move(pass)); }
const GlesRendererOptions& GlesRenderer::options() const { return impl_->options; }
float GlesRenderer::renderScale() const { return impl_->renderScale; }
void GlesRenderer::setRenderScale(float scale) { impl_->setRenderScale(scale); }

bool GlesRenderer::readPixels(RgbaImage& out) {
  Impl& d = *impl_;
  out = {};
  // `out` was emptied above, so a failed read leaves no old picture in it.
  if (!d.haveFrame || !d.lastScene) return false;
  // A swap leaves a window's back buffer undefined: draw the same frame again.
  if (!d.window->offscreen() && d.window->presentCount() != d.renderedAtPresent) d.drawFrame(*d.lastScene);
  // Read after the possible redraw, because drawFrame() may have picked up a new window size.
  const int w = d.size.x, h = d.size.y;
  if (w <= 0 || h <= 0) return false;
  out.resize(w, h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Rows are packed without padding, as the row length used for the flip expects.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
  // GL reads bottom row first: flip in place (a second frame-sized copy is 4 MB at 720p).
  const size_t row = static_cast<size_t>(w) * 4;
  // Swaps rows from both ends inwards: with h = 5, row 0 trades with 4 and 1 with 3, and the
  // middle row stays.
  for (int y = 0; y < h / 2; ++y)
    std::swap_ranges(out.pixels.begin() + static_cast<long>(static_cast<size_t>(y) * row),
                     out.pixels.begin() + static_cast<long>(static_cast<size_t>(y + 1) * row),
                     out.pixels.begin() + static_cast<long>(static_cast<size_t>(h - 1 - y) * row));
  // Sets every alpha byte to opaque, whatever blending left in the framebuffer.
  for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
  return true;
}

}  // namespace gr
