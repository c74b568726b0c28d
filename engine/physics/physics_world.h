#pragma once
// Placeholder: the Bullet world. Engine::frame calls step then dispatchCallbacks per fixed step.
namespace gr {
class Engine;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  void step(float dt);
  void dispatchCallbacks();

 private:
  Engine& engine_;
};
}  // namespace gr
