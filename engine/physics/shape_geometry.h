#pragma once
// Facets of the basic shapes in world space, wound so cross(v1 - v0, v2 - v0) points outward
// (the navmesh baker reads that as the face's up side). Internal to engine/physics and nav.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace gr::geometry {

struct Mesh {
  std::vector<glm::vec3>& vertices;
  std::vector<int>& indices;
};

void addBox(Mesh out, const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents);
void addSphere(Mesh out, const glm::vec3& center, float radius);
// A capsule approximated by an octagonal prism of its full length along `axis` (unit, world).
void addCapsule(Mesh out, const glm::vec3& center, const glm::vec3& axis, float radius, float height);
glm::vec3 closestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p);

}  // namespace gr::geometry
