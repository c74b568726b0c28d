#include "engine/physics/physics_world.h"

namespace gr {
PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(float) {}
void PhysicsWorld::dispatchCallbacks() {}
}  // namespace gr
