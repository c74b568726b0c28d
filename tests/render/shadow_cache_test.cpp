// The shadow cache's plan: still casters are drawn once into the cached map, anything that
// moved (or appeared, or the light's box) sends its batch to the per-frame part.
#include <gtest/gtest.h>

#include "engine/render/gles3/shadow_cache.h"
#include "engine/render/mesh/mesh_library.h"
#include "engine/render/rig/skeleton.h"

namespace gr {
namespace {

InstanceData at(float x) {
  InstanceData d{};
  d.model[0] = {1, 0, 0, 0};
  d.model[1] = {0, 1, 0, 0};
  d.model[2] = {0, 0, 1, 0};
  d.model[3] = {x, 0, 0, 1};
  return d;
}

// Casters by mesh, in mesh order as the collector hands them over.
FrameData casters(std::initializer_list<std::pair<MeshHandle, std::vector<float>>> meshes, bool body = false) {
  FrameData f;
  for (const auto& [mesh, xs] : meshes) {
    f.shadow.push_back({mesh, static_cast<uint32_t>(f.shadowInstances.size()), static_cast<uint32_t>(xs.size())});
    for (float x : xs) f.shadowInstances.push_back(at(x));
  }
  if (body) {
    SkinnedDraw d;
    d.castsShadow = true;
    f.skinned.push_back(d);
  }
  return f;
}

std::vector<MeshHandle> meshesOf(const std::vector<DrawBatch>& batches) {
  std::vector<MeshHandle> out;
  for (const DrawBatch& b : batches) out.push_back(b.mesh);
  return out;
}

TEST(ShadowCacheTest, StillCastersAreDrawnOnceAndMoversEveryFrame) {
  ShadowCache cache;
  const FrameData first = casters({{1, {0, 2}}, {4, {5}}});
  ShadowPlan p = cache.plan(first);
  EXPECT_TRUE(p.redrawStatic) << "nothing cached yet";
  EXPECT_EQ(meshesOf(p.dynamicBatches), (std::vector<MeshHandle>{1, 4})) << "new casters are not known to be still";

  p = cache.plan(first);
  EXPECT_TRUE(p.redrawStatic) << "now both are still: the cache takes them";
  EXPECT_EQ(meshesOf(p.staticBatches), (std::vector<MeshHandle>{1, 4}));
  EXPECT_FALSE(p.needsDynamic());

  p = cache.plan(first);
  EXPECT_FALSE(p.redrawStatic) << "the cached map still shows them";
  EXPECT_FALSE(p.needsDynamic());

  // One instance of mesh 1 moves: its batch is drawn per frame, the cache is redrawn without it.
  p = cache.plan(casters({{1, {0, 2.5f}}, {4, {5}}}, true));
  EXPECT_EQ(meshesOf(p.dynamicBatches), (std::vector<MeshHandle>{1}));
  EXPECT_EQ(meshesOf(p.staticBatches), (std::vector<MeshHandle>{4}));
  EXPECT_TRUE(p.redrawStatic);
  EXPECT_TRUE(p.dynamicBodies) << "characters always draw per frame";
}

TEST(ShadowCacheTest, AppearingVanishingCastersAndANewLightBoxRedrawTheCache) {
  ShadowCache cache;
  const FrameData two = casters({{2, {0}}, {7, {1}}});
  cache.plan(two);
  cache.plan(two);
  ASSERT_FALSE(cache.plan(two).redrawStatic);
  // A mesh goes away: what is left is still, but the cached map still shows the lost one.
  const FrameData one = casters({{7, {1}}});
  ShadowPlan p = cache.plan(one);
  EXPECT_TRUE(p.redrawStatic);
  EXPECT_EQ(meshesOf(p.staticBatches), (std::vector<MeshHandle>{7}));
  // A mesh before the others appears: new, so per frame; the still ones keep their cache.
  p = cache.plan(casters({{0, {9}}, {7, {1}}}));
  EXPECT_EQ(meshesOf(p.dynamicBatches), (std::vector<MeshHandle>{0}));
  EXPECT_FALSE(p.redrawStatic);
  // The light's box moved: every cached caster must be drawn again.
  FrameData moved = casters({{0, {9}}, {7, {1}}});
  moved.light.shadowViewProjection[3][0] = 0.5f;
  EXPECT_TRUE(cache.plan(moved).redrawStatic);
  cache.invalidate();
  EXPECT_TRUE(cache.plan(moved).redrawStatic);
}

// A body whose every joint sits at (x, 0, 0), with the light looking straight down the
// clip box (identity: world x, y in [-1, 1] is the whole map).
FrameData bodyAt(float x) {
  FrameData f;
  SkinnedDraw d;
  d.castsShadow = true;
  f.skinned.push_back(d);
  for (size_t j = 0; j < kJointCount; ++j) f.joints.push_back(glm::mat4(1.0f));
  for (glm::mat4& m : f.joints) m[3] = glm::vec4(x, 0, 0, 1);
  return f;
}

TEST(ShadowCacheTest, OnlyTheTexelsMovingCastersCoverAreCopiedAndDrawn) {
  const MeshLibrary library;
  const int size = 100;
  ShadowCache cache;
  FrameData f = bodyAt(0.0f);
  ShadowPlan p = cache.plan(f);
  // Half a metre of reach around the joints: clip -0.5..0.5, texels 25..75, a texel of margin.
  const TexelRect moving = ShadowCache::dynamicRect(f, p, library, size);
  EXPECT_EQ(moving, (TexelRect{24, 24, 76, 76}));
  EXPECT_EQ(cache.copyRect(p, moving, size), (TexelRect{0, 0, size, size})) << "the first copy is whole";

  // The body walks right: the copy wipes where it was and prepares where it is.
  f = bodyAt(0.2f);
  p = cache.plan(f);
  ASSERT_FALSE(p.redrawStatic);
  const TexelRect next = ShadowCache::dynamicRect(f, p, library, size);
  EXPECT_EQ(next, (TexelRect{34, 24, 86, 76}));
  EXPECT_EQ(cache.copyRect(p, next, size), (TexelRect{24, 24, 86, 76}));

  // Off the map: nothing to draw, but last frame's body must still be wiped.
  f = bodyAt(5.0f);
  p = cache.plan(f);
  const TexelRect gone = ShadowCache::dynamicRect(f, p, library, size);
  EXPECT_TRUE(gone.empty());
  EXPECT_EQ(cache.copyRect(p, gone, size), next);

  // A redrawn cache makes the whole copy stale, even when it happened on a frame with no body:
  // a prop appears (per frame at first), then stands still (into the cache, no body drawn).
  cache.plan(casters({{3, {0}}}));
  ASSERT_TRUE(cache.plan(casters({{3, {0}}})).redrawStatic);
  f = bodyAt(0.0f);
  f.shadow = {{3, 0, 1}};
  f.shadowInstances = {at(0.0f)};
  p = cache.plan(f);
  ASSERT_FALSE(p.redrawStatic);
  EXPECT_EQ(cache.copyRect(p, ShadowCache::dynamicRect(f, p, library, size), size), (TexelRect{0, 0, size, size}));
}

TEST(ShadowCacheTest, AMovingPropsRectFollowsItsBoundsAndScale) {
  MeshLibrary library;
  const MeshHandle box = library.find("prim/box");  // 1 m across
  FrameData f;
  InstanceData d = at(0.0f);
  d.model[0] *= 0.37f;  // 0.37 m wide: clip -0.185..0.185 along x, texels 40.75..59.25
  f.shadowInstances.push_back(d);
  f.shadow.push_back({box, 0, 1});
  ShadowCache cache;
  const ShadowPlan& p = cache.plan(f);
  ASSERT_EQ(p.dynamicBatches.size(), 1u);
  EXPECT_EQ(ShadowCache::dynamicRect(f, p, library, 100), (TexelRect{39, 24, 61, 76}));
  f.shadow.clear();
  f.shadowInstances.clear();
  EXPECT_TRUE(ShadowCache::dynamicRect(f, cache.plan(f), library, 100).empty()) << "nothing moving, nothing to copy";
}

}  // namespace
}  // namespace gr
