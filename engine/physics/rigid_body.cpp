/*
 * Holds the settings of one simulated body and forwards changes to the physics world that
 * registered it. Setters store a value and report it to the world, while velocity, force and sleep
 * calls go through live(), which flushes the world before handing out the Bullet body. Without a
 * live body, getters fall back to stored velocities or the node's pose, and force calls do
 * nothing. Kinematic moves are left as targets on the shared record; other moves go to the node.
 */
#include "engine/physics/rigid_body.h"

#include "engine/engine.h"
#include "engine/physics/json_fields.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/scene/node.h"

namespace gr {

namespace {

const std::pair<const char*, RigidBodyConstraints> kConstraintNames[] = {
    {"None", RigidBodyConstraints::None},
    {"FreezePositionX", RigidBodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidBodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidBodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidBodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidBodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidBodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidBodyConstraints::FreezePosition},
    {"FreezeRotation", RigidBodyConstraints::FreezeRotation},
    {"FreezeAll", RigidBodyConstraints::FreezeAll},
};

// Linear search with an exact, case-sensitive match; an unknown name throws, so a typo in scene
// data is not silently read as no constraint.
RigidBodyConstraints constraintByName(const std::string& name) {
  for (const auto& [n, c] : kConstraintNames)
    if (name == n) return c;
  throw std::runtime_error("unknown constraint '" + name + "'");
}

// World inertia tensor R * diag(I) * R^T, from Bullet's inverse diagonal (frozen axes: 0).
btMatrix3x3 worldInertia(const btRigidBody& body) {
  const btVector3 inv = body.getInvInertiaDiagLocal();
  // Inverts each axis apart, with 0 staying 0 to avoid a division by zero: an inverse diagonal of
  // (0.5, 0, 0.25) gives (2, 0, 4).
  const btVector3 diag(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
  const btMatrix3x3& r = body.getWorldTransform().getBasis();
  // scaled() multiplies the columns of r, giving R * diag; the transpose then completes the change
  // from body to world axes.
  return r.scaled(diag) * r.transpose();
}

}  // namespace

RigidBody::~RigidBody() {
  if (world_) world_->unregisterBody(*this, true);
}

// Returns null when the body has no world, no record or no rigid body in its record. The flush
// must come before record_ is read, since it may change what the record holds. Callers fetch the
// pointer anew for each operation instead of storing it.
btRigidBody* RigidBody::live() const {
  if (!world_) return nullptr;
  world_->impl().flush();
  return record_ && record_->rigid ? record_->rigid.get() : nullptr;
}

void RigidBody::settingsChanged() {
  if (world_) world_->bodyChanged(*this);
}

void RigidBody::setMass(float mass) {
  // An unchanged value returns early, which spares a needless rebuild; the other setters do the
  // same.
  if (mass_ == mass) return;
  mass_ = mass;
  settingsChanged();
}

void RigidBody::setKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  if (!world_) return;
  // Drops targets left over from kinematic mode, so none outlives the switch to dynamic.
  if (!kinematic && record_) {
    record_->movePos.reset();
    record_->moveRot.reset();
  }
  world_->bodyChanged(*this);
  world_->subtreeChanged(node());  // meshes switch between exact and hull shapes
}

void RigidBody::setUseGravity(bool useGravity) {
  if (gravity_ == useGravity) return;
  gravity_ = useGravity;
  settingsChanged();
}

void RigidBody::setDrag(float drag) {
  if (drag_ == drag) return;
  drag_ = drag;
  settingsChanged();
}

void RigidBody::setAngularDrag(float drag) {
  if (angularDrag_ == drag) return;
  angularDrag_ = drag;
  settingsChanged();
}

void RigidBody::setConstraints(RigidBodyConstraints constraints) {
  if (constraints_ == constraints) return;
  constraints_ = constraints;
  settingsChanged();
}

// Zeroes the frozen components of v. Position flags sit in bits 0 to 2 and rotation flags in bits
// 3 to 5, both in X, Y, Z order. With constraints of 16, the angular shift leaves 2, so only y
// becomes 0; the linear case tests the low three bits, finds none set and returns v unchanged.
glm::vec3 RigidBody::mask(const glm::vec3& v, bool angular) const {
  const uint32_t bits = uint32_t(constraints_) >> (angular ? 3 : 0);
  return {bits & 1 ? 0.0f : v.x, bits & 2 ? 0.0f : v.y, bits & 4 ? 0.0f : v.z};
}

// ---------------------------------------------------------------- state

glm::vec3 RigidBody::velocity() const {
  if (btRigidBody* b = live()) return bt::vec(b->getLinearVelocity());
  return initialVelocity_;
}

void RigidBody::setVelocity(const glm::vec3& v) {
  // Stored before the body is looked up, so velocity() can return it while there is no live body.
  // A kinematic body keeps the stored value but its Bullet velocity is left alone.
  initialVelocity_ = mask(v, false);
  if (btRigidBody* b = live(); b && !kinematic_) {
    b->setLinearVelocity(bt::vec(initialVelocity_));
    // Bullet does not move a sleeping body, so the new velocity would have no effect without
    // waking it.
    b->activate(true);
  }
}

glm::vec3 RigidBody::angularVelocity() const {
  if (btRigidBody* b = live()) return bt::vec(b->getAngularVelocity());
  return initialAngular_;
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
  initialAngular_ = mask(w, true);
  if (btRigidBody* b = live(); b && !kinematic_) {
    b->setAngularVelocity(bt::vec(initialAngular_));
    b->activate(true);
  }
}

glm::vec3 RigidBody::position() const {
  if (btRigidBody* b = live()) return bt::vec(b->getWorldTransform().getOrigin());
  return node().position();
}

glm::quat RigidBody::rotation() const {
  if (btRigidBody* b = live()) return bt::quat(b->getWorldTransform().getRotation());
  return node().rotation();
}

// ---------------------------------------------------------------- forces

void RigidBody::addForce(const glm::vec3& force, ForceMode mode) {
  btRigidBody* b = live();
  if (!b || kinematic_) return;
  const btVector3 f = bt::vec(force);
  // Bullet stores the inverse mass, so this recovers the mass. An inverse of 0 gives m = 0, which
  // turns the two mass-scaled modes into no-ops.
  const float m = b->getInvMass() > 0 ? 1.0f / b->getInvMass() : 0.0f;
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    // Multiplying by the mass cancels Bullet's later division: with mass 2, an acceleration of 3
    // is applied as a force of 6.
    case ForceMode::Acceleration: b->applyCentralForce(f * m); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(f * m); break;
  }
  b->activate(true);
}

void RigidBody::addTorque(const glm::vec3& torque, ForceMode mode) {
  btRigidBody* b = live();
  if (!b || kinematic_) return;
  const btVector3 t = bt::vec(torque);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    // Angular counterpart of scaling by mass: the world inertia tensor turns an angular
    // acceleration into the torque that causes it.
    case ForceMode::Acceleration: b->applyTorque(worldInertia(*b) * t); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    // Adds straight to the angular velocity, so no inertia is needed. The mask keeps frozen axes
    // from gaining spin, since this path bypasses Bullet's inverse inertia.
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + bt::vec(mask(torque, true))); break;
  }
  b->activate(true);
}

void RigidBody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
  btRigidBody* b = live();
  if (!b || kinematic_) return;
  // Bullet expects an offset from the centre of mass, not a world point. A point at the centre
  // gives a zero offset and therefore no turning.
  const btVector3 rel = bt::vec(worldPoint) - b->getCenterOfMassPosition();
  const float m = b->getInvMass() > 0 ? 1.0f / b->getInvMass() : 0.0f;
  const btVector3 f = bt::vec(force);
  switch (mode) {
    case ForceMode::Force: b->applyForce(f, rel); break;
    case ForceMode::Acceleration: b->applyForce(f * m, rel); break;
    case ForceMode::Impulse: b->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(f * m, rel); break;
  }
  b->activate(true);
}

void RigidBody::movePosition(const glm::vec3& p) {
  if (kinematic_ && record_) {
    // A later call replaces an earlier target. Without a record, even a kinematic body falls
    // through to moving the node directly.
    record_->movePos = p;
    return;
  }
  node().setPosition(p);  // a dynamic body teleports with its node
}

void RigidBody::moveRotation(const glm::quat& q) {
  if (kinematic_ && record_) {
    record_->moveRot = q;
    return;
  }
  node().setRotation(q);
}

bool RigidBody::isSleeping() const {
  btRigidBody* b = live();
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::sleep() {
  btRigidBody* b = live();
  if (!b || kinematic_) return;
  // Both velocities are cleared first, so a later wake-up starts from rest instead of resuming the
  // old motion.
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::wakeUp() {
  if (btRigidBody* b = live()) b->activate(true);
}

// ---------------------------------------------------------------- hooks

void RigidBody::onAttach() { engine().physics().registerBody(*this); }

void RigidBody::onDetach() {
  if (world_) world_->unregisterBody(*this);
}

void RigidBody::onActiveChanged(bool) { settingsChanged(); }

// Writes the fields directly, without reporting a change to the world.
void RigidBody::deserialize(const nlohmann::json& data) {
  fields::read(data, "mass", mass_);
  fields::read(data, "isKinematic", kinematic_);
  fields::read(data, "useGravity", gravity_);
  fields::read(data, "drag", drag_);
  fields::read(data, "angularDrag", angularDrag_);
  fields::read(data, "maxAngularVelocity", maxAngularVelocity);
  fields::read(data, "velocity", initialVelocity_);
  fields::read(data, "angularVelocity", initialAngular_);
  if (data.contains("constraints")) {
    const auto& c = data["constraints"];
    // Flags are gathered in a local, so a bad entry throws before constraints_ is touched. List
    // entries combine by OR, duplicates are harmless, and an empty list clears all constraints,
    // while a missing key keeps the current ones.
    uint32_t bits = 0;
    if (c.is_string())
      bits = uint32_t(constraintByName(c.get<std::string>()));
    else if (c.is_array())
      for (size_t i = 0; i < c.size(); ++i) {
        if (!c[i].is_string())
          throw ContentFieldError({{ContentFields::index("constraints", i),
                                    std::string("expected string, got ") + ContentFields::typeName(c[i])}});
        bits |= uint32_t(constraintByName(c[i].get<std::string>()));
      }
    else
      throw std::runtime_error("field 'constraints' must be a name or a list of names");
    constraints_ = RigidBodyConstraints(bits);
  }
}

}  // namespace gr
