/*
 * Turns boxes, spheres and capsules into triangles appended to the caller's vertex and index
 * lists. Each shape works out its corner points and hands them to addFacing(), directly or through
 * addQuad(), with its own centre as the inside point that decides the winding. Corners can
 * therefore be listed in either direction around a face. Mesh is passed by value but holds
 * references, so the appends reach the caller's vectors.
 */
#include "engine/physics/shape_geometry.h"

#include <cmath>

namespace gr::geometry {

namespace {

constexpr float kPi = 3.14159265358979f;

// Adds one triangle, flipped if needed so its normal points away from `inside`.
void addFacing(Mesh out, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& inside) {
  const glm::vec3 n = glm::cross(b - a, c - a);
  // Indices start at the current vertex count, so shapes can be appended one after another to the
  // same lists. Vertices are not shared between triangles.
  const int base = static_cast<int>(out.vertices.size());
  out.vertices.push_back(a);
  out.vertices.push_back(b);
  out.vertices.push_back(c);
  const bool flip = glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f;
  out.indices.insert(out.indices.end(), {base, flip ? base + 2 : base + 1, flip ? base + 1 : base + 2});
}

// The corners must follow the outline, since the quad is split along the diagonal from a to c.
void addQuad(Mesh out, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
             const glm::vec3& inside) {
  addFacing(out, a, b, c, inside);
  addFacing(out, a, c, d, inside);
}

}  // namespace

void addBox(Mesh out, const glm::vec3& center, const glm::quat& rot, const glm::vec3& halfExtents) {
  // With zero thickness both large faces would pass through the centre, and addFacing() could not
  // tell outside from inside. Half extents (2, 0, 3) become (2, 0.0001, 3).
  const glm::vec3 h = glm::max(halfExtents, glm::vec3(1e-4f));  // flat boxes still face up
  auto corner = [&](float x, float y, float z) { return center + rot * glm::vec3(x * h.x, y * h.y, z * h.z); };
  const glm::vec3 c[8] = {corner(-1, -1, -1), corner(1, -1, -1), corner(1, 1, -1), corner(-1, 1, -1),
                          corner(-1, -1, 1),  corner(1, -1, 1),  corner(1, 1, 1),  corner(-1, 1, 1)};
  addQuad(out, c[0], c[1], c[2], c[3], center);  // -z
  addQuad(out, c[4], c[5], c[6], c[7], center);  // +z
  addQuad(out, c[0], c[4], c[7], c[3], center);  // -x
  addQuad(out, c[1], c[5], c[6], c[2], center);  // +x
  addQuad(out, c[3], c[2], c[6], c[7], center);  // +y
  addQuad(out, c[0], c[1], c[5], c[4], center);  // -y
}

void addSphere(Mesh out, const glm::vec3& center, float r) {
  constexpr int kSlices = 8, kStacks = 6;
  auto point = [&](int stack, int slice) {
    const float theta = kPi * static_cast<float>(stack) / kStacks;
    const float phi = 2.0f * kPi * static_cast<float>(slice) / kSlices;
    return center + r * glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
  };
  for (int i = 0; i < kStacks; ++i)
    for (int j = 0; j < kSlices; ++j) {
      const glm::vec3 a = point(i, j), b = point(i, j + 1), c = point(i + 1, j + 1), d = point(i + 1, j);
      // At the top pole a and b coincide, and at the bottom one c and d do, so the triangle that
      // would have no area is skipped there. That leaves 96 - 16 = 80 triangles.
      if (i > 0) addFacing(out, a, b, c, center);
      if (i < kStacks - 1) addFacing(out, a, c, d, center);
    }
}

void addCapsule(Mesh out, const glm::vec3& center, const glm::vec3& axis, float radius, float height) {
  constexpr int kSides = 8;
  // The helper must not be parallel to the axis, or the cross product would be zero and
  // normalize() would divide by zero. An upright axis (0, 1, 0) therefore takes the x helper.
  const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(axis, helper));
  const glm::vec3 v = glm::cross(axis, u);
  const glm::vec3 top = center + axis * (height * 0.5f), bottom = center - axis * (height * 0.5f);
  for (int i = 0; i < kSides; ++i) {
    const float a0 = 2.0f * kPi * static_cast<float>(i) / kSides, a1 = 2.0f * kPi * static_cast<float>(i + 1) / kSides;
    const glm::vec3 r0 = radius * (std::cos(a0) * u + std::sin(a0) * v);
    const glm::vec3 r1 = radius * (std::cos(a1) * u + std::sin(a1) * v);
    addQuad(out, bottom + r0, bottom + r1, top + r1, top + r0, center);
    addFacing(out, top, top + r0, top + r1, center);
    addFacing(out, bottom, bottom + r0, bottom + r1, center);
  }
}

glm::vec3 closestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A segment of no length would divide by zero below. Otherwise t is clamped to the ends: from
  // (0, 0, 0) to (4, 0, 0), the point (6, 1, 0) gives 24 / 16 = 1.5, cut to 1, so b.
  if (len2 <= 0.0f) return a;
  const float t = glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

}  // namespace gr::geometry
