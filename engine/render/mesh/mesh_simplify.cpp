/*
 * Shrinks a mesh by merging similar vertices that share a grid cell. One pass assigns each vertex
 * to a merged one and sums positions and normals, a second turns the sums into averages, and a
 * third rewrites the triangles through the old-to-new index table.
 */
#include "engine/render/mesh/mesh_simplify.h"

#include <cmath>
#include <unordered_map>

namespace gr {

namespace {

// Vertices merge only when all of these fields match, so a colour border or a change of joint
// survives even inside one cell.
struct Key {
  int32_t x, y, z;
  int8_t nx, ny, nz;
  uint8_t joint, slot;
  uint32_t color;
  bool operator==(const Key&) const = default;
};

struct KeyHash {
  size_t operator()(const Key& k) const {
    size_t h = static_cast<size_t>(k.x) * 73856093u ^ static_cast<size_t>(k.y) * 19349663u ^
               static_cast<size_t>(k.z) * 83492791u;
    h ^= (static_cast<size_t>(k.color) + 0x9e3779b9u + (h << 6) + (h >> 2));
    // Adding 2 turns -1..1 into 1..3, which fits three bits and keeps a negative sign from
    // flooding the higher ones.
    h ^= static_cast<size_t>((k.nx + 2) | ((k.ny + 2) << 3) | ((k.nz + 2) << 6) | (k.joint << 9) | (k.slot << 17));
    return h;
  }
};

uint32_t packColor(const glm::vec4& c) {
  const glm::uvec4 b = glm::uvec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
  return b.r | (b.g << 8) | (b.b << 16) | (b.a << 24);
}

// 26 directions (each component rounded to -1, 0 or 1): the faces of a box and its bevels.
int8_t bucket(float n) { return static_cast<int8_t>(std::lround(n * 1.2f)); }

}  // namespace

Mesh clusterVertices(const Mesh& mesh, float cellSize) {
  if (cellSize <= 0.0f || mesh.empty()) return mesh;
  Mesh out;
  out.skinned = mesh.skinned;
  std::unordered_map<Key, uint32_t, KeyHash> cells;
  std::vector<uint32_t> remap(mesh.vertices.size());
  std::vector<glm::vec3> sums;  // position sums of each new vertex
  std::vector<int> counts;
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vertex& v = mesh.vertices[i];
    // floor, not truncation: otherwise -0.01 and 0.01 would both land in cell 0, making it twice
    // as wide.
    const glm::ivec3 cell = glm::ivec3(glm::floor(v.position / cellSize));
    const Key key{cell.x,
                  cell.y,
                  cell.z,
                  bucket(v.normal.x),
                  bucket(v.normal.y),
                  bucket(v.normal.z),
                  v.joint,
                  v.slot,
                  packColor(v.color)};
    auto [it, fresh] = cells.try_emplace(key, static_cast<uint32_t>(out.vertices.size()));
    if (fresh) {
      out.vertices.push_back(v);
      // The copy keeps the first vertex's other fields, but its normal is cleared because it is
      // added again below.
      out.vertices.back().normal = glm::vec3(0.0f);
      sums.push_back(glm::vec3(0.0f));
      counts.push_back(0);
    }
    const uint32_t n = it->second;
    out.vertices[n].normal += v.normal;
    sums[n] += v.position;
    ++counts[n];
    remap[i] = n;
  }
  for (size_t n = 0; n < out.vertices.size(); ++n) {
    Vertex& v = out.vertices[n];
    v.position = sums[n] / static_cast<float>(counts[n]);
    const float len = glm::length(v.normal);
    // A near-zero sum has no direction, so up stands in and avoids a division by zero.
    v.normal = len > 1e-6f ? v.normal / len : glm::vec3(0, 1, 0);
  }
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t a = remap[mesh.indices[t]], b = remap[mesh.indices[t + 1]], c = remap[mesh.indices[t + 2]];
    if (a == b || b == c || a == c) continue;
    out.indices.insert(out.indices.end(), {a, b, c});
  }
  return out;
}

}  // namespace gr
