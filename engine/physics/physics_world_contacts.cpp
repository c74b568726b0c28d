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

struct Touch {
  ColliderRecord* a = nullptr;  // lower id
  ColliderRecord* b = nullptr;
  float minDistance = 1e30f;
  std::vector<ContactPoint> onA, onB;  // as seen by a and by b
};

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
  std::map<std::pair<uint64_t, uint64_t>, Touch> touching;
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
      Touch& t = touching[{ra->id, rb->id}];
      t.a = ra;
      t.b = rb;
      t.minDistance = std::min(t.minDistance, pt.getDistance());
      if (t.onA.size() < kMaxContacts) {
        t.onA.push_back(forA);
        t.onB.push_back(forB);
      }
    }
  }

  std::map<std::pair<uint64_t, uint64_t>, PairState> next;
  for (auto& [key, t] : touching) {
    const PairKind kind =
        t.a->collider->isTrigger() || t.b->collider->isTrigger() ? PairKind::Trigger : PairKind::Collision;
    auto old = pairs.find(key);
    const bool was = old != pairs.end() && old->second.kind == kind;
    if (!was && t.minDistance > kEnterSlop) continue;
    next[key] = PairState{kind, t.a, t.b};
    if (was) continue;
    PhysicsEvent e{kind == PairKind::Trigger ? PhysicsEvent::TriggerEnter : PhysicsEvent::CollisionEnter,
                   key.first, key.second, {}, {}};
    if (kind == PairKind::Collision) {
      const glm::vec3 va = velocityOf(*t.a), vb = velocityOf(*t.b);
      e.forA = Collision{t.b->collider, bodyOf(*t.b), std::move(t.onA), vb - va};
      e.forB = Collision{t.a->collider, bodyOf(*t.a), std::move(t.onB), va - vb};
    }
    events.push_back(std::move(e));
  }
  for (const auto& [key, p] : pairs)
    if (p.kind == PairKind::Trigger && !next.count(key))
      events.push_back(PhysicsEvent{PhysicsEvent::TriggerExit, key.first, key.second, {}, {}});
  pairs.swap(next);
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
