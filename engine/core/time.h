#pragma once
#include <cstdint>

namespace gr {

// The frame scales its step by at most this much (a larger timeScale counts as this), so one
// frame runs at most maximumDeltaTime * kMaxTimeScale / fixedDeltaTime fixed steps.
inline constexpr float kMaxTimeScale = 100.0f;

// Game clock, advanced once per frame by the engine.
// - `deltaTime` is scaled by `timeScale` and capped at `maximumDeltaTime` (1/3 s), so a long
//   hitch never teleports the game; `unscaledDeltaTime` is the capped real step.
// - Inside fixedUpdate, `deltaTime` reads `fixedDeltaTime` (as game code expects).
// - `timeScale` 0 freezes `time` but not `unscaledTime` (a consent form over the game); the frame
//   reads it bounded to [0, kMaxTimeScale] (negative or NaN as 0).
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
