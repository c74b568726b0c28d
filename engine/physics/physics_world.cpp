#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace gr {

namespace {

struct ObjectInfo {
  const Node* node = nullptr;
  const Node* owner = nullptr;  // the body or controller node it moves with
  bool isStatic = true;
};

// An object with any other user index keeps a null node, which PairFilter refuses to pair. A
// collider merged into a body has no object of its own, so it shows up here as its body.
ObjectInfo infoOf(const btCollisionObject* obj) {
  ObjectInfo info;
  if (obj->getUserIndex() == KindCollider) {
    const auto* rec = static_cast<const ColliderRecord*>(obj->getUserPointer());
    info.node = &rec->collider->node();
    info.owner = rec->owner;
    info.isStatic = rec->isStatic;
  } else if (obj->getUserIndex() == KindBody) {
    const auto* rec = static_cast<const BodyRecord*>(obj->getUserPointer());
    info.node = &rec->body->node();
    info.owner = &rec->body->node();
    info.isStatic = false;
  }
  return info;
}

// Decides which pairs Bullet tracks at all: never static-vs-static, never two parts of one
// body or node, and two solids only when one is a dynamic body: as in the common engine, a
// kinematic thing (a character, a carried collider) against a static or kinematic one neither
// collides nor reports a collision, so the walker and the floor are no pair.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    const ObjectInfo a = infoOf(o0);
    const ObjectInfo b = infoOf(o1);
    if (!a.node || !b.node) return false;
    if (a.isStatic && b.isStatic) return false;
    if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject() && o0->hasContactResponse() &&
        o1->hasContactResponse())
      return false;
    if (a.node == b.node) return false;
    if (a.owner && a.owner == b.owner) return false;
    return true;
  }
};

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(btVector3(0, -9.81f, 0));
  // The solver stops once its impulses stop changing (resting and sliding contacts settle in a
  // few iterations); anything still changing gets all of them.
  world->getSolverInfo().m_leastSquaresResidualThreshold = 1e-7f;
  // Six iterations, as the common engine's default solver runs; Bullet's ten bought nothing a
  // gym's few loose bodies show.
  world->getSolverInfo().m_numIterations = 6;
  // Static colliders' bounds change only when their node moves, and the sync updates them then.
  world->setForceUpdateAllAabbs(false);
  pairFilter = std::make_unique<PairFilter>();
  world->getPairCache()->setOverlapFilterCallback(pairFilter.get());
}

// The records are declared after the world and so are destroyed before it. Their objects must
// leave the world first, or it would hold pointers to freed memory.
PhysicsWorld::Impl::~Impl() {
  for (auto& b : bodies) removeBody(*b);
  for (auto& c : colliders) removeOwnObject(*c);
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
  // Components outliving the world (never with Engine's order) must not call back into it.
  for (auto& c : impl_->colliders) {
    c->collider->world_ = nullptr;
    c->collider->record_ = nullptr;
  }
  for (auto& b : impl_->bodies) {
    b->body->world_ = nullptr;
    b->body->record_ = nullptr;
  }
}

glm::vec3 PhysicsWorld::gravity() const { return bt::vec(impl_->world->getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& g) {
  impl_->world->setGravity(bt::vec(g));
  // Bullet hands new gravity only to bodies that are awake, so sleeping ones get it here. Bodies
  // with gravity off are passed over.
  for (auto& b : impl_->bodies)
    if (b->rigid && b->body->useGravity()) b->rigid->setGravity(bt::vec(g));
}

void PhysicsWorld::syncTransforms() {
  // Queries come several to a frame (a camera's clearance checks): while no pose was written,
  // nothing was shown, hidden or attached, no component changed and no kinematic move waits,
  // the last walk over every collider still holds.
  const Scene& scene = engine_.scene();
  Impl& I = *impl_;
  const bool moveWaits =
      std::any_of(I.bodies.begin(), I.bodies.end(), [](const auto& b) { return b->movePos || b->moveRot; });
  if (!I.anyDirty && !moveWaits && I.syncedAt == std::make_pair(scene.poseVersion(), scene.structureVersion())) {
    I.syncedColliders = 0;
    return;
  }
  I.flush();
  I.syncTransforms();
  I.syncedAt = {scene.poseVersion(), scene.structureVersion()};  // the sync's own writes are synced
}

size_t PhysicsWorld::colliderCount() const {
  return static_cast<size_t>(
      std::count_if(impl_->colliders.begin(), impl_->colliders.end(), [](const auto& c) { return c->inWorld; }));
}

size_t PhysicsWorld::collidersSyncedLastTime() const { return impl_->syncedColliders; }

void PhysicsWorld::step(float dt) {
  Impl& I = *impl_;
  if (dt <= 0.0f) return;
  I.lastStep = dt;
  syncTransforms();
  for (auto& b : I.bodies)
    if (b->rigid) b->preVelocity = bt::vec(b->rigid->getLinearVelocity());
  I.world->stepSimulation(dt, 0, dt);
  ++I.steps;
  I.writeBack();
  I.updatePairs();
}

void PhysicsWorld::dispatchCallbacks() {
  std::vector<PhysicsEvent> events;
  // Swapping first lets a callback queue new events without disturbing this loop; those wait for
  // the next dispatch.
  events.swap(impl_->events);
  for (const PhysicsEvent& e : events) impl_->deliver(e);
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::registerCollider(Collider& c) {
  if (c.record_) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->collider = &c;
  // Ids only grow and are not reused, so an id in a queued event cannot resolve to a collider
  // registered later.
  rec->id = ++impl_->nextId;
  c.record_ = rec.get();
  c.world_ = this;
  impl_->byId[rec->id] = rec.get();
  impl_->markDirty(*rec);
  impl_->colliders.push_back(std::move(rec));
}

void PhysicsWorld::unregisterCollider(Collider& c, bool dying) {
  ColliderRecord* rec = c.record_;
  if (!rec) return;
  Impl& I = *impl_;
  I.removeOwnObject(*rec);
  // With its pairs erased, updatePairs sees nothing that ended, so removing a collider queues no
  // trigger exit.
  I.forgetPairs(rec->id);
  if (BodyRecord* b = rec->member) {
    std::erase(b->members, rec);
    I.markDirty(*b);
  }
  if (BodyRecord* b = dying ? nullptr : I.bodyOnNode(c.node())) I.markDirty(*b);
  I.byId.erase(rec->id);
  c.record_ = nullptr;
  c.world_ = nullptr;
  std::erase_if(I.colliders, [rec](const auto& p) { return p.get() == rec; });
}

void PhysicsWorld::colliderChanged(Collider& c) {
  if (!c.record_) return;
  impl_->markDirty(*c.record_);
  // The body is marked too, because a change such as becoming a trigger decides whether the
  // collider belongs in its compound.
  if (BodyRecord* b = impl_->bodyOnNode(c.node())) impl_->markDirty(*b);
}

void PhysicsWorld::registerBody(RigidBody& b) {
  if (b.record_) return;
  auto rec = std::make_unique<BodyRecord>();
  rec->body = &b;
  b.record_ = rec.get();
  b.world_ = this;
  impl_->markDirty(*rec);
  impl_->bodies.push_back(std::move(rec));
  // Marks the colliders below so that rebuildCollider looks up their owner again; they may have
  // been static until now.
  subtreeChanged(b.node());
}

void PhysicsWorld::unregisterBody(RigidBody& b, bool dying) {
  BodyRecord* rec = b.record_;
  if (!rec) return;
  impl_->removeBody(*rec);
  b.record_ = nullptr;
  b.world_ = nullptr;
  std::erase_if(impl_->bodies, [rec](const auto& p) { return p.get() == rec; });
  if (!dying) subtreeChanged(b.node());
}

void PhysicsWorld::bodyChanged(RigidBody& b) {
  if (b.record_) impl_->markDirty(*b.record_);
}

void PhysicsWorld::subtreeChanged(Node& root) {
  std::vector<Collider*> found;
  root.getComponentsInChildren<Collider>(found, true);
  for (Collider* c : found)
    if (c->record_) impl_->markDirty(*c->record_);
}

// ---------------------------------------------------------------- lookups

ColliderRecord* PhysicsWorld::Impl::colliderOf(const btCollisionObject* obj, int childIndex) const {
  if (!obj) return nullptr;
  if (obj->getUserIndex() == KindCollider) return static_cast<ColliderRecord*>(obj->getUserPointer());
  if (obj->getUserIndex() != KindBody) return nullptr;
  const auto* b = static_cast<const BodyRecord*>(obj->getUserPointer());
  if (b->members.empty()) return nullptr;
  // Child indices match members because rebuildBody fills both in the same order. A hit without a
  // usable index falls back to the first member.
  if (childIndex < 0 || childIndex >= static_cast<int>(b->members.size())) return b->members.front();
  return b->members[static_cast<size_t>(childIndex)];
}

glm::vec3 PhysicsWorld::Impl::velocityOf(const ColliderRecord& c) const {
  if (c.member) return c.member->preVelocity;
  if (dynamic_cast<const CharacterController*>(c.collider)) return c.velocity;
  if (RigidBody* rb = c.collider->attachedRigidBody(); rb && rb->record() && rb->record()->rigid)
    return bt::vec(rb->record()->rigid->getLinearVelocity());
  return glm::vec3(0.0f);
}

bool isSameOrBelow(const Node& n, const Node& root) {
  for (const Node* p = &n; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

bool passesFilter(const Collider& c, const QueryFilter& f) {
  if (c.isTrigger() && !f.hitTriggers) return false;
  // The layer picks one bit of the mask, so it must stay below 32: layer 3 tests the bit of value
  // 8.
  if (!(f.layerMask & (1u << c.layer()))) return false;
  if (!f.tag.empty() && c.node().tag() != f.tag) return false;
  if (f.ignore && isSameOrBelow(c.node(), *f.ignore)) return false;
  return true;
}

}  // namespace gr
