#pragma once
// NullVibration: desktops and tests have no vibrator; it logs at debug level and counts calls
// so tests can check that the game asked for a buzz.
#include "engine/input/vibration.h"

namespace gr {

class NullVibration : public Vibration {
 public:
  void vibrate(int milliseconds) override;
  int count() const { return count_; }
  int lastMilliseconds() const { return lastMs_; }

 private:
  int count_ = 0;
  int lastMs_ = 0;
};

}  // namespace gr
