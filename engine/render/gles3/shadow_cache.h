#pragma once
// ShadowCache: decides how much of the shadow map must be drawn this frame. Casters whose
// instances are byte-for-byte what they were last frame are "static": they live in a cached
// depth map that is drawn again only when that set (or the light's box) changes. Everything
// else (moved props, every character) is drawn each frame over a copy of the cached map.
// A gym is mostly still equipment around one moving player: most frames draw one body.
// - Keeps last frame's casters in flat arrays it reuses, so a frame allocates nothing.
// - Relies on FrameData::shadow being in mesh order (SceneCollector sorts its batches).
// - copyRect() keeps the per-frame copy small: only the texels the moving casters cover now
//   or covered in the last copy are restored from the cached map (a character is a few
//   dozen texels of a 1024 map; copying all of it was most of the shadow pass).
#include <vector>

#include "engine/render/frame_data.h"

namespace gr {

class MeshLibrary;

// Texels [x0, x1) x [y0, y1) of a square shadow map.
struct TexelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const TexelRect&) const = default;
};

struct ShadowPlan {
  bool redrawStatic = false;  // the cached map is stale: draw staticBatches into it
  std::vector<DrawBatch> staticBatches;
  std::vector<DrawBatch> dynamicBatches;
  bool dynamicBodies = false;  // some character casts a shadow
  bool needsDynamic() const { return dynamicBodies || !dynamicBatches.empty(); }
};

class ShadowCache {
 public:
  // The plan stays valid until the next call.
  const ShadowPlan& plan(const FrameData& frame);
  void invalidate() { valid_ = false; }

  // The texels the plan's moving casters (dynamic batches and bodies) cover in a map of
  // `size`, padded by a texel; empty when they are all outside it.
  static TexelRect dynamicRect(const FrameData& frame, const ShadowPlan& plan, const MeshLibrary& library, int size);
  // What to copy from the cached map into the per-frame one before drawing `moving` there:
  // everything after the cached map was redrawn (or the first time), else what the last
  // copy drew on plus `moving`. Call once per frame that draws moving casters.
  TexelRect copyRect(const ShadowPlan& plan, const TexelRect& moving, int size);

 private:
  bool unchanged(const DrawBatch& batch, const FrameData& frame, size_t& cursor) const;

  ShadowPlan plan_;
  std::vector<InstanceData> previousInstances_;  // last frame's casters
  std::vector<DrawBatch> previousBatches_;       // into previousInstances_, in mesh order
  std::vector<MeshHandle> staticNow_;
  std::vector<MeshHandle> cachedStatic_;  // meshes drawn into the cached map
  glm::mat4 light_{0.0f};
  bool valid_ = false;
  bool copyValid_ = false;  // the per-frame map holds the cached one outside lastMoving_
  TexelRect lastMoving_;
};

}  // namespace gr
