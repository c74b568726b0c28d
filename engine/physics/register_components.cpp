/*
 * Fills the component registry singleton with the physics components, pairing each class with the
 * name it is looked up by. RigidBody goes in under two spellings that give the same class. Lookups
 * need this to have run first.
 */
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/component.h"

namespace gr {
void registerPhysicsComponents() {
  auto& r = ComponentRegistry::instance();
  r.add<BoxCollider>("BoxCollider");
  r.add<SphereCollider>("SphereCollider");
  r.add<CapsuleCollider>("CapsuleCollider");
  r.add<MeshCollider>("MeshCollider");
  r.add<RigidBody>("RigidBody");
  r.add<RigidBody>("Rigidbody");  // the common engine's spelling
  r.add<CharacterController>("CharacterController");
}
}  // namespace gr
