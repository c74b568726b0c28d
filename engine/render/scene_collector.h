#pragma once
// SceneCollector: the renderer's walk over the scene, GL-free.
// - Visits active 3D nodes only: an inactive node or a UI node (one with a rect) cuts its
//   whole subtree; world matrices are built top-down once per node.
// - Remembers, per component type, which render role it plays, so a frame costs one lookup
//   per component instead of a chain of dynamic_casts. (Per-node caches were tried: node ids
//   restart with every scene, and a node reloaded at the same address would inherit the
//   pointers of its dead predecessor; types never die, so this cache is always right.)
// - Culls meshes against the camera frustum (and those under a pixel across) and, separately,
//   shadow casters against the light's box, then buckets instances by mesh for instanced
//   drawing, each at the level of detail its size on screen asks for.
#include <cstdint>
#include <glm/glm.hpp>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/render/frame_data.h"
#include "engine/render/frustum.h"

namespace gr {

class Scene;
class Component;
class Node;
class MeshVisual;
class Camera;
class Light;
class LineRenderer;
class ParticleSystem;
class FloatingLabel;
class HumanoidVisual;

struct CollectOptions {
  glm::vec2 viewport{1280.0f, 720.0f};
  int shadowMapSize = 1024;
  bool shadows = true;  // the backend can turn them off (no depth textures, or too slow)
};

class SceneCollector {
 public:
  void collect(Scene& scene, MeshLibrary& library, const CollectOptions& options, FrameData& out);
  size_t knownTypes() const { return types_.size(); }

 private:
  struct NodeEntry {
    MeshVisual* mesh = nullptr;
    Camera* camera = nullptr;
    Light* light = nullptr;
    LineRenderer* line = nullptr;
    ParticleSystem* particles = nullptr;
    FloatingLabel* label = nullptr;
    HumanoidVisual* humanoid = nullptr;
  };
  struct Visit {
    NodeEntry entry;
    glm::mat4 world;
  };
  enum Role : uint8_t {
    kMesh = 1,
    kCamera = 2,
    kLight = 4,
    kLine = 8,
    kParticles = 16,
    kLabel = 32,
    kHumanoid = 64,
  };
  struct Bucket {
    std::vector<InstanceData> opaque;
    std::vector<InstanceData> shadow;
  };
  struct Transparent {
    MeshHandle mesh;
    float depth;
    InstanceData instance;
  };

  void walk(Node& node, const glm::mat4& parentWorld);
  uint8_t rolesOf(Component& component);
  bool entryFor(Node& node, NodeEntry& out);
  void setupView(const CollectOptions& options, FrameData& out);
  void setupShadow(const CollectOptions& options, FrameData& out);
  void addMesh(MeshHandle mesh, const glm::mat4& world, const InstanceData& instance, bool castShadows,
               MeshLibrary& library, FrameData& out);
  void put(MeshHandle mesh, const InstanceData& instance, bool visible, bool shadow);
  // Level of detail for a sphere by its size on screen (props cast shadows from level 2,
  // characters from one level coarser than they are drawn).
  int lodFor(const glm::vec3& centre, float radius) const;
  float screenRadius(const glm::vec3& centre, float radius) const;  // pixels
  void addMeshVisual(MeshVisual& visual, const glm::mat4& world, MeshLibrary& library, FrameData& out);
  void addHumanoid(HumanoidVisual& humanoid, const glm::mat4& world, MeshLibrary& library, FrameData& out);
  void addParticles(const ParticleSystem& system, FrameData& out);
  void addLine(const LineRenderer& line, const glm::mat4& world, FrameData& out);
  void addLabel(FloatingLabel& label, const glm::mat4& world, FrameData& out);
  void sortSmallFirst(const MeshLibrary& library, FrameData& out);
  void flushBuckets(MeshLibrary& library, FrameData& out);

  std::unordered_map<std::type_index, uint8_t> types_;
  std::vector<Visit> visits_;
  std::vector<Bucket> buckets_;  // by mesh handle
  std::vector<MeshHandle> touched_;
  std::vector<Transparent> transparent_;
  std::vector<glm::vec3> linePoints_;
  float pixelsPerMetre_ = 1.0f;  // on screen, for a thing one metre from the camera
  glm::vec3 eye_{0.0f};
  Frustum viewFrustum_;
  Frustum shadowFrustum_;
  Camera* camera_ = nullptr;
  glm::mat4 cameraWorld_{1.0f};
  Light* light_ = nullptr;
  glm::mat4 lightWorld_{1.0f};
};

}  // namespace gr
