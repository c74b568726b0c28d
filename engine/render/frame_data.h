#pragma once
// FrameData: what one frame draws, gathered from the scene by SceneCollector without GL.
// The GL backend turns it into draw calls; tests and benchmarks read it headless.
// - Instances of one mesh are contiguous (a DrawBatch), so each batch is one instanced draw.
// - Opaque batches are ordered by mesh handle (few state changes, same order every run);
//   transparent ones back to front, one instance per batch; each character is a SkinnedDraw.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/mesh/mesh_library.h"
#include "engine/render/renderer.h"

namespace gr {

class FloatingLabel;

// Matches the instanced vertex attributes of the mesh shaders (7 x vec4 = 112 bytes).
struct InstanceData {
  glm::vec4 model[4];  // columns of the model matrix
  glm::vec4 color;     // material colour (alpha: see-through)
  glm::vec4 emissive;  // rgb glow, a = shininess
  glm::vec4 params;    // x: use vertex colours, y: unlit, z: wave height, w: 0
};

struct DrawBatch {
  MeshHandle mesh = kNoMesh;
  uint32_t first = 0;  // into FrameData::instances (or shadowInstances)
  uint32_t count = 0;
};

// One character: a skinned body drawn through its joints, coloured per slot.
inline constexpr int kBodySlotCount = 8;
struct SkinnedDraw {
  MeshHandle mesh = kNoMesh;        // the body at the level of detail for the view
  MeshHandle shadowMesh = kNoMesh;  // coarser, for the shadow pass
  bool visible = false;
  bool castsShadow = false;
  uint32_t firstJoint = 0;          // into FrameData::joints, kJointCount of them (model * joint)
  glm::vec4 slots[kBodySlotCount];  // rgb colour, a = shininess, by BodySlot
};

struct ViewSetup {
  glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
  glm::vec3 eye{0.0f}, forward{0.0f, 0.0f, 1.0f};
  float fov = 50.0f;
  glm::vec2 viewport{1.0f};
  glm::vec4 clearColor{0.55f, 0.78f, 0.98f, 1.0f};
  bool sky = true;
  glm::vec3 skyTop{0.36f, 0.62f, 0.98f}, skyHorizon{0.80f, 0.91f, 1.0f};
  bool fog = false;
  float fogStart = 25.0f, fogEnd = 90.0f;
  glm::vec3 fogColor{0.80f, 0.91f, 1.0f};
};

struct LightSetup {
  glm::vec3 direction = glm::normalize(glm::vec3(-0.4f, -1.0f, -0.55f));  // travel direction
  glm::vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 1.0f;
  glm::vec3 sky{0.78f, 0.87f, 1.0f}, ground{0.62f, 0.52f, 0.45f};
  float ambient = 0.45f;
  bool shadows = false;
  glm::mat4 shadowViewProjection{1.0f};
};

struct ParticleInstance {
  glm::vec4 positionSize;  // world xyz, w = size in metres
  glm::vec4 color;
};

struct LineVertex {
  glm::vec3 position;
  glm::vec4 color;
};

// A floating label placed on the screen; the UI painter draws its text (OverlayContext).
struct LabelItem {
  const FloatingLabel* label = nullptr;
  glm::vec2 screen{0.0f};  // pixels, origin bottom-left (GL window coordinates, as the UI)
  float pixelHeight = 0.0f;
  float depth = 0.0f;  // metres from the camera (far labels first when drawing)
};

struct FrameData {
  bool hasCamera = false;
  float time = 0.0f;  // game time, drives the water
  ViewSetup view;
  LightSetup light;
  std::vector<InstanceData> instances;
  std::vector<DrawBatch> opaque;
  std::vector<DrawBatch> transparent;
  std::vector<InstanceData> shadowInstances;
  std::vector<DrawBatch> shadow;
  std::vector<SkinnedDraw> skinned;
  std::vector<glm::mat4> joints;  // world matrices of every skinned draw's joints
  std::vector<ParticleInstance> particles;
  std::vector<LineVertex> lines;  // triangle list
  std::vector<LabelItem> labels;
  RenderStats stats;

  void clear();
};

}  // namespace gr
