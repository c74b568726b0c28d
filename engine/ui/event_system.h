#pragma once
// Placeholder: pointer hit-testing over the UI tree. Engine::frame calls processInput at step 1.
namespace gr {
class Engine;
class EventSystem {
 public:
  explicit EventSystem(Engine& engine) : engine_(engine) {}
  void processInput() {}

 private:
  Engine& engine_;
};
}  // namespace gr
