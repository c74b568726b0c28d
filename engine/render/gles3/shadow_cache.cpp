#include "engine/render/gles3/shadow_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh/mesh_library.h"
#include "engine/render/rig/skeleton.h"

namespace gr {

namespace {

// Grows `r` (in light clip space, x and y) by the box's eight corners after `m`.
void addBox(const Bounds& box, const glm::mat4& m, glm::vec4& r) {
  if (box.empty()) return;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 c{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                      (i & 4) ? box.max.z : box.min.z};
    const glm::vec4 p = m * glm::vec4(c, 1.0f);
    r = {std::min(r.x, p.x), std::min(r.y, p.y), std::max(r.z, p.x), std::max(r.w, p.y)};
  }
}

TexelRect unite(const TexelRect& a, const TexelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace

TexelRect ShadowCache::dynamicRect(const FrameData& frame, const ShadowPlan& plan, const MeshLibrary& library,
                                   int size) {
  const glm::mat4& light = frame.light.shadowViewProjection;
  glm::vec4 r{1e30f, 1e30f, -1e30f, -1e30f};  // min x, min y, max x, max y
  for (const DrawBatch& b : plan.dynamicBatches)
    for (uint32_t i = 0; i < b.count; ++i) {
      const InstanceData& d = frame.shadowInstances[b.first + i];
      addBox(library.bounds(b.mesh), light * glm::mat4(d.model[0], d.model[1], d.model[2], d.model[3]), r);
    }
  // A body reaches about half a metre (hands, head, hair) beyond its joints' origins.
  const Bounds reach{glm::vec3(-0.5f), glm::vec3(0.5f)};
  for (const SkinnedDraw& d : frame.skinned) {
    if (!d.castsShadow) continue;
    for (size_t j = 0; j < kJointCount; ++j) {
      const glm::mat4& joint = frame.joints[d.firstJoint + j];
      // Only the joint's position and scale matter: a box around it, not turned with it.
      const float scale = glm::length(glm::vec3(joint[0]));
      glm::mat4 at = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(joint[3])), glm::vec3(scale));
      addBox(reach, light * at, r);
    }
  }
  if (r.x > r.z) return {};
  const float s = static_cast<float>(size);
  auto texel = [&](float ndc, bool up) {
    const float t = (ndc * 0.5f + 0.5f) * s;
    return std::clamp(static_cast<int>(up ? std::ceil(t) + 1.0f : std::floor(t) - 1.0f), 0, size);
  };
  return {texel(r.x, false), texel(r.y, false), texel(r.z, true), texel(r.w, true)};
}

TexelRect ShadowCache::copyRect(const ShadowPlan& plan, const TexelRect& moving, int size) {
  const TexelRect whole{0, 0, size, size};
  const TexelRect copy = plan.redrawStatic || !copyValid_ ? whole : unite(lastMoving_, moving);
  copyValid_ = true;
  lastMoving_ = moving;
  return copy;
}

bool ShadowCache::unchanged(const DrawBatch& b, const FrameData& frame, size_t& cursor) const {
  while (cursor < previousBatches_.size() && previousBatches_[cursor].mesh < b.mesh) ++cursor;
  if (cursor >= previousBatches_.size()) return false;
  const DrawBatch& before = previousBatches_[cursor];
  if (before.mesh != b.mesh || before.count != b.count) return false;
  return b.count == 0 || std::memcmp(previousInstances_.data() + before.first, frame.shadowInstances.data() + b.first,
                                     b.count * sizeof(InstanceData)) == 0;
}

const ShadowPlan& ShadowCache::plan(const FrameData& frame) {
  ShadowPlan& p = plan_;
  p.staticBatches.clear();
  p.dynamicBatches.clear();
  p.dynamicBodies = false;
  staticNow_.clear();
  size_t cursor = 0;
  for (const DrawBatch& b : frame.shadow) {
    if (unchanged(b, frame, cursor)) {
      p.staticBatches.push_back(b);
      staticNow_.push_back(b.mesh);
    } else {
      p.dynamicBatches.push_back(b);
    }
  }
  for (const SkinnedDraw& d : frame.skinned) p.dynamicBodies = p.dynamicBodies || d.castsShadow;
  const bool sameLight = std::memcmp(&light_, &frame.light.shadowViewProjection, sizeof(glm::mat4)) == 0;
  // Static batches kept their data since the last frame; if they are the very set in the
  // cache (batches are in mesh order), the cached map still shows them.
  p.redrawStatic = !valid_ || !sameLight || staticNow_ != cachedStatic_;
  if (p.redrawStatic) {
    copyValid_ = false;  // even on a frame with no moving caster, the copy is now stale
    cachedStatic_ = staticNow_;
    light_ = frame.light.shadowViewProjection;
    valid_ = true;
  }
  previousInstances_.assign(frame.shadowInstances.begin(), frame.shadowInstances.end());
  previousBatches_.assign(frame.shadow.begin(), frame.shadow.end());
  return p;
}

}  // namespace gr
