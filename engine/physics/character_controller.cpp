#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/engine.h"
#include "engine/physics/json_fields.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_geometry.h"
#include "engine/scene/node.h"

namespace gr {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

const Node* nodeOf(const btCollisionObject* obj) {
  if (obj->getUserIndex() == KindCollider)
    return &static_cast<const ColliderRecord*>(obj->getUserPointer())->collider->node();
  if (obj->getUserIndex() == KindBody) return &static_cast<const BodyRecord*>(obj->getUserPointer())->body->node();
  return nullptr;
}

// What blocks a character: solid objects that are not itself, its node or its descendants.
bool blocks(const btCollisionObject* obj, const btCollisionObject* self, const Node& owner) {
  if (obj == self || (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
  const Node* n = nodeOf(obj);
  return n && !isSameOrBelow(*n, owner);
}

// The exact box around what a query can touch. Bullet's broadphase boxes are padded, so the
// floor under a walker reaches into every query; a shape whose own box stays farther than
// Bullet's hit distance (1 mm) from this one can be neither hit nor penetrated.
struct Reach {
  btVector3 lo, hi;
  Reach(const btConvexShape& shape, const btVector3& from, const btVector3& to) {
    btVector3 lo2, hi2;
    shape.getAabb(btTransform(btQuaternion::getIdentity(), from), lo, hi);
    shape.getAabb(btTransform(btQuaternion::getIdentity(), to), lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
  }
  static void boundsOf(const btCollisionObject* obj, btVector3& lo, btVector3& hi) {
    obj->getCollisionShape()->getAabb(obj->getWorldTransform(), lo, hi);
  }
  // `gap`: how far apart the boxes may be (negative: how deep they must overlap) on every axis.
  bool touches(const btVector3& olo, const btVector3& ohi, float gap = 2e-3f) const {
    for (int i = 0; i < 3; ++i)
      if (olo[i] > hi[i] + gap || ohi[i] < lo[i] - gap) return false;
    return true;
  }
};

// Where a capsule (upright, Y axis) falling straight down from `from` first meets the top face
// of an upright box, when the point under its lowest sphere lies on the face's flat part (inside
// the rounded rim Bullet's margin gives a box): the lowest point touches first, so the fall is
// just the height above the face. nullopt: Bullet's sweep decides.
std::optional<float> fallOntoBoxTop(const btCapsuleShape& capsule, const btVector3& from,
                                    const btCollisionObject& obj) {
  if (obj.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE || capsule.getUpAxis() != 1) return std::nullopt;
  const auto& box = *static_cast<const btBoxShape*>(obj.getCollisionShape());
  const btTransform& t = obj.getWorldTransform();
  const btVector3 up = t.getBasis().getColumn(1);
  if (std::abs(up.y() - 1.0f) > 1e-6f) return std::nullopt;  // tilted: its top is no level face
  const btVector3 half = box.getHalfExtentsWithMargin();
  const btVector3 d = from - t.getOrigin();
  const float rim = box.getMargin() + 1e-3f;
  if (std::abs(d.dot(t.getBasis().getColumn(0))) > half.x() - rim ||
      std::abs(d.dot(t.getBasis().getColumn(2))) > half.z() - rim)
    return std::nullopt;
  const float above = d.y() - capsule.getHalfHeight() - capsule.getRadius() - half.y();
  if (above < 0.0f) return std::nullopt;  // already in it: the penetration pass handles that
  return above;
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* s, const Node& o,
                const btConvexShape& shape)
      : ClosestConvexResultCallback(from, to),
        self(s),
        owner(o),
        dir((to - from).normalized()),
        length((to - from).length()),
        reach(shape, from, to),
        capsule(shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE ? static_cast<const btCapsuleShape*>(&shape)
                                                                : nullptr) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!blocks(obj, self, owner)) return false;
    btVector3 olo, ohi;
    Reach::boundsOf(obj, olo, ohi);
    if (!reach.touches(olo, ohi)) return false;
    // Straight up or level from what is wholly below (the floor stood on), or straight down from
    // what is wholly above: the shape never sinks into it, so it never stops the sweep.
    constexpr float kLevel = 1e-4f;
    if (dir.y() > -1e-6f && ohi.y() <= reach.lo.y() + kLevel) return false;
    if (dir.y() < -0.9999f && olo.y() >= reach.hi.y() - kLevel) return false;
    // The ground probe of every walking frame lands on a floor box: answered without a sweep.
    if (capsule && dir.y() < -0.9999f)
      if (const std::optional<float> fall = fallOntoBoxTop(*capsule, m_convexFromWorld, *obj)) {
        const_cast<SweepCallback*>(this)->landOn(*obj, *fall);
        return false;
      }
    return true;
  }
  void landOn(const btCollisionObject& obj, float fall) {
    const float fraction = length > 0.0f ? fall / length : 0.0f;
    if (fraction > 1.0f || fraction >= m_closestHitFraction) return;
    m_closestHitFraction = fraction;
    m_hitCollisionObject = &obj;
    m_hitNormalWorld = btVector3(0.0f, 1.0f, 0.0f);
    m_hitPointWorld =
        m_convexFromWorld + dir * fall - btVector3(0.0f, capsule->getHalfHeight() + capsule->getRadius(), 0.0f);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace
                            ? r.m_hitNormalLocal
                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces we move along or away from (touching at the start) do not stop us.
    if (n.dot(dir) > -1e-3f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const btCollisionObject* self;
  const Node& owner;
  btVector3 dir;
  float length;
  Reach reach;
  const btCapsuleShape* capsule;
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  PenetrationCallback(const btCollisionObject* s, const Node& o, const btConvexShape& shape, const btVector3& at)
      : self(s), owner(o), reach(shape, at, at) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!blocks(obj, self, owner)) return false;
    btVector3 olo, ohi;
    Reach::boundsOf(obj, olo, ohi);
    // Sinking into a shape deeper than `depth` means overlapping its box at least as deep on
    // every axis: the floor merely touched is left out.
    return reach.touches(olo, ohi, depth * 0.5f);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    const btCollisionObject* other =
        w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
    if (!blocks(other, self, owner) || cp.getDistance() >= depth) return 0;
    depth = cp.getDistance();
    // The normal is on B pointing at A: push A along it, B against it.
    normal = bt::vec(cp.m_normalWorldOnB) * (w0->getCollisionObject() == self ? 1.0f : -1.0f);
    return 0;
  }
  const btCollisionObject* self;
  const Node& owner;
  float depth = -1e-4f;  // deeper than this counts
  glm::vec3 normal{0.0f};
  Reach reach;
};

struct Hit {
  bool hit = false;
  float distance = 0.0f;
  glm::vec3 normal{0.0f};
  glm::vec3 point{0.0f};
};

}  // namespace

void CharacterController::setRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  shapeChanged();
}

void CharacterController::setHeight(float height) {
  if (height_ == height) return;
  height_ = height;
  shapeChanged();
}

// The larger horizontal scale wins, so the capsule stays round: radius 0.5 under scale (2, 1, 3)
// gives 1.5.
float CharacterController::worldRadius() const {
  const glm::vec3 s = glm::abs(node().lossyScale());
  return std::abs(radius_) * std::max(s.x, s.z);
}

// Never less than two radii: height 2 with a world radius of 1.5 gives 3, which is a sphere.
float CharacterController::worldHeight() const {
  return std::max(std::abs(height_) * std::abs(node().lossyScale().y), 2.0f * worldRadius());
}

glm::vec3 CharacterController::worldCenter() const {
  return node().position() + node().rotation() * (center() * node().lossyScale());
}

std::unique_ptr<btCollisionShape> CharacterController::createShape(const glm::vec3& scale) const {
  const glm::vec3 s = glm::abs(scale);
  const float r = std::max(std::abs(radius_) * std::max(s.x, s.z), 1e-3f);
  const float h = std::max(std::abs(height_) * s.y, 2.0f * r);
  // Bullet's capsule height leaves out the end caps: radius 0.5 and height 2 give a middle part of
  // 1.
  return std::make_unique<btCapsuleShape>(r, h - 2.0f * r);
}

uint32_t CharacterController::move(const glm::vec3& motion) {
  PhysicsWorld* physics = world();
  if (!physics) return flags_ = CollidedNone;
  // Pending component changes only: other nodes' moves are picked up at each step, which keeps
  // a move cheap enough for every walker every frame.
  PhysicsWorld::Impl& impl = physics->impl();
  impl.flush();
  if (!record() || !record()->inWorld || !record()->object || node().destroyed() || !node().activeInHierarchy())
    return flags_ = CollidedNone;
  btCollisionObject* self = record()->object.get();
  auto* shape = static_cast<btConvexShape*>(record()->shape.get());
  Node& owner = node();
  const glm::vec3 offset = owner.rotation() * (center() * owner.lossyScale());
  const float skin = std::max(skinWidth, 1e-3f);

  auto place = [&](const glm::vec3& p) {
    self->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::vec(p)));
  };
  auto sweep = [&](const glm::vec3& from, const glm::vec3& to) {
    Hit h;
    const float len = glm::length(to - from);
    if (len < 1e-6f) return h;
    SweepCallback cb(bt::vec(from), bt::vec(to), self, owner, *shape);
    impl.world->convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), bt::vec(from)),
                                btTransform(btQuaternion::getIdentity(), bt::vec(to)), cb, 0.0f);
    if (cb.hasHit())
      h = {true, cb.m_closestHitFraction * len, glm::normalize(bt::vec(cb.m_hitNormalWorld)),
           bt::vec(cb.m_hitPointWorld)};
    return h;
  };

  glm::vec3 p = owner.position() + offset;
  const glm::vec3 start = p;
  const auto* capsule = static_cast<const btCapsuleShape*>(record()->shape.get());

  // 0. Out of anything that moved into us (or that we were teleported into).
  for (int i = 0; i < 4; ++i) {
    place(p);
    PenetrationCallback cb(self, owner, *shape, bt::vec(p));
    impl.world->contactTest(self, cb);
    if (cb.depth >= -1e-4f) break;
    p += cb.normal * (-cb.depth + skin * 0.5f);
  }

  const glm::vec3 horizontal(motion.x, 0.0f, motion.z);
  const float cosLimit = std::cos(glm::radians(slopeLimit));
  const bool wasGrounded = grounded_;
  const float feet = p.y - capsule->getHalfHeight() - capsule->getRadius();
  struct Outcome {
    glm::vec3 p;
    uint32_t flags = CollidedNone;
    bool grounded = false;
  };
  auto attempt = [&](glm::vec3 p, float stepUp) {
    Outcome out;
    // 1. Up: the jump, then room to step over a ledge.
    const float jump = std::max(0.0f, motion.y);
    float stepped = 0.0f;
    if (jump + stepUp > 0.0f) {
      const Hit h = sweep(p, p + kUp * (jump + stepUp));
      const float climbed = h.hit ? std::max(0.0f, h.distance - skin) : jump + stepUp;
      if (h.hit && climbed < jump) out.flags |= CollidedAbove;
      stepped = climbed - std::min(climbed, jump);
      p.y += climbed;
    }
    // 2. Across, sliding along walls (their horizontal normal: steep ground is a wall too).
    glm::vec3 remaining = horizontal;
    for (int i = 0; i < 4 && glm::length(remaining) > 1e-6f; ++i) {
      const Hit h = sweep(p, p + remaining);
      if (!h.hit) {
        p += remaining;
        break;
      }
      const float len = glm::length(remaining);
      const glm::vec3 dir = remaining / len;
      const float travel = std::max(0.0f, h.distance - skin);
      p += dir * travel;
      out.flags |= CollidedSides;
      glm::vec3 wall(h.normal.x, 0.0f, h.normal.z);
      if (glm::length(wall) < 1e-4f) break;
      wall = glm::normalize(wall);
      remaining = dir * (len - travel);
      remaining -= wall * glm::dot(remaining, wall);
      if (glm::dot(remaining, horizontal) <= 0.0f) break;  // a corner: stop rather than jitter
    }
    // 3. Down: undo the step, fall, and keep to the ground over small drops.
    const float down = stepped + std::max(0.0f, -motion.y);
    const float probe = motion.y > 0.0f ? 0.0f : (wasGrounded ? std::max(stepOffset, 2.0f * skin) : 2.0f * skin);
    if (down + probe <= 0.0f) {
      out.p = p;
      return out;
    }
    const Hit h = sweep(p, p - kUp * (down + probe));
    if (!h.hit) {
      p.y -= down;
      out.p = p;
      return out;
    }
    // Walkability from where the round bottom touches (Bullet's normals at box edges vary).
    const glm::vec3 at = p - kUp * h.distance;
    const glm::vec3 sole = at - kUp * capsule->getHalfHeight();
    const glm::vec3 toSole = sole - h.point;
    const float geometricUp = glm::length(toSole) > 1e-5f ? glm::normalize(toSole).y : h.normal.y;
    const float fell = h.distance - skin;
    out.flags |= CollidedBelow;
    if (geometricUp >= cosLimit) {
      p.y -= std::max(0.0f, fell);
      out.grounded = true;
    } else {
      // An edge: standing on it is fine when it is no higher than a step above where we
      // started; otherwise the rest of the fall slides along it, off the edge.
      p.y -= std::clamp(fell, 0.0f, down);
      out.grounded = h.point.y <= feet + std::max(0.0f, stepOffset) + skin;
      glm::vec3 slide = -kUp - h.normal * glm::dot(-kUp, h.normal);
      if (!out.grounded && glm::length(slide) > 1e-4f && down > fell) {
        slide = glm::normalize(slide) * (down - std::max(0.0f, fell));
        const Hit s2 = sweep(p, p + slide);
        p += s2.hit ? glm::normalize(slide) * std::max(0.0f, s2.distance - skin) : slide;
      }
    }
    out.p = p;
    return out;
  };

  const float stepUp = wasGrounded && glm::length(horizontal) > 1e-6f ? std::max(0.0f, stepOffset) : 0.0f;
  Outcome result = attempt(p, stepUp);
  // A step that does not end on walkable ground (the top of a tall block's edge) is no step.
  if (stepUp > 0.0f && !result.grounded) result = attempt(p, 0.0f);
  p = result.p;
  grounded_ = result.grounded;
  const uint32_t flags = result.flags;

  place(p);
  impl.world->updateSingleAabb(self);
  owner.setPosition(p - offset);
  record()->syncedPos = owner.position();
  record()->syncedRot = owner.rotation();
  record()->syncedVersion = owner.transformVersion();
  if (p != start) record()->wakeStep = impl.steps;  // its pairs are tested in the next step
  const float dt = engine().time().deltaTime;
  velocity_ = dt > 0.0f ? (p - start) / dt : glm::vec3(0.0f);
  record()->velocity = velocity_;
  return flags_ = flags;
}

bool CharacterController::simpleMove(const glm::vec3& speed) {
  const float dt = engine().time().deltaTime;
  // Standing must not build up speed, or walking off a ledge would start with a fast fall.
  if (grounded_) fallSpeed_ = 0.0f;
  // Added before the move: 0.02 s at -9.81 gives a speed of -0.1962 and a motion of about -0.0039.
  fallSpeed_ += (world() ? world()->gravity().y : -9.81f) * dt;
  move({speed.x * dt, fallSpeed_ * dt, speed.z * dt});
  if (grounded_) fallSpeed_ = 0.0f;
  return grounded_;
}

glm::vec3 CharacterController::closestPoint(const glm::vec3& p) const {
  const glm::vec3 c = worldCenter();
  const float r = worldRadius();
  // Half the core segment; the capsule is every point within r of it. worldHeight's lower limit
  // keeps this from going negative.
  const float half = worldHeight() * 0.5f - r;
  const glm::vec3 s = geometry::closestOnSegment(c - kUp * half, c + kUp * half, p);
  const glm::vec3 d = p - s;
  const float len = glm::length(d);
  // Points inside come back unchanged, which also keeps a zero length out of the division.
  return len <= r ? p : s + d * (r / len);
}

void CharacterController::appendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
  geometry::addCapsule({vertices, indices}, worldCenter(), kUp, worldRadius(), worldHeight());
}

void CharacterController::deserialize(const nlohmann::json& data) {
  Collider::deserialize(data);
  // Must follow the base read, which may have set the trigger flag from the data.
  setTrigger(false);  // a controller always blocks
  fields::read(data, "radius", radius_);
  fields::read(data, "height", height_);
  fields::read(data, "stepOffset", stepOffset);
  fields::read(data, "slopeLimit", slopeLimit);
  fields::read(data, "skinWidth", skinWidth);
}

}  // namespace gr
