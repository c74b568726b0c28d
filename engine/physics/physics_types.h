#pragma once
// Query inputs and outputs shared by the PhysicsWorld queries.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

namespace gr {

class Collider;
class RigidBody;
class Node;

// Which colliders a query may return.
// - `tag` empty: any tag; otherwise the collider's node tag must match exactly.
// - `ignore`: this node and its descendants are skipped (the caster itself).
// - Triggers are skipped unless `hitTriggers`.
struct QueryFilter {
  uint32_t layerMask = 0xffffffffu;
  std::string tag;
  bool hitTriggers = false;
  const Node* ignore = nullptr;
};

struct RaycastHit {
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Node& node() const;
};

// Force modes of RigidBody::addForce / addTorque (velocity change after one step, mass m, step dt):
// Force F -> F*dt/m, Acceleration a -> a*dt, Impulse J -> J/m, VelocityChange v -> v.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a RigidBody may not move along / turn about (world axes). Combine with |.
enum class RigidBodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1 << 0,
  FreezePositionY = 1 << 1,
  FreezePositionZ = 1 << 2,
  FreezeRotationX = 1 << 3,
  FreezeRotationY = 1 << 4,
  FreezeRotationZ = 1 << 5,
  FreezePosition = 7,
  FreezeRotation = 7 << 3,
  FreezeAll = 63,
};
inline RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
  return RigidBodyConstraints(uint32_t(a) | uint32_t(b));
}
inline bool any(RigidBodyConstraints a, RigidBodyConstraints b) { return (uint32_t(a) & uint32_t(b)) != 0; }

}  // namespace gr
