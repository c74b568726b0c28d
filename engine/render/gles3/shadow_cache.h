#pragma once
// ShadowCache: decides how much of the shadow map must be drawn this frame. Casters whose
// instances are byte-for-byte what they were last frame are "static": they live in a cached
// depth map that is drawn again only when that set (or the light's box) changes. Everything
// else (moved props, every character) is drawn each frame over a copy of the cached map.
// A gym is mostly still equipment around one moving player: most frames draw one body.
#include <unordered_map>
#include <vector>

#include "engine/render/frame_data.h"

namespace gr {

struct ShadowPlan {
  bool redrawStatic = false;           // the cached map is stale: draw staticBatches into it
  std::vector<DrawBatch> staticBatches;
  std::vector<DrawBatch> dynamicBatches;
  bool dynamicBodies = false;          // some character casts a shadow
  bool needsDynamic() const { return dynamicBodies || !dynamicBatches.empty(); }
};

class ShadowCache {
 public:
  ShadowPlan plan(const FrameData& frame);
  void invalidate() { valid_ = false; }

 private:
  std::unordered_map<MeshHandle, std::vector<InstanceData>> previous_;  // last frame's casters by mesh
  std::vector<MeshHandle> cachedStatic_;  // meshes drawn into the cached map
  glm::mat4 light_{0.0f};
  bool valid_ = false;
};

}  // namespace gr
