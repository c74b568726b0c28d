#pragma once
// CameraFollow: keeps its node (usually the camera) at `offset` from a target and looking at
// it, easing in lateUpdate so the target has finished moving for the frame.
// Scene entry: {"type": "CameraFollow", "target": "/World/Player", "offset": [0, 4, -6],
//   "lookOffset": [0, 1, 0], "smoothing": 6, "lookAt": true}.
// - smoothing is a rate (1/s): 0 snaps; a frame-rate independent exponential ease otherwise.
// - The target path binds in start(); a missing target is a binding error, not a crash.
#include <glm/glm.hpp>
#include <string>

#include "engine/scene/behaviour.h"

namespace gr {

class CameraFollow : public Behaviour {
 public:
  Node* target = nullptr;
  std::string targetPath;
  glm::vec3 offset{0.0f, 4.0f, -6.0f};
  glm::vec3 lookOffset{0.0f, 1.0f, 0.0f};
  float smoothing = 6.0f;
  bool lookAt = true;

  // Jumps to the resting place at once (after a teleport or a scene load).
  void snap();

  void start() override;
  void lateUpdate() override;
  void deserialize(const nlohmann::json& data) override;

 private:
  void place(float blend);
};

}  // namespace gr
