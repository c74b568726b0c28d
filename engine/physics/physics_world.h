#pragma once
// PhysicsWorld: the Bullet world of one engine (gravity -9.81 on Y, fixed step 0.02 s).
// - Engine::frame calls step() then dispatchCallbacks() once per fixed step, after every
//   fixedUpdate. step() applies node moves and component changes, simulates, writes dynamic
//   poses back to their nodes and works out which pairs began or ended touching.
// - dispatchCallbacks() delivers onTriggerEnter / onTriggerExit / onCollisionEnter once per
//   pair to every enabled behaviour of both nodes (and of the RigidBody's node when a collider
//   sits below it). A node that went inactive or is being destroyed gets nothing.
// - Queries see the world as it is now: they apply pending node moves first.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/physics/physics_types.h"

namespace gr {

class Engine;
class Node;
class Collider;
class RigidBody;
class CharacterController;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void step(float dt);
  void dispatchCallbacks();

  glm::vec3 gravity() const;
  void setGravity(const glm::vec3& gravity);

  // -- queries (direction need not be normalised; a zero direction hits nothing)
  bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
               const QueryFilter& filter = {});
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                     const QueryFilter& filter = {});
  // A sphere swept along the ray; a collider already overlapping the start is not reported.
  bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                  const QueryFilter& filter = {});
  std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, const QueryFilter& filter = {});
  std::vector<Collider*> overlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                    const glm::quat& rotation = {1, 0, 0, 0}, const QueryFilter& filter = {});
  // Applies pending collider/body changes and node moves now.
  void syncTransforms();

  // Colliders currently simulated (members of bodies included).
  size_t colliderCount() const;
  // Colliders with their own object whose pose the last sync wrote to Bullet: only those whose
  // node's transform version moved (a collider that never moves is never synced again).
  size_t collidersSyncedLastTime() const;

  Engine& engine() const { return engine_; }

  // -- internal: components report here
  struct Impl;
  Impl& impl() { return *impl_; }
  // `dying`: called from the component's destructor, while its node is half torn down.
  void registerCollider(Collider& c);
  void unregisterCollider(Collider& c, bool dying = false);
  void colliderChanged(Collider& c);
  void registerBody(RigidBody& b);
  void unregisterBody(RigidBody& b, bool dying = false);
  void bodyChanged(RigidBody& b);
  // A body appeared/vanished above these colliders: reclassify the whole subtree.
  void subtreeChanged(Node& root);

 private:
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gr
