#pragma once
// Gamepad buttons and axes (one pad: the first one connected).
namespace gr {

enum class GamepadButton {
  A,
  B,
  X,
  Y,
  Start,
  Back,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};

// Axes in -1..1; sticks are y up (push forward = +1), triggers 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

}  // namespace gr
