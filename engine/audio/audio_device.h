#pragma once
// The sound interface: named sounds on named players. SDL2_mixer backend lives in engine/sdl;
// audio/null serves headless runs and tests.
#include <string>

namespace gr {
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void update() {}
};
}  // namespace gr
