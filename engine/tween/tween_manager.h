#pragma once
// Placeholder: the tween system (tween.h) fills this in. Engine::frame calls update at step 5.
#include <cstddef>

namespace gr {
class Engine;
class Node;

class TweenManager {
 public:
  explicit TweenManager(Engine& engine) : engine_(engine) {}
  void update(float deltaTime, float unscaledDeltaTime);
  // Drops every tween targeting the node (or its components) without completing it.
  void onNodeDestroyed(Node& node);
  size_t activeCount() const { return 0; }

 private:
  Engine& engine_;
};
}  // namespace gr
