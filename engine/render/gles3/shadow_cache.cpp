#include "engine/render/gles3/shadow_cache.h"

#include <cstring>

namespace gr {

namespace {

bool sameInstances(const std::vector<InstanceData>& a, const InstanceData* b, size_t count) {
  return a.size() == count && (count == 0 || std::memcmp(a.data(), b, count * sizeof(InstanceData)) == 0);
}

}  // namespace

ShadowPlan ShadowCache::plan(const FrameData& frame) {
  ShadowPlan p;
  std::vector<MeshHandle> staticNow;
  std::unordered_map<MeshHandle, std::vector<InstanceData>> current;
  for (const DrawBatch& b : frame.shadow) {
    const InstanceData* first = frame.shadowInstances.data() + b.first;
    auto it = previous_.find(b.mesh);
    if (it != previous_.end() && sameInstances(it->second, first, b.count)) {
      p.staticBatches.push_back(b);
      staticNow.push_back(b.mesh);
    } else {
      p.dynamicBatches.push_back(b);
    }
    current[b.mesh].assign(first, first + b.count);
  }
  for (const SkinnedDraw& d : frame.skinned) p.dynamicBodies = p.dynamicBodies || d.castsShadow;
  const bool sameLight = std::memcmp(&light_, &frame.light.shadowViewProjection, sizeof(glm::mat4)) == 0;
  // Static batches kept their data since the last frame; if they are the very set in the
  // cache (batches are in mesh order), the cached map still shows them.
  p.redrawStatic = !valid_ || !sameLight || staticNow != cachedStatic_;
  if (p.redrawStatic) {
    cachedStatic_ = std::move(staticNow);
    light_ = frame.light.shadowViewProjection;
    valid_ = true;
  }
  previous_ = std::move(current);
  return p;
}

}  // namespace gr
