#pragma once
// Vibration: the device's vibrator. Game code calls it through Input::vibration(); the
// settings switch (isVibration) is the game's business, not the device's.
namespace gr {

class Vibration {
 public:
  virtual ~Vibration() = default;
  virtual void vibrate(int milliseconds) = 0;
  virtual void cancel() {}
};

}  // namespace gr
