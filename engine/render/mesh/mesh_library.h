#pragma once
// MeshLibrary: every mesh the game can show, by id, built on first use.
// - Ids: "prim/box", "prim/sphere", ... (unit-sized primitives a MeshVisual scales) and
//   "prop/bench", "prop/pool", ... (composed props at real size).
// - Handles are dense indices, stable for the library's life, so the GL side keeps its
//   buffers in a plain vector and a MeshVisual caches its handle.
// - An unknown id logs once ("Failed to find mesh ...") and resolves to the box, so bad scene
//   data shows a visible stand-in instead of nothing.
// - Humanoid bodies are skinned meshes of this library too: one per build and look.
// - Levels of detail: lod(handle, 1..3) are the same mesh with a half, a quarter and an eighth
//   of the segments (round things stay round; level 3 also drops its tiny parts), built on
//   first use. A software rasterizer shades vertices on one thread, so far props and shadows
//   use them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/mesh/mesh.h"
#include "engine/render/rig/humanoid_parts.h"

namespace gr {

using MeshHandle = int32_t;
inline constexpr MeshHandle kNoMesh = -1;
inline constexpr int kLodCount = 4;

class MeshLibrary {
 public:
  MeshLibrary();

  MeshHandle find(std::string_view id);
  bool has(std::string_view id) const;
  std::vector<std::string> ids() const;  // every id find() accepts, sorted

  // The handle of `handle`'s level of detail 0..3 (0: itself; clamped).
  MeshHandle lod(MeshHandle handle, int level);

  // The geometry; empty after releaseGeometry() (bounds and counts stay).
  const Mesh& mesh(MeshHandle handle) const;
  const Bounds& bounds(MeshHandle handle) const;  // local bounds
  size_t triangleCount(MeshHandle handle) const;
  // Drops the CPU copy once the GPU has its own (the renderer does this after uploading).
  void releaseGeometry(MeshHandle handle);
  const std::string& name(MeshHandle handle) const;
  size_t size() const { return entries_.size(); }  // meshes built so far

  // The skinned body of build 0..5 (clamped) wearing `look`, at level of detail 0.
  MeshHandle humanoidBody(int build, const BodyLook& look);

 private:
  using Builder = std::function<Mesh(float detail)>;
  struct Entry {
    std::string name;
    Mesh mesh;
    Bounds bounds;
    size_t triangles = 0;
    Builder builder;  // rebuilds at another detail (empty: no coarser levels)
    MeshHandle lods[kLodCount] = {kNoMesh, kNoMesh, kNoMesh, kNoMesh};
  };
  MeshHandle addMesh(std::string name, Mesh mesh, Builder builder);

  std::unordered_map<std::string, Builder> builders_;
  std::unordered_map<std::string, MeshHandle> built_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_set<std::string> reportedUnknown_;
};

}  // namespace gr
