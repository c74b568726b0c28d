#pragma once
// Internal state of GlesRenderer, shared by its .cpp files (setup and frame here, the
// individual passes in gles_renderer_passes.cpp).
#include <GLES3/gl3.h>

#include <memory>
#include <vector>

#include "engine/render/frame_data.h"
#include "engine/render/gles3/gl_program.h"
#include "engine/render/gles3/gles_renderer.h"
#include "engine/render/gles3/gpu_mesh_store.h"
#include "engine/render/gles3/overlay_pass.h"
#include "engine/render/gles3/scene_target.h"
#include "engine/render/gles3/shadow_cache.h"
#include "engine/render/gles3/shadow_map.h"
#include "engine/render/mesh/mesh_library.h"
#include "engine/render/scene_collector.h"

namespace gr {

struct MeshUniforms {
  GLint viewProjection, shadowMatrix, time, lightDir, lightColor, skyColor, groundColor, ambient, eye, fog, fogColor,
      shadowMap, shadow, joints, slots;
  static MeshUniforms of(GlProgram& p);
};

struct GlesRenderer::Impl {
  Window* window = nullptr;
  GlesRendererOptions options;
  MeshLibrary library;
  GpuMeshStore gpu;
  SceneCollector collector;
  FrameData frame;
  ShadowMap shadowMap;

  GlProgram meshProgram, skinnedProgram, shadowProgram, skinnedShadowProgram, skyProgram, particleProgram, colorProgram;
  MeshUniforms mesh{}, skinned{};
  GLuint instanceBuffer = 0, shadowInstanceBuffer = 0;
  GLuint emptyVao = 0;
  GLuint particleVao = 0, particleCorners = 0, particleInstances = 0;
  GLuint lineVao = 0, lineBuffer = 0;

  // Still casters live in staticShadow; moving ones are drawn over a copy in shadowMap.
  ShadowMap staticShadow;
  ShadowCache shadowCache;
  GLuint shadowTexture = 0;  // the map the scene samples this frame

  float renderScale = 1.0f;
  SceneTarget sceneTarget;  // the 3D scene below a render scale of 1

  std::vector<std::unique_ptr<OverlayPass>> overlays;
  glm::ivec2 size{0};
  glm::ivec2 uiSize{0};
  Scene* lastScene = nullptr;
  uint64_t renderedAtPresent = 0;
  bool haveFrame = false;
  RenderStats stats;

  ~Impl();
  bool init(std::string* error);
  void drawFrame(Scene& scene);
  void setRenderScale(float scale);
  // Binds where the 3D scene goes this frame; true when that is the scaled target.
  bool bindSceneTarget();

  // passes (gles_renderer_passes.cpp)
  void shadowPass();
  void opaquePass();
  void skyPass();
  void transparentPass();
  void particlePass();
  void linePass();
  void overlayPass(Scene& scene);
  void setMeshUniforms(GlProgram& program, const MeshUniforms& u);
  void drawBatches(const std::vector<DrawBatch>& batches, GLuint buffer);
  // Skinned bodies: visible ones (shadow = false) or shadow casters, with `u` of the program in use.
  void drawBodies(bool shadow, GLint jointsUniform, GLint slotsUniform);
};

// Uploads `bytes` into `buffer`, orphaning the old storage so the GPU never waits on it.
void streamBuffer(GLuint buffer, const void* data, size_t bytes);

}  // namespace gr
