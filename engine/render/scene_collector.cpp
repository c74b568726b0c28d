/*
 * Turns the scene tree into the flat lists of one frame: batches, instances, joints, particles,
 * line vertices and labels. A first walk records each node that has something to draw, with its
 * world matrix, and picks the camera and the light. From these come the view and shadow frustums,
 * against which the second pass culls the recorded nodes. Visible opaque meshes and shadow casters
 * gather in one bucket per mesh, so equal meshes become one instanced batch when the buckets are
 * flushed. Buckets, visits and the type cache are members reused from frame to frame, so the steps
 * must run in the order collect() gives them.
 */
#include "engine/render/scene_collector.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/floating_label.h"
#include "engine/render/humanoid_visual.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_visual.h"
#include "engine/render/particle_system.h"
#include "engine/render/rig/body_shape.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace gr {

namespace {

// Props cast their shadow from level 2: a shadow is soft and shows no facets, but the far
// level's dropped parts would leave holes in the shadows of props up close.
constexpr int kShadowLod = 2;
constexpr float kMinPixels = 0.5f;  // screen radius below which a prop is not drawn

// Length of the longest axis of the matrix, used to grow bounding radii. Squared lengths are
// compared first, so one square root is enough; scales of 1, 3 and 2 give 3.
float maxScale(const glm::mat4& m) {
  return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                             glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// Packs a material into four-component vectors: shininess rides in emissive.w, and the two flags
// become 0 or 1 next to wave in params.
InstanceData instanceOf(const glm::mat4& world, const glm::vec4& color, const glm::vec3& emissive, float shininess,
                        bool vertexColors, bool unlit, float wave) {
  InstanceData d;
  for (int i = 0; i < 4; ++i) d.model[i] = world[i];
  d.color = color;
  d.emissive = glm::vec4(emissive, shininess);
  d.params = {vertexColors ? 1.0f : 0.0f, unlit ? 1.0f : 0.0f, wave, 0.0f};
  return d;
}

// Fixed has no setting on the visual and gets white.
glm::vec3 slotColor(const HumanoidVisual& h, BodySlot slot) {
  switch (slot) {
    case BodySlot::Skin: return h.skin;
    case BodySlot::Hair: return h.hair;
    case BodySlot::Shirt: return h.shirt;
    case BodySlot::Pants: return h.pants;
    case BodySlot::Shoes: return h.shoes;
    case BodySlot::Gloves: return h.glovesColor;
    case BodySlot::Hat: return h.hatColor;
    default: return glm::vec3(1.0f);
  }
}

// Hair, shirt, pants and hat share the default. addHumanoid stores the result in the alpha of the
// slot's colour.
float slotShininess(BodySlot slot) {
  switch (slot) {
    case BodySlot::Skin: return 0.3f;
    case BodySlot::Gloves:
    case BodySlot::Shoes: return 0.45f;
    case BodySlot::Fixed: return 0.5f;
    default: return 0.12f;
  }
}

}  // namespace

// Finds which roles a component can play, as a bit set. The dynamic casts run once per concrete
// type, and later components of that type cost one lookup. Types with no role are stored as 0, so
// they are not tested again either.
uint8_t SceneCollector::rolesOf(Component& c) {
  const std::type_index type(typeid(c));
  if (auto it = types_.find(type); it != types_.end()) return it->second;
  uint8_t roles = 0;
  if (dynamic_cast<MeshVisual*>(&c)) roles |= kMesh;
  if (dynamic_cast<Camera*>(&c)) roles |= kCamera;
  if (dynamic_cast<Light*>(&c)) roles |= kLight;
  if (dynamic_cast<LineRenderer*>(&c)) roles |= kLine;
  if (dynamic_cast<ParticleSystem*>(&c)) roles |= kParticles;
  if (dynamic_cast<FloatingLabel*>(&c)) roles |= kLabel;
  if (dynamic_cast<HumanoidVisual*>(&c)) roles |= kHumanoid;
  types_.emplace(type, roles);
  return roles;
}

// Fills e with the node's drawable components. The first component of each role wins and later
// ones are ignored; false means the node has nothing for the collector.
bool SceneCollector::entryFor(Node& node, NodeEntry& e) {
  bool any = false;
  for (const auto& owned : node.components()) {
    Component& c = *owned;
    const uint8_t roles = rolesOf(c);
    if (!roles) continue;
    any = true;
    // The role was proven by dynamic_cast for this exact type, so static_cast is exact.
    if ((roles & kMesh) && !e.mesh) e.mesh = static_cast<MeshVisual*>(&c);
    if ((roles & kCamera) && !e.camera) e.camera = static_cast<Camera*>(&c);
    if ((roles & kLight) && !e.light) e.light = static_cast<Light*>(&c);
    if ((roles & kLine) && !e.line) e.line = static_cast<LineRenderer*>(&c);
    if ((roles & kParticles) && !e.particles) e.particles = static_cast<ParticleSystem*>(&c);
    if ((roles & kLabel) && !e.label) e.label = static_cast<FloatingLabel*>(&c);
    if ((roles & kHumanoid) && !e.humanoid) e.humanoid = static_cast<HumanoidVisual*>(&c);
  }
  return any;
}

void SceneCollector::walk(Node& node, const glm::mat4& parentWorld) {
  // Returning here skips the children as well, so everything below an inactive node or one with a
  // rect is left out.
  if (!node.activeInHierarchy() || node.rect) return;
  const glm::mat4 world = parentWorld * node.localMatrix();
  NodeEntry e;
  if (entryFor(node, e)) {
    visits_.push_back({e, world});
    // The camera with the greatest depth wins. The comparison is strict, so on a tie the one met
    // first in the walk stays.
    if (e.camera && (!camera_ || e.camera->depth > camera_->depth)) {
      camera_ = e.camera;
      cameraWorld_ = world;
    }
    // Only the first light met is used; later ones have no effect.
    if (e.light && !light_) {
      light_ = e.light;
      lightWorld_ = world;
    }
  }
  for (Node* child : node.children()) walk(*child, world);
}

void SceneCollector::setupView(const CollectOptions& options, FrameData& out) {
  ViewSetup& v = out.view;
  // At least 1 x 1, so the aspect ratio below never divides by zero.
  v.viewport = glm::max(options.viewport, glm::vec2(1.0f));
  // hasCamera is not set in this case, and collect() then adds no drawables.
  if (!camera_) return;
  out.hasCamera = true;
  const Camera& c = *camera_;
  v.eye = glm::vec3(cameraWorld_[3]);
  // The camera looks along its own +Z axis, hence column 2 without a minus sign.
  v.forward = glm::normalize(glm::vec3(cameraWorld_[2]));
  const glm::vec3 up = glm::normalize(glm::vec3(cameraWorld_[1]));
  v.view = glm::lookAt(v.eye, v.eye + v.forward, up);
  v.projection = c.projection(v.viewport.x / v.viewport.y);
  v.viewProjection = v.projection * v.view;
  v.fov = c.fov;
  v.clearColor = c.clearColor;
  v.sky = c.sky;
  v.skyTop = c.skyTop;
  v.skyHorizon = c.skyHorizon;
  v.fog = c.fog;
  v.fogStart = c.fogStart;
  // Keeps the fog range at least 0.01 long even if the end is set at or before the start.
  v.fogEnd = std::max(c.fogEnd, c.fogStart + 0.01f);
  v.fogColor = c.fogColor;
  viewFrustum_ = Frustum(v.viewProjection);
  // Pixels that one metre covers at a distance of one metre. A height of 1080 and a fov of 60
  // degrees give 1080 / (2 * 0.577) = 935. The clamp keeps the tangent away from zero and from
  // infinity.
  pixelsPerMetre_ = v.viewport.y / (2.0f * std::tan(glm::radians(std::clamp(c.fov, 1.0f, 170.0f)) * 0.5f));
  eye_ = v.eye;
}

// Approximate radius on screen in pixels: 0.5 m at 10 m with 935 pixels per metre gives about 47.
// The minimum distance avoids a division by zero when the eye is at the centre.
float SceneCollector::screenRadius(const glm::vec3& centre, float radius) const {
  return radius * pixelsPerMetre_ / std::max(glm::distance(centre, eye_), 0.01f);
}

// Level 0 is the most detailed. The 47 pixels of the example above are under 50 and over 24, so
// they give level 2.
int SceneCollector::lodFor(const glm::vec3& centre, float radius) const {
  const float pixels = screenRadius(centre, radius);
  return pixels > 110.0f ? 0 : pixels > 50.0f ? 1 : pixels > 24.0f ? 2 : 3;
}

// Files an instance under its mesh; the handle is the index into buckets_, which grows on demand.
void SceneCollector::put(MeshHandle mesh, const InstanceData& instance, bool visible, bool shadow) {
  if (static_cast<size_t>(mesh) >= buckets_.size()) buckets_.resize(static_cast<size_t>(mesh) + 1);
  Bucket& bucket = buckets_[static_cast<size_t>(mesh)];
  // Must run before the pushes: both lists are empty only at the mesh's first use in a frame, so
  // the handle enters touched_ once. This relies on callers passing at least one true flag.
  if (bucket.opaque.empty() && bucket.shadow.empty()) touched_.push_back(mesh);
  if (visible) bucket.opaque.push_back(instance);
  if (shadow) bucket.shadow.push_back(instance);
}

// Needs the finished view, since the shadow box is placed in front of the camera. Without a light,
// the values already in out.light stand.
void SceneCollector::setupShadow(const CollectOptions& options, FrameData& out) {
  LightSetup& l = out.light;
  if (light_) {
    const Light& s = *light_;
    const glm::vec3 dir = glm::vec3(lightWorld_[2]);
    // A node scaled to zero has no direction to normalize, so the existing one is kept.
    if (glm::length(dir) > 1e-6f) l.direction = glm::normalize(dir);
    l.color = s.color;
    l.intensity = s.intensity;
    l.sky = s.skyColor;
    l.ground = s.groundColor;
    l.ambient = s.ambient;
  }
  l.shadows = options.shadows && out.hasCamera && (!light_ || light_->shadows);
  if (!l.shadows) return;
  // An ortho box around the part of the view near the camera, snapped to whole shadow texels
  // so shadows stand still while the camera glides.
  const float r = std::max(light_ ? light_->shadowDistance : 30.0f, 1.0f) * 0.5f;
  // The box reaches r to each side of this point, so it spans from the eye to the shadow distance:
  // a distance of 30 gives r = 15 and a centre 15 m ahead.
  const glm::vec3 centre = out.view.eye + out.view.forward * r;
  // lookAt breaks down when up is parallel to the view direction, so a nearly vertical light uses
  // Z instead.
  const glm::vec3 up = std::abs(l.direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // Looks from the origin, not from the camera, so the matrix depends on the light alone. That
  // keeps the texel grid fixed in the world, which the snapping below relies on.
  glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), l.direction, up);
  glm::vec3 c = glm::vec3(lightView * glm::vec4(centre, 1.0f));
  // World size of one shadow texel: r = 15 with a 2048 map gives 30 / 2048, about 0.015 m.
  const float texel = 2.0f * r / static_cast<float>(std::max(options.shadowMapSize, 1));
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const float depth = r * 4.0f;
  // The box goes 4 r towards and away from the light, so casters well outside the visible part
  // still count. The view looks along -Z, so the distances use -c.z.
  const glm::mat4 proj = glm::ortho(c.x - r, c.x + r, c.y - r, c.y + r, -c.z - depth, -c.z + depth);
  l.shadowViewProjection = proj * lightView;
  shadowFrustum_ = Frustum(l.shadowViewProjection);
}

// Shared path for plain meshes. A mesh can be hidden from the camera and still cast a shadow into
// view, so the two tests are separate.
void SceneCollector::addMesh(MeshHandle mesh, const glm::mat4& world, const InstanceData& instance, bool castShadows,
                             MeshLibrary& library, FrameData& out) {
  const Bounds& b = library.bounds(mesh);
  const glm::vec3 centre = glm::vec3(world * glm::vec4(b.center(), 1.0f));
  const float radius = b.radius() * maxScale(world);
  const bool transparent = instance.color.a < 0.999f;
  // Under a pixel across a prop only costs its vertices (its shadow may still show).
  const bool visible = viewFrustum_.intersectsSphere(centre, radius) && screenRadius(centre, radius) >= kMinPixels;
  // Transparent meshes cast no shadow. out.light.shadows is tested before the frustum, because
  // shadowFrustum_ is only set up when shadows are on.
  const bool casts =
      castShadows && !transparent && out.light.shadows && shadowFrustum_.intersectsSphere(centre, radius);
  // Also counts meshes that are drawn into the shadow map only.
  if (!visible) ++out.stats.culled;
  if (!visible && !casts) return;
  const int level = lodFor(centre, radius);
  if (visible && transparent) {
    // The depth is measured along the view direction and orders the blending in flushBuckets.
    transparent_.push_back({library.lod(mesh, level), glm::dot(centre - out.view.eye, out.view.forward), instance});
  } else if (visible) {
    put(library.lod(mesh, level), instance, true, false);
  }
  if (casts) put(library.lod(mesh, kShadowLod), instance, false, true);
}

// The handle is cached on the visual and looked up again only when it is negative or belongs to
// another library. Code that changes the mesh id must therefore reset resolvedMesh.
void SceneCollector::addMeshVisual(MeshVisual& visual, const glm::mat4& world, MeshLibrary& library, FrameData& out) {
  if (visual.resolvedMesh < 0 || visual.resolvedBy != &library) {
    visual.resolvedMesh = library.find(visual.mesh());
    visual.resolvedBy = &library;
  }
  const Material& m = visual.material;
  addMesh(visual.resolvedMesh, world,
          instanceOf(world, m.baseColor, m.emissive, m.shininess, m.vertexColors, m.unlit, m.wave), visual.castShadows,
          library, out);
}

void SceneCollector::addHumanoid(HumanoidVisual& h, const glm::mat4& world, MeshLibrary& library, FrameData& out) {
  // One sphere around the whole body decides for every part.
  const glm::vec3 centre = glm::vec3(world * glm::vec4(0, 0.9f, 0, 1));
  const float radius = 1.3f * maxScale(world);
  const bool visible = viewFrustum_.intersectsSphere(centre, radius);
  const bool casts = out.light.shadows && shadowFrustum_.intersectsSphere(centre, radius);
  if (!visible) ++out.stats.culled;
  if (!visible && !casts) return;
  // Comes after the culling, so characters that neither show nor cast skip the pose work, and
  // before joints() is read.
  h.refreshPose();
  const JointMatrices& joints = h.joints();
  // Characters are what players look at: they keep full detail down to a smaller size.
  const int level = lodFor(centre, radius * 1.6f);
  const MeshHandle body = library.humanoidBody(h.build, {h.hairStyle, h.hatStyle, h.gloves});
  SkinnedDraw d;
  d.mesh = library.lod(body, level);
  d.shadowMesh = library.lod(body, std::min(level + 1, kLodCount - 1));  // a body's outline shows in its shadow
  d.visible = visible;
  d.castsShadow = casts;
  // Taken before the push: this body's matrices start here and follow in joint order, already in
  // world space.
  d.firstJoint = static_cast<uint32_t>(out.joints.size());
  for (const glm::mat4& j : joints) out.joints.push_back(world * j);
  for (int slot = 0; slot < kBodySlotCount; ++slot) {
    const auto s = static_cast<BodySlot>(slot);
    d.slots[slot] = glm::vec4(slotColor(h, s), slotShininess(s));
  }
  out.skinned.push_back(d);
  // Only the visible mesh counts as an instance with triangles; the shadow is counted separately
  // below.
  if (visible) {
    ++out.stats.instances;
    out.stats.triangles += static_cast<int>(library.triangleCount(d.mesh));
  }
  if (casts) ++out.stats.shadowCasters;
  // Held props are ordinary instanced meshes on the hand's attachment point.
  const struct {
    const std::string& id;
    std::string& cachedId;
    int32_t& cached;
    Attach at;
  } held[] = {
      {h.holdLeft, h.resolvedHoldLeftId, h.resolvedHoldLeft, Attach::HoldL},
      {h.holdRight, h.resolvedHoldRightId, h.resolvedHoldRight, Attach::HoldR},
  };
  // Handles from another library mean nothing here, so both hands are looked up again.
  if (h.resolvedBy != &library) {
    h.resolvedHoldLeft = h.resolvedHoldRight = -1;
    h.resolvedBy = &library;
  }
  for (const auto& item : held) {
    if (item.id.empty()) continue;
    // The id is compared too, so swapping the held prop takes effect in the same frame.
    if (item.cached < 0 || item.cachedId != item.id) {
      item.cached = library.find(item.id);
      item.cachedId = item.id;
    }
    // From right to left: the prop's place in the hand for this build, the joint in the model, the
    // model in the world.
    const glm::mat4 m = world * joints[jointIndex(HumanoidVisual::attachmentJoint(item.at))] *
                        HumanoidVisual::attachmentLocal(item.at, h.build);
    const InstanceData data = instanceOf(m, glm::vec4(1.0f), glm::vec3(0.0f), 0.4f, true, false, 0.0f);
    // Props reuse the body's visibility and level and are not culled on their own.
    if (visible) put(library.lod(item.cached, level), data, true, false);
    if (casts) put(library.lod(item.cached, kShadowLod), data, false, true);
  }
}

// Particle positions are used as world positions, without the node's matrix. Each particle is
// culled by itself, with its size as the radius.
void SceneCollector::addParticles(const ParticleSystem& system, FrameData& out) {
  for (const Particle& p : system.particles()) {
    const float size = system.sizeOf(p);
    if (!viewFrustum_.intersectsSphere(p.position, size)) continue;
    out.particles.push_back({glm::vec4(p.position, size), system.colorOf(p)});
  }
}

// Draws the line as a flat ribbon turned towards the camera, two triangles per segment; an open
// line of 5 points gives 4 segments and 24 vertices.
void SceneCollector::addLine(const LineRenderer& line, const glm::mat4& world, FrameData& out) {
  const size_t n = line.points.size();
  if (n < 2) return;
  std::vector<glm::vec3>& pts = linePoints_;  // kept between frames: no allocation per line
  pts.clear();
  for (const glm::vec3& p : line.points) pts.push_back(line.worldSpace ? p : glm::vec3(world * glm::vec4(p, 1.0f)));
  // Repeating the first point makes the closing segment an ordinary one.
  if (line.loop) pts.push_back(pts.front());
  const size_t count = pts.size();
  // Half the line's width, at right angles to both the line and the direction to the eye. The
  // tangent runs between the two neighbours, or to the single one at an end. Where it points
  // straight at the eye or has no length, the width becomes zero instead of dividing by zero.
  auto side = [&](size_t i) {
    const glm::vec3 tangent = pts[std::min(i + 1, count - 1)] - pts[i > 0 ? i - 1 : 0];
    glm::vec3 s = glm::cross(tangent, out.view.eye - pts[i]);
    const float len = glm::length(s);
    return len > 1e-6f ? s * (0.5f * line.width / len) : glm::vec3(0.0f);
  };
  glm::vec3 prevSide = side(0);
  for (size_t i = 0; i + 1 < count; ++i) {
    const glm::vec3 nextSide = side(i + 1);
    // Colours blend by point index, not by length: three points get 0, 0.5 and 1 however far apart
    // they are. count is at least 2, so the divisor is not zero.
    const float t0 = static_cast<float>(i) / static_cast<float>(count - 1);
    const float t1 = static_cast<float>(i + 1) / static_cast<float>(count - 1);
    const glm::vec4 c0 = glm::mix(line.color, line.endColor, t0), c1 = glm::mix(line.color, line.endColor, t1);
    const LineVertex a{pts[i] - prevSide, c0}, b{pts[i] + prevSide, c0};
    const LineVertex c{pts[i + 1] + nextSide, c1}, d{pts[i + 1] - nextSide, c1};
    out.lines.insert(out.lines.end(), {a, b, c, a, c, d});
    // Neighbouring segments share this edge, so the ribbon has no gaps at its bends.
    prevSide = nextSide;
  }
}

void SceneCollector::addLabel(FloatingLabel& label, const glm::mat4& world, FrameData& out) {
  if (label.text.empty()) return;
  // The offset is added in world axes, so turning or scaling the node does not move the label
  // around it.
  const glm::vec3 anchor = glm::vec3(world[3]) + label.offset;
  const glm::vec4 clip = out.view.viewProjection * glm::vec4(anchor, 1.0f);
  // Drops anchors behind or almost at the eye, where the division by w would flip or blow up the
  // position.
  if (clip.w <= 0.05f) return;
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // The margin up to 1.2 keeps a label whose anchor is just off the screen but whose text may
  // still reach in.
  if (std::abs(ndc.x) > 1.2f || std::abs(ndc.y) > 1.2f || ndc.z > 1.0f) return;
  const float depth = clip.w;
  // Height in pixels at that depth: 0.3 m at 10 m, with a fov of 60 degrees and 1080 rows, gives
  // about 28.
  const float pixels = label.size * out.view.viewport.y / (2.0f * std::tan(glm::radians(out.view.fov) * 0.5f) * depth);
  // Screen positions count from the bottom left, as ndc y = -1 maps to 0. The item keeps a pointer
  // to the label, which must live as long as the frame data is used.
  out.labels.push_back({&label,
                        {(ndc.x * 0.5f + 0.5f) * out.view.viewport.x, (ndc.y * 0.5f + 0.5f) * out.view.viewport.y},
                        pixels,
                        depth});
}

// Small props first, floors and walls last: llvmpipe tests depth before shading, so the big
// background surfaces then skip the pixels the props already cover. Pixels are most of a frame.
void SceneCollector::sortSmallFirst(const MeshLibrary& library, FrameData& out) {
  // The box diagonal times the scale of the batch's first instance, which stands for the whole
  // batch. It reads out.instances, so the opaque instances must already be there.
  auto extent = [&](const DrawBatch& batch) {
    const Bounds& bounds = library.bounds(batch.mesh);
    if (bounds.empty()) return 0.0f;
    const InstanceData& first = out.instances[batch.first];
    const float scale = std::max({glm::length(glm::vec3(first.model[0])), glm::length(glm::vec3(first.model[1])),
                                  glm::length(glm::vec3(first.model[2]))});
    return glm::length(bounds.max - bounds.min) * scale;
  };
  // Only the batches move. Their instances stay in place, so each batch's first index remains
  // right.
  std::stable_sort(out.opaque.begin(), out.opaque.end(),
                   [&](const DrawBatch& a, const DrawBatch& b) { return extent(a) < extent(b); });
}

void SceneCollector::flushBuckets(MeshLibrary& library, FrameData& out) {
  // Sorting by handle makes the batch order independent of the order in which nodes were walked.
  std::sort(touched_.begin(), touched_.end());
  for (MeshHandle h : touched_) {
    Bucket& b = buckets_[static_cast<size_t>(h)];
    const int tris = static_cast<int>(library.triangleCount(h));
    if (!b.opaque.empty()) {
      // The current size is the batch's start index, so it must be read before the instances are
      // appended.
      out.opaque.push_back({h, static_cast<uint32_t>(out.instances.size()), static_cast<uint32_t>(b.opaque.size())});
      out.instances.insert(out.instances.end(), b.opaque.begin(), b.opaque.end());
      out.stats.instances += static_cast<int>(b.opaque.size());
      out.stats.triangles += tris * static_cast<int>(b.opaque.size());
    }
    if (!b.shadow.empty()) {
      out.shadow.push_back(
          {h, static_cast<uint32_t>(out.shadowInstances.size()), static_cast<uint32_t>(b.shadow.size())});
      out.shadowInstances.insert(out.shadowInstances.end(), b.shadow.begin(), b.shadow.end());
      out.stats.shadowCasters += static_cast<int>(b.shadow.size());
    }
    // Empty lists are what put() takes as a mesh's first use, so both must be cleared before the
    // next frame.
    b.opaque.clear();
    b.shadow.clear();
  }
  touched_.clear();
  sortSmallFirst(library, out);
  // See-through meshes: far to near, each on its own.
  std::stable_sort(transparent_.begin(), transparent_.end(),
                   [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
  // These go behind the opaque instances in the same array. Each gets its own batch of one,
  // because merging equal meshes would break the far to near order.
  for (const Transparent& t : transparent_) {
    out.transparent.push_back({t.mesh, static_cast<uint32_t>(out.instances.size()), 1});
    out.instances.push_back(t.instance);
    out.stats.instances += 1;
    out.stats.triangles += static_cast<int>(library.triangleCount(t.mesh));
  }
  transparent_.clear();
}

// Entry point, called once per frame. The whole tree is walked before anything is culled, because
// the winning camera may be on the last node.
void SceneCollector::collect(Scene& scene, MeshLibrary& library, const CollectOptions& options, FrameData& out) {
  out.clear();
  visits_.clear();
  camera_ = nullptr;
  light_ = nullptr;
  for (Node* root : scene.roots()) walk(*root, glm::mat4(1.0f));
  out.time = static_cast<float>(scene.engine().time().time);
  setupView(options, out);
  setupShadow(options, out);
  if (out.hasCamera) {
    for (const Visit& v : visits_) {
      const NodeEntry& e = v.entry;
      if (e.mesh) addMeshVisual(*e.mesh, v.world, library, out);
      if (e.humanoid) addHumanoid(*e.humanoid, v.world, library, out);
      if (e.particles) addParticles(*e.particles, out);
      if (e.line) addLine(*e.line, v.world, out);
      if (e.label) addLabel(*e.label, v.world, out);
    }
    flushBuckets(library, out);
    // Far labels come first, so nearer ones are drawn over them.
    std::stable_sort(out.labels.begin(), out.labels.end(),
                     [](const LabelItem& a, const LabelItem& b) { return a.depth > b.depth; });
  }
  out.stats.particles = static_cast<int>(out.particles.size());
  out.stats.labels = static_cast<int>(out.labels.size());
  // The visits hold raw component pointers, so they are dropped before the scene can change.
  visits_.clear();
}

}  // namespace gr
