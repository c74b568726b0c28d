#pragma once
#include <cstdint>

namespace gr {

// Game clock, advanced once per frame by the engine.
// - `deltaTime` is scaled by `timeScale` and capped at `maximumDeltaTime` (1/3 s), so a long
//   hitch never teleports the game; `unscaledDeltaTime` is the capped real step.
// - Inside fixedUpdate, `deltaTime` reads `fixedDeltaTime` (as game code expects).
// - `timeScale` 0 freezes `time` but not `unscaledTime` (a consent form over the game).
struct Time {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  double time = 0.0;          // game time since start
  double unscaledTime = 0.0;  // real time since start
  double fixedTime = 0.0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace gr
