/*
 * Turns string ids into built meshes and hands out integer handles for them. The constructor only
 * registers recipes; find() runs one at full detail on first request, stores the result as an
 * entry and remembers its handle. lod() later reruns the same recipe at a lower detail and thins
 * the two coarsest levels by clustering. Skinned bodies take the same path without a registered
 * id. Entries are appended and never removed, so a handle stays a valid index even after its
 * geometry is released.
 */
#include "engine/render/mesh/mesh_library.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/mesh/activity_props.h"
#include "engine/render/mesh/building_props.h"
#include "engine/render/mesh/gym_props.h"
#include "engine/render/mesh/mesh_builder.h"
#include "engine/render/mesh/mesh_simplify.h"

namespace gr {

namespace {

// Indexed by level, like kLodCellShare below: if kLodCount grows, both tables need a new value,
// since a missing one becomes zero. The last level sits exactly on kFarDetail, which is what makes
// take() drop tiny parts there.
constexpr float kLodDetail[kLodCount] = {1.0f, 0.5f, 0.25f, MeshBuilder::kFarDetail};
// The two coarsest levels are also clustered on a grid of this share of the mesh's radius:
// at the size they are drawn (under 50 and under 24 pixels of radius) a cell is about a pixel.
constexpr float kLodCellShare[kLodCount] = {0.0f, 0.0f, 0.025f, 0.05f};

// Each call of the recipe starts a fresh MeshBuilder, so one draw function serves every level and
// no state leaks between builds.
template <class F>
std::function<Mesh(float)> prim(F draw) {
  return [draw](float detail) {
    MeshBuilder b(detail);
    draw(b);
    return b.take();
  };
}

}  // namespace

MeshLibrary::MeshLibrary() {
  // Unit primitives: 1 m across, centred, so a node's scale sizes them.
  builders_["prim/box"] = prim([](MeshBuilder& b) { b.box({1, 1, 1}); });
  builders_["prim/rounded_box"] = prim([](MeshBuilder& b) { b.roundedBox({1, 1, 1}, 0.15f, 3); });
  builders_["prim/cylinder"] = prim([](MeshBuilder& b) { b.cylinder(0.5f, 1.0f, 24); });
  // The float third argument selects the frustum overload; the top radius of 0 is clamped to a
  // tiny size by the builder.
  builders_["prim/cone"] = prim([](MeshBuilder& b) { b.cylinder(0.5f, 0.0f, 1.0f, 24); });
  builders_["prim/capsule"] = prim([](MeshBuilder& b) { b.capsule(0.25f, 1.0f, 20, 6); });
  builders_["prim/sphere"] = prim([](MeshBuilder& b) { b.sphere(0.5f, 24, 16); });
  builders_["prim/torus"] = prim([](MeshBuilder& b) { b.torus(0.4f, 0.1f, 32, 12); });
  builders_["prim/plane"] = prim([](MeshBuilder& b) { b.plane({1, 1}); });
  // Turning the XZ plane 90 degrees about X stands it upright, so its +Y face looks along +Z.
  builders_["prim/quad"] = prim([](MeshBuilder& b) { b.plane({1, 1}, 1, 1, place({}, {90, 0, 0})); });
  builders_["prim/star"] = prim([](MeshBuilder& b) {
    std::vector<glm::vec2> outline;
    for (int i = 0; i < 10; ++i) {
      // Ten points 36 degrees apart, counter-clockwise as extrusion() requires: i = 0 is the tip
      // at (0, 0.5), i = 1 an inner corner at 126 degrees and radius 0.2.
      const float a = 3.14159265f * 0.5f + 3.14159265f * static_cast<float>(i) / 5.0f;
      const float r = i % 2 ? 0.2f : 0.5f;
      outline.push_back({r * std::cos(a), r * std::sin(a)});
    }
    b.extrusion(outline, 0.15f);
  });
  // Props at real size.
  builders_["prop/bench"] = props::bench;
  builders_["prop/dumbbell"] = props::dumbbell;
  builders_["prop/barbell"] = props::barbell;
  builders_["prop/treadmill"] = props::treadmill;
  builders_["prop/squat_rack"] = props::squatRack;
  builders_["prop/sandbag"] = props::sandbag;
  builders_["prop/boxing_ring"] = props::boxingRing;
  builders_["prop/coin"] = props::coin;
  builders_["prop/toilet_building"] = props::toiletBuilding;
  builders_["prop/pool"] = props::pool;
  builders_["prop/pool_water"] = props::poolWater;
  builders_["prop/shop_counter"] = props::shopCounter;
  builders_["prop/plant"] = props::plant;
  builders_["prop/wall"] = props::wall;
  builders_["prop/wall_window"] = props::windowWall;
  builders_["prop/window"] = props::window;
  builders_["prop/floor"] = props::floorTiles;
  builders_["prop/mat"] = props::mat;
  builders_["prop/baseball_bat"] = props::baseballBat;
  builders_["prop/hammer"] = props::hammer;
  builders_["prop/burger"] = props::burger;
  builders_["prop/skateboard"] = props::skateboard;
}

// Asks for a recipe, not a built mesh, so it builds nothing. Humanoid bodies live only in built_
// and are reported neither here nor by ids().
bool MeshLibrary::has(std::string_view id) const { return builders_.count(std::string(id)) > 0; }

std::vector<std::string> MeshLibrary::ids() const {
  std::vector<std::string> out;
  for (const auto& [id, fn] : builders_) out.push_back(id);
  std::sort(out.begin(), out.end());
  return out;
}

// Bounds and triangle count are read before the mesh is moved away, and they outlive its geometry.
// Level 0 points at the entry itself, so lod(h, 0) takes the cached path.
MeshHandle MeshLibrary::addMesh(std::string name, Mesh mesh, Builder builder) {
  auto e = std::make_unique<Entry>();
  e->name = std::move(name);
  e->bounds = mesh.bounds();
  e->triangles = mesh.triangleCount();
  e->mesh = std::move(mesh);
  e->builder = std::move(builder);
  entries_.push_back(std::move(e));
  const auto h = static_cast<MeshHandle>(entries_.size() - 1);
  entries_.back()->lods[0] = h;
  return h;
}

MeshHandle MeshLibrary::lod(MeshHandle handle, int level) {
  // An invalid handle, kNoMesh included, passes straight through, whereas the accessors below
  // throw on one.
  if (handle < 0 || static_cast<size_t>(handle) >= entries_.size()) return handle;
  level = std::clamp(level, 0, kLodCount - 1);
  Entry* e = entries_[static_cast<size_t>(handle)].get();
  if (e->lods[level] != kNoMesh) return e->lods[level];
  // Coarse entries are stored without a builder, so asking one for another level gives back the
  // same handle.
  if (!e->builder) return handle;
  Mesh built = e->builder(kLodDetail[level]);
  // The cell comes from the full mesh's bounds: a radius of 2 gives cells of 0.05 at level 2 and
  // 0.1 at level 3.
  if (kLodCellShare[level] > 0.0f) built = clusterVertices(built, e->bounds.radius() * kLodCellShare[level]);
  const MeshHandle coarse = addMesh(e->name + "#lod" + std::to_string(level), std::move(built), Builder());
  e = entries_[static_cast<size_t>(handle)].get();  // entries_ may have grown
  e->lods[level] = coarse;
  // A coarse level keeps the full mesh's bounds, so culling never changes with the level.
  entries_[static_cast<size_t>(coarse)]->bounds = e->bounds;
  return coarse;
}

MeshHandle MeshLibrary::find(std::string_view id) {
  const std::string key(id);
  if (auto it = built_.find(key); it != built_.end()) return it->second;
  auto builder = builders_.find(key);
  if (builder == builders_.end()) {
    // insert() reports true only for a new key, which limits the log to once per id. The bad id is
    // not added to built_, so each later call falls through to here again.
    if (reportedUnknown_.insert(key).second)
      log::error("render", "Failed to find mesh '" + key + "': no such id in the mesh library; drawing a box");
    // The recursion ends after one step because the constructor always registers this id.
    return find("prim/box");
  }
  const MeshHandle h = addMesh(key, builder->second(1.0f), builder->second);
  built_[key] = h;
  return h;
}

const Mesh& MeshLibrary::mesh(MeshHandle handle) const { return entries_.at(static_cast<size_t>(handle))->mesh; }
const Bounds& MeshLibrary::bounds(MeshHandle handle) const { return entries_.at(static_cast<size_t>(handle))->bounds; }
size_t MeshLibrary::triangleCount(MeshHandle handle) const {
  return entries_.at(static_cast<size_t>(handle))->triangles;
}

// Only the skinned flag survives in the emptied mesh. Coarser levels can still be built
// afterwards, since lod() uses the builder and the stored bounds, not these vertices.
void MeshLibrary::releaseGeometry(MeshHandle handle) {
  Mesh& m = entries_.at(static_cast<size_t>(handle))->mesh;
  const bool skinned = m.skinned;
  m = Mesh();
  m.skinned = skinned;
}
const std::string& MeshLibrary::name(MeshHandle handle) const { return entries_.at(static_cast<size_t>(handle))->name; }

MeshHandle MeshLibrary::humanoidBody(int build, const BodyLook& look) {
  const int b = std::clamp(build, 0, kBodyBuildCount - 1);
  // Every look field that changes the shape must be part of this key, or two looks would share one
  // mesh. Build 2 with hair 1, hat 0 and gloves gives "humanoid/2/hair1/hat0/gloves".
  const std::string key = "humanoid/" + std::to_string(b) + "/hair" + std::to_string(look.hairStyle) + "/hat" +
                          std::to_string(look.hatStyle) + (look.gloves ? "/gloves" : "");
  if (auto it = built_.find(key); it != built_.end()) return it->second;
  // The look is captured by value because lod() may run this long after the caller's object is
  // gone.
  Builder builder = [b, look](float detail) { return buildBody(b, look, detail); };
  const MeshHandle h = addMesh(key, builder(1.0f), builder);
  built_[key] = h;
  return h;
}

}  // namespace gr
