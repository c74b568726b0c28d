#pragma once
// RigidBody: makes its node's solid colliders one simulated body.
// - Dynamic bodies write their pose back to the node after each step; moving the node from
//   code teleports the body (velocity kept). Kinematic bodies follow their node, or
//   movePosition()/moveRotation() targets, and push dynamic bodies without being pushed.
// - The centre of mass is the node's origin. Gravity is the world's (-9.81 on Y).
// - drag / angularDrag follow the common engine: each step v *= 1 / (1 + drag * dt).
// - Angular speed is capped at maxAngularVelocity (7 rad/s by default, as game code expects).
// Scene fields: "mass", "isKinematic", "useGravity", "drag", "angularDrag",
// "constraints" (list of names: "FreezePositionX" ... "FreezeRotationZ", "FreezePosition",
// "FreezeRotation", "FreezeAll"), "velocity", "angularVelocity", "maxAngularVelocity".
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"

class btRigidBody;

namespace gr {

class PhysicsWorld;
struct BodyRecord;

class RigidBody : public Component {
 public:
  ~RigidBody() override;

  // -- settings (a change rebuilds the body; velocity is kept)
  float mass() const { return mass_; }
  void setMass(float mass);
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);
  bool useGravity() const { return gravity_; }
  void setUseGravity(bool useGravity);
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  RigidBodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidBodyConstraints constraints);
  float maxAngularVelocity = 7.0f;

  // -- state
  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);  // frozen axes stay 0
  glm::vec3 angularVelocity() const;     // rad/s, world
  void setAngularVelocity(const glm::vec3& w);
  glm::vec3 position() const;  // the body's pose (the node's after each step)
  glm::quat rotation() const;

  // -- forces (ignored by kinematic bodies); a force acts during the next step only
  void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // Force at a world point: also turns the body about its centre of mass.
  void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
  // Kinematic: glides there during the next step (pushing what is in the way).
  // Dynamic: teleports there.
  void movePosition(const glm::vec3& worldPosition);
  void moveRotation(const glm::quat& worldRotation);

  // -- sleeping: a body at rest for a while stops simulating until something touches it
  bool isSleeping() const;
  void sleep();
  void wakeUp();

  // -- Component hooks
  void onAttach() override;
  void onDetach() override;
  void onActiveChanged(bool active) override;
  void deserialize(const nlohmann::json& data) override;

  BodyRecord* record() const { return record_; }

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  void settingsChanged();
  btRigidBody* live() const;
  glm::vec3 mask(const glm::vec3& v, bool angular) const;

  PhysicsWorld* world_ = nullptr;
  BodyRecord* record_ = nullptr;
  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool gravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  RigidBodyConstraints constraints_ = RigidBodyConstraints::None;
  // Velocity set before the body exists (scene data) or while rebuilding.
  glm::vec3 initialVelocity_{0.0f};
  glm::vec3 initialAngular_{0.0f};
};

}  // namespace gr
