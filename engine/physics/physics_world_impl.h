#pragma once
// PhysicsWorld internals shared by the engine/physics sources (never include elsewhere).
// Every Collider and RigidBody has a record here; records own the Bullet objects. Changes mark
// records dirty and flush() rebuilds them before the next step or query.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"

namespace gr {

struct BodyRecord;

// btCollisionObject::getUserIndex() says what its user pointer is.
enum ObjectKind : int { KindCollider = 1, KindBody = 2 };

struct ColliderRecord {
  Collider* collider = nullptr;
  uint64_t id = 0;
  bool dirty = true;
  bool inWorld = false;
  bool isStatic = true;  // no body above it, no character controller beside it
  // Nearest node at or above it with a RigidBody or CharacterController (at the last
  // rebuild): colliders moving with the same owner never pair with each other.
  const Node* owner = nullptr;
  BodyRecord* member = nullptr;             // the body whose shape holds it
  std::unique_ptr<btCollisionShape> shape;  // own object only
  std::unique_ptr<btCollisionObject> object;
  glm::vec3 syncedPos{0.0f};
  glm::quat syncedRot{1, 0, 0, 0};
  glm::vec3 syncedScale{1.0f};
  uint64_t syncedVersion = ~uint64_t{0};  // the node's transformVersion() at the last sync
  // Built or moved since this step number: its pairs are tested in that step. Otherwise its
  // object rests (ISLAND_SLEEPING) and Bullet keeps the contacts it found last time.
  uint64_t wakeStep = 0;
  glm::vec3 velocity{0.0f};  // character controllers: last move's velocity
};

struct BodyRecord {
  RigidBody* body = nullptr;
  bool dirty = true;
  bool inWorld = false;
  std::unique_ptr<btCompoundShape> compound;  // unless one centred collider's shape is the body's
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  std::vector<ColliderRecord*> members;
  std::unique_ptr<btRigidBody> rigid;
  glm::vec3 writtenPos{0.0f};  // node local pose after our last write-back
  glm::quat writtenRot{1, 0, 0, 0};
  glm::vec3 syncedScale{1.0f};
  uint64_t syncedVersion = ~uint64_t{0};  // kinematic: the node's transformVersion() at the last sync
  glm::vec3 preVelocity{0.0f};
  std::optional<glm::vec3> movePos;
  std::optional<glm::quat> moveRot;
};

enum class PairKind : uint8_t { Trigger, Collision };

struct PairState {
  std::pair<uint64_t, uint64_t> key;  // (lower id, higher id)
  PairKind kind = PairKind::Trigger;
  ColliderRecord* a = nullptr;  // lower id
  ColliderRecord* b = nullptr;
};

// One contact point of a step, seen from both sides (a: lower id).
struct TouchPoint {
  std::pair<uint64_t, uint64_t> key;
  uint32_t order = 0;  // Bullet's order of the points, kept within a pair
  ColliderRecord* a = nullptr;
  ColliderRecord* b = nullptr;
  ContactPoint forA, forB;
};

struct PhysicsEvent {
  enum Type : uint8_t { TriggerEnter, TriggerExit, CollisionEnter } type;
  uint64_t a = 0, b = 0;
  Collision forA, forB;  // CollisionEnter only
};

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  PhysicsWorld& owner;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btOverlapFilterCallback> pairFilter;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::unordered_map<uint64_t, ColliderRecord*> byId;
  uint64_t nextId = 0;
  bool anyDirty = false;
  // Scene (pose, structure) versions at the end of the last sync (see PhysicsWorld::syncTransforms).
  std::pair<uint64_t, uint64_t> syncedAt{~uint64_t{0}, ~uint64_t{0}};
  size_t syncedColliders = 0;  // by the last syncTransforms
  uint64_t steps = 0;          // steps taken
  float lastStep = 0.02f;

  std::vector<PairState> pairs;  // touching at the last step, sorted by key
  // Kept between steps so a step allocates nothing for its contacts.
  std::vector<PairState> nextPairs;
  std::vector<TouchPoint> touchPoints;
  std::vector<PhysicsEvent> exits;
  std::vector<PhysicsEvent> events;

  // -- structure (physics_world_sync.cpp)
  void flush();
  void syncTransforms();
  void rebuildBody(BodyRecord& b);
  void rebuildCollider(ColliderRecord& c);
  void removeOwnObject(ColliderRecord& c);
  void removeBody(BodyRecord& b);
  void forgetPairs(uint64_t id);
  void markDirty(ColliderRecord& c);
  void markDirty(BodyRecord& b);
  BodyRecord* bodyOnNode(const Node& n) const;
  void syncCollider(ColliderRecord& c);
  void moveCollider(ColliderRecord& c);
  void syncBody(BodyRecord& b);
  void writeBack();

  // -- contacts (physics_world_contacts.cpp)
  void updatePairs();
  void deliver(const PhysicsEvent& e);

  // -- lookups
  ColliderRecord* colliderOf(const btCollisionObject* obj, int childIndex) const;
  glm::vec3 velocityOf(const ColliderRecord& c) const;
};

// Shared by queries and the character controller.
bool passesFilter(const Collider& c, const QueryFilter& filter);
bool isSameOrBelow(const Node& n, const Node& root);

}  // namespace gr
