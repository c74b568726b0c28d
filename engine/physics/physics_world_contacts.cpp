// PhysicsWorld: which pairs began or ended touching in a step, and delivering that to behaviours.
#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/node.h"

namespace gr {

namespace {

// A pair starts touching at this separation; once touching it stays so while Bullet keeps any
// contact (about 2 cm), so resting bodies do not flicker in and out.
constexpr float kEnterSlop = 0.001f;
constexpr size_t kMaxContacts = 4;

RigidBody* bodyOf(const ColliderRecord& r) { return r.collider->attachedRigidBody(); }

// Every behaviour of the collider's node, then of its body's node when that is another node.
template <class F>
void forEachReceiver(Collider& c, F&& call) {
  Node* nodes[2] = {&c.node(), nullptr};
  if (RigidBody* rb = c.attachedRigidBody(); rb && &rb->node() != &c.node()) nodes[1] = &rb->node();
  for (Node* n : nodes) {
    if (!n) continue;
    for (size_t i = 0; i < n->components().size(); ++i) {
      if (!n->activeInHierarchy() || n->destroyed()) break;
      auto* b = dynamic_cast<Behaviour*>(n->components()[i].get());
      if (b && b->isActiveAndEnabled()) call(*b);
    }
  }
}

}  // namespace

void PhysicsWorld::Impl::updatePairs() {
  touchPoints.clear();
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderRecord* ra = colliderOf(m->getBody0(), pt.m_index0);
      ColliderRecord* rb = colliderOf(m->getBody1(), pt.m_index1);
      if (!ra || !rb || ra == rb || !ra->inWorld || !rb->inWorld) continue;
      if (ra->collider->node().destroyed() || rb->collider->node().destroyed()) continue;
      // On A's side the other is B: B's surface point, normal from B into A.
      ContactPoint forA{bt::vec(pt.getPositionWorldOnB()), bt::vec(pt.m_normalWorldOnB), pt.getDistance()};
      ContactPoint forB{bt::vec(pt.getPositionWorldOnA()), -bt::vec(pt.m_normalWorldOnB), pt.getDistance()};
      if (ra->id > rb->id) {
        std::swap(ra, rb);
        std::swap(forA, forB);
      }
      touchPoints.push_back(
          TouchPoint{{ra->id, rb->id}, static_cast<uint32_t>(touchPoints.size()), ra, rb, forA, forB});
    }
  }
  std::sort(touchPoints.begin(), touchPoints.end(), [](const TouchPoint& x, const TouchPoint& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });

  // Both lists are sorted by key: one walk finds what began, what stayed and what ended.
  nextPairs.clear();
  auto old = pairs.begin();
  auto endedBefore = [&](const std::pair<uint64_t, uint64_t>& key) {
    for (; old != pairs.end() && old->key < key; ++old)
      if (old->kind == PairKind::Trigger)
        exits.push_back(PhysicsEvent{PhysicsEvent::TriggerExit, old->key.first, old->key.second, {}, {}});
  };
  for (size_t i = 0; i < touchPoints.size();) {
    size_t end = i;
    float minDistance = 1e30f;
    for (; end < touchPoints.size() && touchPoints[end].key == touchPoints[i].key; ++end)
      minDistance = std::min(minDistance, touchPoints[end].forA.separation);
    const TouchPoint& t = touchPoints[i];
    const PairKind kind =
        t.a->collider->isTrigger() || t.b->collider->isTrigger() ? PairKind::Trigger : PairKind::Collision;
    endedBefore(t.key);
    const bool matched = old != pairs.end() && old->key == t.key;
    const bool was = matched && old->kind == kind;
    const bool kept = was || minDistance <= kEnterSlop;
    if (matched) {
      // A trigger pair that became a collision pair and is not touching closely enough ends.
      if (!kept && old->kind == PairKind::Trigger)
        exits.push_back(PhysicsEvent{PhysicsEvent::TriggerExit, old->key.first, old->key.second, {}, {}});
      ++old;
    }
    if (kept) nextPairs.push_back(PairState{t.key, kind, t.a, t.b});
    if (!was && kept) {
      PhysicsEvent e{kind == PairKind::Trigger ? PhysicsEvent::TriggerEnter : PhysicsEvent::CollisionEnter,
                     t.key.first,
                     t.key.second,
                     {},
                     {}};
      if (kind == PairKind::Collision) {
        std::vector<ContactPoint> onA, onB;
        for (size_t k = i; k < end && onA.size() < kMaxContacts; ++k) {
          onA.push_back(touchPoints[k].forA);
          onB.push_back(touchPoints[k].forB);
        }
        const glm::vec3 va = velocityOf(*t.a), vb = velocityOf(*t.b);
        e.forA = Collision{t.b->collider, bodyOf(*t.b), std::move(onA), vb - va};
        e.forB = Collision{t.a->collider, bodyOf(*t.a), std::move(onB), va - vb};
      }
      events.push_back(std::move(e));
    }
    i = end;
  }
  for (; old != pairs.end(); ++old)
    if (old->kind == PairKind::Trigger)
      exits.push_back(PhysicsEvent{PhysicsEvent::TriggerExit, old->key.first, old->key.second, {}, {}});
  events.insert(events.end(), exits.begin(), exits.end());
  exits.clear();
  pairs.swap(nextPairs);
}

void PhysicsWorld::Impl::deliver(const PhysicsEvent& e) {
  // Ids, not pointers: a callback earlier in this batch may have removed a collider.
  auto live = [this](uint64_t id) -> Collider* {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second->collider;
  };
  Collider* a = live(e.a);
  Collider* b = live(e.b);
  if (!a || !b) return;
  switch (e.type) {
    case PhysicsEvent::TriggerEnter:
      forEachReceiver(*a, [&](Behaviour& r) { r.onTriggerEnter(*b); });
      if (live(e.a) && live(e.b)) forEachReceiver(*b, [&](Behaviour& r) { r.onTriggerEnter(*a); });
      break;
    case PhysicsEvent::TriggerExit:
      forEachReceiver(*a, [&](Behaviour& r) { r.onTriggerExit(*b); });
      if (live(e.a) && live(e.b)) forEachReceiver(*b, [&](Behaviour& r) { r.onTriggerExit(*a); });
      break;
    case PhysicsEvent::CollisionEnter:
      forEachReceiver(*a, [&](Behaviour& r) { r.onCollisionEnter(e.forA); });
      if (live(e.a) && live(e.b)) forEachReceiver(*b, [&](Behaviour& r) { r.onCollisionEnter(e.forB); });
      break;
  }
}

}  // namespace gr
