// PhysicsWorld: raycasts, sphere casts and overlap tests.
#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigid_body.h"

namespace gr {

namespace {

// Runs per broadphase proxy, before any shape is tested. A collider's own object is settled here
// by the filter; a body is only let through, and addSingleResult filters its members. An object of
// neither kind is refused, so the cast below only meets the ColliderRecord that rebuildCollider
// stored.
bool objectPasses(const btCollisionObject* obj, const QueryFilter& f) {
  // Body objects hold no triggers; their colliders are checked one by one on a hit.
  if (obj->getUserIndex() != KindCollider) return obj->getUserIndex() == KindBody;
  return passesFilter(*static_cast<const ColliderRecord*>(obj->getUserPointer())->collider, f);
}

RaycastHit makeHit(ColliderRecord& rec, const btVector3& point, const btVector3& normal, float distance) {
  RaycastHit h;
  h.collider = rec.collider;
  h.rigidBody = rec.collider->attachedRigidBody();
  h.point = bt::vec(point);
  // A zero normal is passed on as it is, because normalising it would divide by zero.
  h.normal = bt::vec(normal.fuzzyZero() ? normal : normal.normalized());
  h.distance = distance;
  return h;
}

// Bullet shortens the ray to whatever fraction addSingleResult leaves in m_closestHitFraction, so
// that value decides whether objects farther along are still reported.
struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(const PhysicsWorld::Impl& i, const QueryFilter& f, btVector3 a, btVector3 b, bool every)
      : impl(i), filter(f), from(a), to(b), all(every) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return objectPasses(static_cast<btCollisionObject*>(proxy->m_clientObject), filter);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a body built as a compound, Bullet puts the child's index in m_triangleIndex; without
    // shape info there is no child to name, hence -1.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* rec = impl.colliderOf(r.m_collisionObject, child);
    // Returning the fraction unchanged keeps a filtered-out collider from hiding the ones behind
    // it.
    if (!rec || !passesFilter(*rec->collider, filter)) return m_closestHitFraction;
    // Only the rotation is applied: a normal is a direction and must not pick up the object's
    // position.
    const btVector3 normal = normalInWorldSpace
                                 ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The fraction runs from 0 at the start to 1 at the end: 0.25 on a 10 m ray gives a distance
    // of 2.5.
    const float length = (to - from).length();
    hits.push_back(makeHit(*rec, from.lerp(to, r.m_hitFraction), normal, r.m_hitFraction * length));
    m_collisionObject = r.m_collisionObject;
    // The ray keeps its full length here, so farther colliders are still reported, in no
    // particular order.
    if (all) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
  const PhysicsWorld::Impl& impl;
  const QueryFilter& filter;
  btVector3 from, to;
  bool all;
  std::vector<RaycastHit> hits;
};

// Keeps a single hit: each accepted one shortens the sweep, so a later one can only replace it by
// being nearer.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const PhysicsWorld::Impl& i, const QueryFilter& f, float len) : impl(i), filter(f), length(len) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return objectPasses(static_cast<btCollisionObject*>(proxy->m_clientObject), filter);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // The limit is a fraction of the sweep, so it grows with the length: 0.01 mm on a 10 m cast.
    // The sweep is not shortened, so a collider beyond the overlapping one can still be hit.
    if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;  // overlapping at the start
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* rec = impl.colliderOf(r.m_hitCollisionObject, child);
    if (!rec || !passesFilter(*rec->collider, filter)) return m_closestHitFraction;
    const btVector3 normal = normalInWorldSpace
                                 ? r.m_hitNormalLocal
                                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Despite its name, m_hitPointLocal is in world space for a convex sweep, so it needs no
    // transform. The distance is how far the centre travelled, not how far away the point is:
    // radius 0.5 against a wall 5 m ahead gives 4.5.
    hit = makeHit(*rec, r.m_hitPointLocal, normal, r.m_hitFraction * length);
    found = true;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
  const PhysicsWorld::Impl& impl;
  const QueryFilter& filter;
  float length;
  bool found = false;
  RaycastHit hit;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const PhysicsWorld::Impl& i, const QueryFilter& f, const btCollisionObject* self)
      : impl(i), filter(f), probe(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return objectPasses(static_cast<btCollisionObject*>(proxy->m_clientObject), filter);
  }
  // Called once per contact point, so one collider can arrive several times; the search through
  // found keeps it to one entry.
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points that are merely close, with a positive distance; those are not
    // overlaps.
    if (cp.getDistance() > 0.0f) return 0;
    // The probe can be on either side of the pair, and the child index must come from the same
    // side as the other object.
    const bool firstIsProbe = w0->getCollisionObject() == probe;
    const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderRecord* rec = impl.colliderOf(other, firstIsProbe ? index1 : index0);
    if (rec && passesFilter(*rec->collider, filter) &&
        std::find(found.begin(), found.end(), rec->collider) == found.end())
      found.push_back(rec->collider);
    return 0;
  }
  const PhysicsWorld::Impl& impl;
  const QueryFilter& filter;
  const btCollisionObject* probe;
  std::vector<Collider*> found;
};

// The probe is never added to the world. It only borrows the shape, which the caller must keep
// alive until this returns.
std::vector<Collider*> overlap(PhysicsWorld::Impl& impl, btCollisionShape& shape, const btTransform& pose,
                               const QueryFilter& filter) {
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapCallback cb(impl, filter, &probe);
  impl.world->contactTest(&probe, cb);
  return cb.found;
}

}  // namespace

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                           const QueryFilter& filter) {
  // Tests the squared length, so directions shorter than about 1e-6 are refused before normalize
  // divides by that length. On a false return hit is left untouched.
  if (glm::dot(direction, direction) < 1e-12f || maxDistance <= 0.0f) return false;
  syncTransforms();
  const btVector3 from = bt::vec(origin), to = bt::vec(origin + glm::normalize(direction) * maxDistance);
  RayCallback cb(*impl_, filter, from, to, false);
  impl_->world->rayTest(from, to, cb);
  if (cb.hits.empty()) return false;
  hit = cb.hits.back();  // each accepted hit is nearer than the one before
  return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 const QueryFilter& filter) {
  if (glm::dot(direction, direction) < 1e-12f || maxDistance <= 0.0f) return {};
  syncTransforms();
  const btVector3 from = bt::vec(origin), to = bt::vec(origin + glm::normalize(direction) * maxDistance);
  RayCallback cb(*impl_, filter, from, to, true);
  impl_->world->rayTest(from, to, cb);
  // Bullet reports hits in the order it visits objects, so nearest first has to be made here; hits
  // at equal distance come in no fixed order.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
  return cb.hits;
}

bool PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                              RaycastHit& hit, const QueryFilter& filter) {
  if (glm::dot(direction, direction) < 1e-12f || maxDistance <= 0.0f || radius <= 0.0f) return false;
  syncTransforms();
  btSphereShape sphere(radius);
  const glm::vec3 end = origin + glm::normalize(direction) * maxDistance;
  // The end point lies exactly maxDistance from the origin, so fraction times maxDistance is the
  // distance travelled.
  SweepCallback cb(*impl_, filter, maxDistance);
  impl_->world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), bt::vec(origin)),
                                btTransform(btQuaternion::getIdentity(), bt::vec(end)), cb, 0.0f);
  if (!cb.found) return false;
  hit = cb.hit;
  return true;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, const QueryFilter& filter) {
  if (radius <= 0.0f) return {};
  syncTransforms();
  btSphereShape sphere(radius);
  return overlap(*impl_, sphere, btTransform(btQuaternion::getIdentity(), bt::vec(center)), filter);
}

std::vector<Collider*> PhysicsWorld::overlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& rotation, const QueryFilter& filter) {
  // One flat or negative axis is enough to return nothing: (1, 0, 1) finds no colliders.
  if (glm::any(glm::lessThanEqual(halfExtents, glm::vec3(0.0f)))) return {};
  syncTransforms();
  btBoxShape box(bt::vec(halfExtents));
  return overlap(*impl_, box, bt::transform(center, rotation), filter);
}

}  // namespace gr
