#pragma once
// Placeholder: touches, keys, gamepad and the virtual joystick.
namespace gr {
class Input {
 public:
  void beginFrame() {}
  void endFixedStep() {}
};
}  // namespace gr
