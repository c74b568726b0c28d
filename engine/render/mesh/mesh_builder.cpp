/*
 * Generates primitive shapes as indexed triangles and gathers them into one mesh. A shape call
 * first scales its segment counts by the detail level, then fills a temporary Mesh centred on its
 * own origin, and finally passes it to add(), which applies the top of the transform stack and the
 * current colour. For far meshes add() also notes where each part begins, and take() uses those
 * notes to leave out parts too small to matter. Everything must therefore enter through add(), and
 * color() and push() must come before the shapes they affect.
 */
#include "engine/render/mesh/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gr {

namespace {

// The lower limit for sizes, so a zero or negative dimension still gives a thin solid with usable
// normals instead of a division by zero.
constexpr float kTiny = 1e-4f;
constexpr float kPi = glm::pi<float>();

float positive(float v) { return std::max(v, kTiny); }
int atLeast(int v, int lo) { return std::max(v, lo); }

// Splits along the diagonal from a to c. The corners must run counter-clockwise as seen from the
// front.
void quad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// New vertices are white because add() multiplies in the builder's colour later.
uint32_t vertex(Mesh& m, const glm::vec3& p, const glm::vec3& n) {
  m.vertices.push_back({p, n, glm::vec4(1.0f)});
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// A grid of (cols+1) x (rows+1) vertices emitted row by row from `base`; its triangles face
// along column direction x row direction.
void gridIndices(Mesh& m, uint32_t base, int cols, int rows) {
  // A row has one vertex more than it has cells. On round shapes the extra column repeats the
  // first position, so the seam closes without wrapping indices.
  const uint32_t stride = static_cast<uint32_t>(cols + 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const uint32_t i = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
      quad(m, i, i + 1, i + stride + 1, i + stride);
    }
}

// A flat disc facing `up` (+1 or -1 along Y) at height y.
void disc(Mesh& m, float radius, float y, float up, int segments) {
  const uint32_t centre = vertex(m, {0, y, 0}, {0, up, 0});
  // The first rim point is repeated at the end, so a + 1 is valid for the last triangle. Angles
  // run from +Z to +X, which is counter-clockwise seen from above; the downward disc swaps two
  // indices to face the other way.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    vertex(m, {radius * std::sin(a), y, radius * std::cos(a)}, {0, up, 0});
  }
  for (int i = 0; i < segments; ++i) {
    const uint32_t a = centre + 1 + static_cast<uint32_t>(i);
    if (up > 0)
      m.indices.insert(m.indices.end(), {centre, a, a + 1});
    else
      m.indices.insert(m.indices.end(), {centre, a + 1, a});
  }
}

// Grid samples of one rounded-box axis: edge band, flat middle, edge band.
std::vector<float> roundedSamples(float inner, float radius, int segments) {
  // Returns 2 * (segments + 1) ascending values. With inner 0.1, radius 0.02 and 2 segments they
  // are -0.12, -0.114, -0.1, 0.1, 0.114, 0.12: the bands at the ends get rounded and the wide step
  // in the middle stays flat.
  std::vector<float> s;
  for (int k = 0; k <= segments; ++k)
    s.push_back(-inner - radius * std::cos(0.5f * kPi * static_cast<float>(k) / static_cast<float>(segments)));
  for (int k = segments; k >= 0; --k)
    s.push_back(inner + radius * std::cos(0.5f * kPi * static_cast<float>(k) / static_cast<float>(segments)));
  return s;
}

float cross2(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

bool insideTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
  // Holds for counter-clockwise triangles only. Points on an edge count as inside, so a corner
  // that merely touches a candidate ear also blocks it.
  return cross2(b - a, p - a) >= 0.0f && cross2(c - b, p - b) >= 0.0f && cross2(a - c, p - c) >= 0.0f;
}

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one.
float signedArea(const std::vector<glm::vec2>& poly) {
  float area = 0.0f;
  for (size_t i = 0; i < poly.size(); ++i) area += cross2(poly[i], poly[(i + 1) % poly.size()]);
  return 0.5f * area;
}

}  // namespace

// The matrix is translation * rotation * scale, so a point is scaled first, then turned, then
// moved. The angles are applied about X, then Y, then Z.
glm::mat4 place(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m *= glm::mat4_cast(glm::quat(glm::radians(eulerDegrees)));
  return glm::scale(m, scale);
}

// Ear clipping: cuts off one convex corner at a time until a triangle is left. The result indexes
// the caller's outline and winds counter-clockwise whichever way the outline runs. A simple
// polygon of n corners gives n - 2 triangles, so an L shape with 6 corners gives 4. Fewer than 3
// points give an empty list.
std::vector<uint32_t> triangulatePolygon(const std::vector<glm::vec2>& outline) {
  std::vector<uint32_t> out;
  if (outline.size() < 3) return out;
  std::vector<uint32_t> ring(outline.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<uint32_t>(i);
  // Only the index ring is reversed; the indices still refer to the outline as it was passed in.
  if (signedArea(outline) < 0.0f) std::reverse(ring.begin(), ring.end());
  // An upper bound on the passes, on top of the stop below when no ear is found.
  size_t guard = ring.size() * ring.size();
  while (ring.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (size_t i = 0; i < ring.size() && !clipped; ++i) {
      const uint32_t ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i], ic = ring[(i + 1) % ring.size()];
      const glm::vec2 &a = outline[ia], &b = outline[ib], &c = outline[ic];
      // Zero is rejected too, so a corner on a straight line is not cut off as an empty triangle.
      if (cross2(b - a, c - b) <= 0.0f) continue;  // reflex corner: not an ear
      bool blocked = false;
      for (uint32_t j : ring)
        if (j != ia && j != ib && j != ic && insideTriangle(outline[j], a, b, c)) blocked = true;
      if (blocked) continue;
      out.insert(out.end(), {ia, ib, ic});
      ring.erase(ring.begin() + static_cast<long>(i));
      clipped = true;
    }
    if (!clipped) break;  // not a simple polygon: keep what we have
  }
  if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

// The identity at the bottom of the stack means stack_.back() is valid from the start.
MeshBuilder::MeshBuilder(float detail) : detail_(std::clamp(detail, 0.05f, 4.0f)) { stack_.push_back(glm::mat4(1.0f)); }

// Scales a count that goes around a shape, with a floor of 5, or of the requested count if that is
// smaller. At detail 0.1, 24 becomes 2 and is raised to 5, while a requested 4 stays 4.
int MeshBuilder::around(int segments) const {
  return std::max(std::min(segments, 5), static_cast<int>(std::lround(static_cast<float>(segments) * detail_)));
}

// For counts along a length or across a curve, where a single segment is still a valid shape. At
// detail 0.25, 6 gives 1.5, which rounds to 2.
int MeshBuilder::along(int segments) const {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(segments) * detail_)));
}

MeshBuilder& MeshBuilder::color(const glm::vec4& rgba) {
  color_ = rgba;
  return *this;
}

MeshBuilder& MeshBuilder::push(const glm::mat4& m) {
  // The new matrix multiplies on the right, so it works inside the space of the one already in
  // force, and nested pushes add up.
  stack_.push_back(stack_.back() * m);
  return *this;
}

MeshBuilder& MeshBuilder::pop() {
  // The bottom identity is never removed, so a surplus pop() does nothing.
  if (stack_.size() > 1) stack_.pop_back();
  return *this;
}

// The shape is appended first, then only the vertices from `first` onwards are tinted, so earlier
// parts keep their colours. The bounds are measured after the transform, in the finished mesh's
// space, which makes the sizes of parts comparable in take().
void MeshBuilder::add(const Mesh& mesh, const glm::mat4& local) {
  const size_t first = mesh_.vertices.size();
  const size_t firstIndex = mesh_.indices.size();
  mesh_.append(mesh, stack_.back() * local);
  Bounds bounds;
  for (size_t i = first; i < mesh_.vertices.size(); ++i) {
    mesh_.vertices[i].color *= color_;
    bounds.add(mesh_.vertices[i].position);
  }
  // Only the start offsets are stored. A part ends where the next one starts, so parts must stay
  // in the order they were added.
  if (far()) parts_.push_back({first, firstIndex, bounds});
}

// Without recorded parts the mesh is handed over as it is. Otherwise a new mesh is assembled from
// the parts whose bounding radius reaches the given share of the whole prop's radius. The
// transform stack and the colour are not reset.
Mesh MeshBuilder::take() {
  if (parts_.empty()) return std::move(mesh_);
  Bounds whole;
  for (const Part& p : parts_) whole.add(p.bounds);
  const float smallest = whole.radius() * kFarPartShare;
  Mesh kept;
  kept.skinned = mesh_.skinned;
  for (size_t i = 0; i < parts_.size(); ++i) {
    const Part& p = parts_[i];
    if (p.bounds.radius() < smallest) continue;
    const size_t endVertex = i + 1 < parts_.size() ? parts_[i + 1].firstVertex : mesh_.vertices.size();
    const size_t endIndex = i + 1 < parts_.size() ? parts_[i + 1].firstIndex : mesh_.indices.size();
    // The shift can be negative; unsigned wrap-around still gives the right index. If 40 vertices
    // are kept and the part began at 100, the shift stands for -60 and index 105 becomes 45.
    const auto shift = static_cast<uint32_t>(kept.vertices.size()) - static_cast<uint32_t>(p.firstVertex);
    kept.vertices.insert(kept.vertices.end(), mesh_.vertices.begin() + static_cast<long>(p.firstVertex),
                         mesh_.vertices.begin() + static_cast<long>(endVertex));
    for (size_t k = p.firstIndex; k < endIndex; ++k) kept.indices.push_back(mesh_.indices[k] + shift);
  }
  parts_.clear();
  if (kept.empty()) return std::move(mesh_);  // all small alike (a scatter of seeds): keep them
  mesh_ = Mesh();
  return kept;
}

// The faces share no vertices, 24 in all, because each corner needs a different normal on each of
// its three faces.
void MeshBuilder::box(const glm::vec3& size, const glm::mat4& local) {
  const glm::vec3 h = glm::max(size, glm::vec3(kTiny)) * 0.5f;
  Mesh m;
  // Each face: normal axis, and two in-plane axes forming a right-handed basis with it.
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // u is a unit axis at right angles to n, and v = n x u completes the basis so that u x v = n.
    // That makes the corner order below counter-clockwise from outside.
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, n.y) : glm::vec3(-n.z, 0, n.x);
    const glm::vec3 v = glm::cross(n, u);
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i < 4; ++i) {
      const float su = (i == 1 || i == 2) ? 1.0f : -1.0f;
      const float sv = (i >= 2) ? 1.0f : -1.0f;
      // n, u and v lie along different axes, so their sum has +1 or -1 in each component, and
      // multiplying by h gives a corner of the box.
      vertex(m, (n + u * su + v * sv) * h, n);
    }
    quad(m, base, base + 1, base + 2, base + 3);
  }
  add(m, local);
}

void MeshBuilder::roundedBox(const glm::vec3& size, float radius, int segments, const glm::mat4& local) {
  // Far away, a rounding of less than one segment is not worth its vertices: a plain box.
  if (static_cast<float>(segments) * detail_ < 0.99f) {
    box(size, local);
    return;
  }
  const glm::vec3 h = glm::max(size, glm::vec3(kTiny)) * 0.5f;
  // A radius beyond the smallest half size would turn the inner box inside out, so it is limited
  // to that.
  const float r = std::clamp(radius, kTiny, std::min({h.x, h.y, h.z}));
  const glm::vec3 inner = h - glm::vec3(r);
  segments = atLeast(along(segments), 1);
  const std::vector<float> sx = roundedSamples(inner.x, r, segments);
  const std::vector<float> sy = roundedSamples(inner.y, r, segments);
  const std::vector<float> sz = roundedSamples(inner.z, r, segments);
  // The three sample lists have equal length, so n serves both running axes of a face.
  const int n = static_cast<int>(sx.size());
  Mesh m;
  // face: which axis is fixed, at which sign, and the two running axes (u, v) so u x v = normal.
  struct Face {
    int axis;
    float sign;
    int u;
    int v;
  };
  const Face faces[6] = {{0, 1, 1, 2}, {0, -1, 2, 1}, {1, 1, 2, 0}, {1, -1, 0, 2}, {2, 1, 0, 1}, {2, -1, 1, 0}};
  const std::vector<float>* samples[3] = {&sx, &sy, &sz};
  for (const Face& f : faces) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        glm::vec3 p;
        p[f.axis] = f.sign * h[f.axis];
        p[f.u] = (*samples[f.u])[static_cast<size_t>(i)];
        p[f.v] = (*samples[f.v])[static_cast<size_t>(j)];
        // The point starts on the sharp box. Its nearest point on the inner box is the centre of
        // rounding, and the vertex is put r away from there in the same direction. Over the flat
        // middle this changes nothing. On an edge the offset is (r, r), a 45 degree normal, and
        // the neighbouring face computes the same vertex, so the faces join without a crack or a
        // shading seam.
        const glm::vec3 core = glm::clamp(p, -inner, inner);
        glm::vec3 normal = p - core;
        const float len = glm::length(normal);
        normal = len > 1e-6f ? normal / len : glm::vec3(0.0f);
        if (len <= 1e-6f) normal[f.axis] = f.sign;
        vertex(m, core + normal * r, normal);
      }
    gridIndices(m, base, n - 1, n - 1);
  }
  add(m, local);
}

// Centred on the origin with its axis along Y; different radii give a frustum. The caps have their
// own vertices, so the rim stays a hard edge, and they use the same segment count, so their rims
// line up with the side.
void MeshBuilder::cylinder(float radiusBottom, float radiusTop, float height, int segments, bool caps,
                           const glm::mat4& local) {
  segments = atLeast(around(segments), 3);
  const float r0 = positive(radiusBottom), r1 = positive(radiusTop), hh = positive(height) * 0.5f;
  // The side normal leans by the slope of the frustum.
  const float slope = (r0 - r1) / (2.0f * hh);
  Mesh m;
  const uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (int ring = 0; ring < 2; ++ring) {
    const float radius = ring == 0 ? r0 : r1, y = ring == 0 ? -hh : hh;
    for (int i = 0; i <= segments; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      const glm::vec3 dir{std::sin(a), 0.0f, std::cos(a)};
      vertex(m, dir * radius + glm::vec3(0, y, 0), glm::normalize(dir + glm::vec3(0, slope, 0)));
    }
  }
  gridIndices(m, base, segments, 1);
  if (caps) {
    disc(m, r0, -hh, -1.0f, segments);
    disc(m, r1, hh, 1.0f, segments);
  }
  add(m, local);
}

// Builds a cylinder as long as the distance from a to b, turns +Y onto that direction and moves it
// to the midpoint. Ends closer than kTiny have no usable direction, so nothing is added.
void MeshBuilder::tube(const glm::vec3& a, const glm::vec3& b, float radius, int segments, bool caps) {
  const glm::vec3 d = b - a;
  const float len = glm::length(d);
  if (len < kTiny) return;
  const glm::vec3 dir = d / len;
  const glm::quat q = glm::quat(glm::vec3(0, 1, 0), dir);
  const glm::mat4 m = glm::translate(glm::mat4(1.0f), (a + b) * 0.5f) * glm::mat4_cast(q);
  cylinder(radius, radius, len, segments, caps, m);
}

// `height` is the full length including both domes, and `rings` counts the rows of one dome. If
// the height is less than twice the radius, the straight part becomes 0 and the result is a sphere
// of the full radius, taller than requested.
void MeshBuilder::capsule(float radius, float height, int segments, int rings, const glm::mat4& local) {
  segments = atLeast(around(segments), 3);
  rings = atLeast(along(rings), 1);
  const float r = positive(radius);
  const float half = std::max(positive(height) * 0.5f - r, 0.0f);  // half the straight part
  Mesh m;
  const uint32_t base = static_cast<uint32_t>(m.vertices.size());
  const int rows = 2 * rings + 2;
  for (int row = 0; row < rows; ++row) {
    // Bottom hemisphere rows 0..rings, top hemisphere rows rings+1..2*rings+1.
    const bool top = row > rings;
    // The equator is emitted twice, at -half and at +half, by giving rows rings and rings + 1 the
    // same k. The strip between those two rows is the straight wall.
    const int k = top ? row - 1 : row;
    const float phi = -0.5f * kPi + kPi * static_cast<float>(k) / static_cast<float>(2 * rings);
    const float y = r * std::sin(phi) + (top ? half : -half);
    const float ringRadius = r * std::cos(phi);
    for (int i = 0; i <= segments; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      const glm::vec3 n{std::cos(phi) * std::sin(a), std::sin(phi), std::cos(phi) * std::cos(a)};
      vertex(m, {ringRadius * std::sin(a), y, ringRadius * std::cos(a)}, n);
    }
  }
  gridIndices(m, base, segments, rows - 1);
  add(m, local);
}

// A grid of latitude rows from the bottom pole to the top. The pole rows hold segments + 1
// vertices at one spot, so one triangle of each quad there has no area. At least 3 segments and 3
// rings are kept so the shape has volume.
void MeshBuilder::sphere(float radius, int segments, int rings, const glm::mat4& local) {
  segments = atLeast(around(segments), 3);
  rings = atLeast(along(rings), 3);
  const float r = positive(radius);
  Mesh m;
  for (int row = 0; row <= rings; ++row) {
    const float phi = -0.5f * kPi + kPi * static_cast<float>(row) / static_cast<float>(rings);
    for (int i = 0; i <= segments; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      const glm::vec3 n{std::cos(phi) * std::sin(a), std::sin(phi), std::cos(phi) * std::cos(a)};
      vertex(m, n * r, n);
    }
  }
  gridIndices(m, 0, segments, rings);
  add(m, local);
}

// The ring lies flat around the Y axis. `segments` goes around it and `sides` around the tube,
// with at least 4 sides so the tube keeps a cross-section.
void MeshBuilder::torus(float majorRadius, float minorRadius, int segments, int sides, const glm::mat4& local) {
  segments = atLeast(around(segments), 3);
  sides = atLeast(along(sides), 4);
  const float R = positive(majorRadius), r = positive(minorRadius);
  Mesh m;
  for (int s = 0; s <= sides; ++s) {
    const float b = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
    for (int i = 0; i <= segments; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      // Within this loop the name hides the member function around(), which is called above it.
      const glm::vec3 around{std::sin(a), 0.0f, std::cos(a)};
      const glm::vec3 n = around * std::cos(b) + glm::vec3(0, std::sin(b), 0);
      vertex(m, around * R + n * r, n);
    }
  }
  gridIndices(m, 0, segments, sides);
  add(m, local);
}

// The outline lies in XY and the depth is centred on z = 0. Fewer than three points add nothing.
void MeshBuilder::extrusion(const std::vector<glm::vec2>& outline, float depth, const glm::mat4& local) {
  if (outline.size() < 3) return;
  std::vector<glm::vec2> poly = outline;
  // The side normals (e.y, -e.x) point outwards only for a counter-clockwise outline. The
  // triangles are computed from the reordered copy, so their indices match the vertices written
  // below.
  if (signedArea(poly) < 0.0f) std::reverse(poly.begin(), poly.end());
  const float hz = positive(depth) * 0.5f;
  const std::vector<uint32_t> tris = triangulatePolygon(poly);
  Mesh m;
  for (int side = 0; side < 2; ++side) {
    const float z = side == 0 ? hz : -hz;
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (const glm::vec2& p : poly) vertex(m, {p.x, p.y, z}, {0, 0, side == 0 ? 1.0f : -1.0f});
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      if (side == 0)
        m.indices.insert(m.indices.end(), {base + tris[t], base + tris[t + 1], base + tris[t + 2]});
      else
        m.indices.insert(m.indices.end(), {base + tris[t], base + tris[t + 2], base + tris[t + 1]});
    }
  }
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    const glm::vec2 e = b - a;
    // Repeated points, such as a closing copy of the first, make an edge without direction, which
    // cannot be normalised.
    if (glm::length(e) < 1e-7f) continue;
    const glm::vec3 n = glm::normalize(glm::vec3(e.y, -e.x, 0.0f));
    const uint32_t base = vertex(m, {a.x, a.y, hz}, n);
    vertex(m, {a.x, a.y, -hz}, n);
    vertex(m, {b.x, b.y, -hz}, n);
    vertex(m, {b.x, b.y, hz}, n);
    quad(m, base, base + 1, base + 2, base + 3);
  }
  add(m, local);
}

// A flat grid facing up, with no underside; size.y is the extent along Z.
void MeshBuilder::plane(const glm::vec2& size, int cellsX, int cellsZ, const glm::mat4& local) {
  cellsX = atLeast(along(cellsX), 1);
  cellsZ = atLeast(along(cellsZ), 1);
  const glm::vec2 h = glm::max(size, glm::vec2(kTiny)) * 0.5f;
  Mesh m;
  for (int z = 0; z <= cellsZ; ++z)
    for (int x = 0; x <= cellsX; ++x) {
      const float fx = -h.x + 2.0f * h.x * static_cast<float>(x) / static_cast<float>(cellsX);
      const float fz = h.y - 2.0f * h.y * static_cast<float>(z) / static_cast<float>(cellsZ);
      vertex(m, {fx, 0.0f, fz}, {0, 1, 0});
    }
  // Rows run from +Z to -Z: +X x -Z faces up.
  gridIndices(m, 0, cellsX, cellsZ);
  add(m, local);
}

// Revolves the profile around Y. It must run with the outside on its right, such as upwards along
// an outer wall, or normals and faces both point inwards. Ends that are not at radius 0 are left
// open.
void MeshBuilder::lathe(const std::vector<LathePoint>& profile, int segments, bool smooth, const glm::mat4& local) {
  if (profile.size() < 2) return;
  segments = atLeast(around(segments), 3);
  // Outward 2D normal (radius, y) of each profile segment.
  std::vector<glm::vec2> segNormals;
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    const glm::vec2 d{profile[i + 1].radius - profile[i].radius, profile[i + 1].y - profile[i].y};
    const float len = glm::length(d);
    segNormals.push_back(len > 1e-7f ? glm::vec2(d.y, -d.x) / len : glm::vec2(1, 0));
  }
  Mesh m;
  auto ring = [&](const LathePoint& p, glm::vec2 n2) {
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= segments; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      const glm::vec3 dir{std::sin(a), 0.0f, std::cos(a)};
      vertex(m, dir * std::max(p.radius, 0.0f) + glm::vec3(0, p.y, 0),
             glm::normalize(dir * n2.x + glm::vec3(0, n2.y, 0)));
    }
    return first;
  };
  // Smooth profiles share one ring per point, with the average of the neighbouring segment
  // normals: a base (0, -1) meeting a wall (1, 0) gives (0.71, -0.71). Opposite normals cancel out
  // and fall back to (1, 0).
  if (smooth) {
    for (size_t i = 0; i < profile.size(); ++i) {
      glm::vec2 n{0.0f};
      if (i > 0) n += segNormals[i - 1];
      if (i < segNormals.size()) n += segNormals[i];
      ring(profile[i], glm::length(n) > 1e-6f ? glm::normalize(n) : glm::vec2(1, 0));
    }
    gridIndices(m, 0, segments, static_cast<int>(profile.size()) - 1);
  } else {
    // Each segment gets two rings of its own carrying its normal, so the shading breaks at each
    // profile point.
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
      const uint32_t first = ring(profile[i], segNormals[i]);
      ring(profile[i + 1], segNormals[i]);
      gridIndices(m, first, segments, 1);
    }
  }
  add(m, local);
}

}  // namespace gr
