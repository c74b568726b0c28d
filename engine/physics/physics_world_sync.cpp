// PhysicsWorld: keeping Bullet's objects in step with the components and their nodes.
#include <algorithm>
#include <cmath>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/node.h"

namespace gr {

namespace {

constexpr float kFriction = 0.6f;  // the common engine's default material

// Says whether a collider should be simulated right now. syncTransforms compares the answer with
// inWorld to find records that need a rebuild.
bool wantsWorld(const Collider& c) {
  const Node& n = c.node();
  return c.enabled() && n.activeInHierarchy() && !n.destroyed();
}

bool wantsWorld(const RigidBody& b) {
  const Node& n = b.node();
  return n.activeInHierarchy() && !n.destroyed();
}

bool isController(const Collider& c) { return dynamic_cast<const CharacterController*>(&c) != nullptr; }

// The walk starts at the node itself, so the nearest owner wins. A null result is what makes a
// collider static.
const Node* movingOwner(const Node& n) {
  for (const Node* p = &n; p; p = p->parent())
    if (p->getComponent<CharacterController>() || p->getComponent<RigidBody>()) return p;
  return nullptr;
}

// Common-engine drag (v *= 1 / (1 + drag * dt) per step) as Bullet damping ((1 - d)^dt per step).
float dampingFor(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  // Example: drag 1 and dt 0.02 give 1 / 1.02 = 0.9804 per step. Raised to the power 50 that is
  // about 0.371, so the damping is about 0.629, and Bullet's 0.371^0.02 gives 0.9804 back.
  const float perStep = 1.0f / (1.0f + drag * dt);
  return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

// Bits 0 to 2 freeze the linear axes X, Y and Z, bits 3 to 5 the angular ones, and a factor of 0
// stops motion on its axis. The value 18 (binary 010010) freezes Y for both movement and rotation.
btVector3 factors(RigidBodyConstraints c, bool angular) {
  const uint32_t bits = uint32_t(c) >> (angular ? 3 : 0);
  return btVector3(bits & 1 ? 0.0f : 1.0f, bits & 2 ? 0.0f : 1.0f, bits & 4 ? 0.0f : 1.0f);
}

// The shape's world transform: node pose with the (scaled) centre applied. Character capsules
// stay upright.
btTransform shapeTransform(const Collider& c, const glm::vec3& pos, const glm::quat& rot, const glm::vec3& scale) {
  // Without rotation, a position y of 1, a centre y of 0.5 and a scale of 2 give 1 + 0.5 * 2 = 2.
  // The centre turns with the node even for a character capsule.
  const glm::vec3 origin = pos + rot * (c.center() * scale);
  return bt::transform(origin, isController(c) ? glm::quat(1, 0, 0, 0) : rot);
}

}  // namespace

void PhysicsWorld::Impl::markDirty(ColliderRecord& c) {
  c.dirty = true;
  anyDirty = true;
}

void PhysicsWorld::Impl::markDirty(BodyRecord& b) {
  b.dirty = true;
  anyDirty = true;
}

BodyRecord* PhysicsWorld::Impl::bodyOnNode(const Node& n) const {
  auto* rb = n.getComponent<RigidBody>();
  return rb ? rb->record() : nullptr;
}

void PhysicsWorld::Impl::forgetPairs(uint64_t id) {
  std::erase_if(pairs, [id](const auto& p) { return p.key.first == id || p.key.second == id; });
}

void PhysicsWorld::Impl::flush() {
  // Rebuilding a body marks its members; a few rounds settle everything.
  for (int round = 0; round < 4 && anyDirty; ++round) {
    // Cleared before the passes, so that a mark made during them starts another round. Bodies go
    // first because rebuildBody decides which colliders are members, and rebuildCollider gives
    // objects only to the others.
    anyDirty = false;
    for (size_t i = 0; i < bodies.size(); ++i)
      if (bodies[i]->dirty) rebuildBody(*bodies[i]);
    for (size_t i = 0; i < colliders.size(); ++i)
      if (colliders[i]->dirty) rebuildCollider(*colliders[i]);
  }
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::Impl::removeOwnObject(ColliderRecord& c) {
  // The world must let go of the object before it is freed, and the object goes before the shape
  // it points to. Body members have neither. The caller has to keep inWorld right.
  if (c.object) world->removeCollisionObject(c.object.get());
  c.object.reset();
  c.shape.reset();
}

void PhysicsWorld::Impl::rebuildCollider(ColliderRecord& c) {
  c.dirty = false;
  removeOwnObject(c);
  Collider& col = *c.collider;
  const bool wants = wantsWorld(col);
  if (c.member && wants) {
    c.inWorld = true;
    return;
  }
  std::unique_ptr<btCollisionShape> shape;
  const Node& n = col.node();
  const glm::vec3 scale = n.lossyScale();
  if (wants) shape = col.createShape(scale);
  if (!shape) {
    if (c.inWorld) forgetPairs(c.id);
    c.inWorld = false;
    return;
  }
  c.owner = movingOwner(n);
  c.isStatic = c.owner == nullptr;
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(shape.get());
  int flags = c.isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
  if (col.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  c.wakeStep = steps;
  obj->setFriction(kFriction);
  c.syncedPos = n.position();
  c.syncedRot = n.rotation();
  c.syncedScale = scale;
  c.syncedVersion = n.transformVersion();
  const btTransform t = shapeTransform(col, c.syncedPos, c.syncedRot, scale);
  obj->setWorldTransform(t);
  obj->setInterpolationWorldTransform(t);
  obj->setUserPointer(&c);
  obj->setUserIndex(KindCollider);
  world->addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  c.shape = std::move(shape);
  c.object = std::move(obj);
  c.inWorld = true;
}

void PhysicsWorld::Impl::syncCollider(ColliderRecord& c) {
  moveCollider(c);
  // Bullet tests a pair only while one side is active: a collider that neither moved nor was
  // built since the last step rests, so two resting sides keep the contacts they had (the
  // standing character on the floor, a zone around a parked bag) without testing them again.
  // Static objects never count as active otherwise, nor have their bounds refreshed.
  if (!c.object) return;
  const int state = c.wakeStep == steps ? ACTIVE_TAG : ISLAND_SLEEPING;
  if (c.object->getActivationState() != state) c.object->forceActivationState(state);
}

void PhysicsWorld::Impl::moveCollider(ColliderRecord& c) {
  const Node& n = c.collider->node();
  // Most colliders (walls, zones, the floor) never move: skip them until their node does.
  const uint64_t version = n.transformVersion();
  if (version == c.syncedVersion) return;
  c.syncedVersion = version;
  ++syncedColliders;
  const glm::vec3 scale = n.lossyScale();
  if (scale != c.syncedScale) {
    rebuildCollider(c);
    return;
  }
  const glm::vec3 pos = n.position();
  const glm::quat rot = n.rotation();
  if (pos == c.syncedPos && rot == c.syncedRot) return;
  c.syncedPos = pos;
  c.syncedRot = rot;
  c.wakeStep = steps;
  c.object->setWorldTransform(shapeTransform(*c.collider, pos, rot, scale));
  world->updateSingleAabb(c.object.get());
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::Impl::removeBody(BodyRecord& b) {
  // The rigid body points to the compound and the compound to the child shapes, neither owning
  // what it points to, so they are freed in that order.
  if (b.rigid) world->removeRigidBody(b.rigid.get());
  b.rigid.reset();
  b.compound.reset();
  b.childShapes.clear();
  for (ColliderRecord* m : b.members) {
    // A released member is marked so that the next flush gives it its own object, unless a new
    // compound has taken it in.
    m->member = nullptr;
    markDirty(*m);
  }
  b.members.clear();
  b.inWorld = false;
}

void PhysicsWorld::Impl::rebuildBody(BodyRecord& b) {
  b.dirty = false;
  RigidBody& rb = *b.body;
  if (b.rigid) {
    rb.initialVelocity_ = bt::vec(b.rigid->getLinearVelocity());
    rb.initialAngular_ = bt::vec(b.rigid->getAngularVelocity());
  }
  removeBody(b);
  if (!wantsWorld(rb)) return;

  Node& n = rb.node();
  const glm::vec3 scale = n.lossyScale();
  glm::vec3 offsetInertia(0.0f);  // parallel-axis part of a single off-centre collider
  std::vector<glm::vec3> offsets;
  for (const auto& comp : n.components()) {
    auto* c = dynamic_cast<Collider*>(comp.get());
    if (!c || !c->record() || !wantsWorld(*c) || c->isTrigger() || isController(*c)) continue;
    auto shape = c->createShape(scale);
    if (!shape) continue;
    const glm::vec3 offset = c->center() * scale;
    offsets.push_back(offset);
    b.childShapes.push_back(std::move(shape));
    b.members.push_back(c->record());
    c->record()->member = &b;
    markDirty(*c->record());
    offsetInertia = glm::vec3(offset.y * offset.y + offset.z * offset.z, offset.x * offset.x + offset.z * offset.z,
                              offset.x * offset.x + offset.y * offset.y);
  }

  // One centred collider is the body's shape itself: Bullet then pairs it with the shape's own
  // algorithm (box against box) instead of going through a compound for every contact.
  btCollisionShape* shape = nullptr;
  if (b.childShapes.size() == 1 && offsets[0] == glm::vec3(0.0f)) {
    shape = b.childShapes[0].get();
  } else {
    b.compound = std::make_unique<btCompoundShape>(true);
    for (size_t i = 0; i < b.childShapes.size(); ++i)
      b.compound->addChildShape(btTransform(btQuaternion::getIdentity(), bt::vec(offsets[i])), b.childShapes[i].get());
    shape = b.compound.get();
  }

  const float mass = rb.isKinematic() ? 0.0f : std::max(rb.mass(), 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0.0f) {
    if (b.childShapes.size() == 1) {
      b.childShapes[0]->calculateLocalInertia(mass, inertia);
      inertia += bt::vec(offsetInertia * mass);
    } else if (b.childShapes.size() > 1) {
      b.compound->calculateLocalInertia(mass, inertia);
    } else {
      inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f);
    }
  }
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_startWorldTransform = bt::transform(n.position(), n.rotation());
  info.m_friction = kFriction;
  info.m_linearDamping = dampingFor(rb.drag(), lastStep);
  info.m_angularDamping = dampingFor(rb.angularDrag(), lastStep);
  info.m_linearSleepingThreshold = 0.1f;
  info.m_angularSleepingThreshold = 0.1f;
  b.rigid = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b.rigid;
  body.setUserPointer(&b);
  body.setUserIndex(KindBody);
  // No gyroscopic term, as in the common engine: a tumbling box looks the same without it.
  body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  if (rb.isKinematic()) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setActivationState(DISABLE_DEACTIVATION);
  }
  if (!rb.useGravity()) {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  body.setLinearFactor(factors(rb.constraints(), false));
  body.setAngularFactor(factors(rb.constraints(), true));
  if (!rb.isKinematic()) {
    body.setLinearVelocity(bt::vec(rb.mask(rb.initialVelocity_, false)));
    body.setAngularVelocity(bt::vec(rb.mask(rb.initialAngular_, true)));
  }
  // Fast small bodies (thrown balls) sweep instead of tunnelling through walls.
  btVector3 lo, hi;
  shape->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 extent = hi - lo;
  const float smallest = std::min({extent.x(), extent.y(), extent.z()});
  if (!b.childShapes.empty() && smallest > 0.0f) {
    body.setCcdMotionThreshold(smallest * 0.5f);
    body.setCcdSweptSphereRadius(smallest * 0.4f);
  }
  world->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.writtenPos = n.localPosition();
  b.writtenRot = n.localRotation();
  b.syncedScale = scale;
  b.syncedVersion = n.transformVersion();
  b.inWorld = true;
}

void PhysicsWorld::Impl::syncBody(BodyRecord& b) {
  RigidBody& rb = *b.body;
  Node& n = rb.node();
  if (n.lossyScale() != b.syncedScale) {
    markDirty(b);
    return;
  }
  btRigidBody& body = *b.rigid;
  if (rb.isKinematic()) {
    // A kinematic body that neither moved nor was told to stays where Bullet has it.
    const uint64_t version = n.transformVersion();
    if (!b.movePos && !b.moveRot && version == b.syncedVersion) return;
    b.syncedVersion = version;
    const glm::vec3 pos = b.movePos.value_or(n.position());
    const glm::quat rot = b.moveRot.value_or(n.rotation());
    body.setWorldTransform(bt::transform(pos, rot));
    world->updateSingleAabb(&body);
    return;
  }
  if (n.localPosition() == b.writtenPos && n.localRotation() == b.writtenRot) return;
  // Moved from code: teleport, keeping velocity.
  const btTransform t = bt::transform(n.position(), n.rotation());
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
  body.activate(true);
  world->updateSingleAabb(&body);
  b.writtenPos = n.localPosition();
  b.writtenRot = n.localRotation();
}

void PhysicsWorld::Impl::syncTransforms() {
  // Activity changes the hooks did not report (or that arrived mid-walk) are caught here.
  for (auto& c : colliders)
    if (c->inWorld != wantsWorld(*c->collider)) markDirty(*c);
  for (auto& b : bodies)
    if (b->inWorld != wantsWorld(*b->body)) markDirty(*b);
  flush();
  syncedColliders = 0;
  for (auto& b : bodies)
    if (b->rigid) syncBody(*b);
  for (auto& c : colliders)
    if (c->object && c->inWorld) syncCollider(*c);
  flush();
}

void PhysicsWorld::Impl::writeBack() {
  for (auto& b : bodies) {
    if (!b->rigid) continue;
    RigidBody& rb = *b->body;
    Node& n = rb.node();
    btRigidBody& body = *b->rigid;
    if (rb.isKinematic()) {
      if (b->movePos) n.setPosition(*b->movePos);
      if (b->moveRot) n.setRotation(*b->moveRot);
      b->movePos.reset();
      b->moveRot.reset();
      continue;
    }
    if (!body.isActive()) continue;
    const btVector3 w = body.getAngularVelocity();
    if (rb.maxAngularVelocity > 0.0f && w.length() > rb.maxAngularVelocity)
      body.setAngularVelocity(w * (rb.maxAngularVelocity / w.length()));
    const btTransform& t = body.getWorldTransform();
    n.setPosition(bt::vec(t.getOrigin()));
    n.setRotation(glm::normalize(bt::quat(t.getRotation())));
    b->writtenPos = n.localPosition();
    b->writtenRot = n.localRotation();
  }
}

}  // namespace gr
