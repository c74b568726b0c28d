#pragma once
// SdlInput: SDL events onto the engine's Input injection API.
// - Mouse: left button is touch 0; positions become drawable pixels, origin bottom-left.
//   Touch-synthesised mouse events are ignored (the finger events carry them).
// - Fingers: touches 1, 2, ... (the lowest free id), from SDL's normalised coordinates.
// - Keyboard: SDL keycodes to Key (letters, digits, arrows, Space, Enter, Escape, F1..F12,
//   modifiers); auto-repeat is dropped, a held key is one edge.
// - Gamepad: the first SDL_GameController; sticks y up, a small dead zone; A, B, X, Y, ...
#include <cstdint>
#include <glm/glm.hpp>
#include <map>

#include "engine/input/key.h"

union SDL_Event;
struct _SDL_GameController;

namespace gr {

class Input;

class SdlInput {
 public:
  SdlInput() = default;
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // `windowSize` in points and `drawableSize` in pixels map mouse coordinates.
  void handle(const SDL_Event& event, Input& input, glm::ivec2 windowSize, glm::ivec2 drawableSize);
  static Key keyFor(int32_t sdlKeycode);

  static constexpr float kStickDeadZone = 0.12f;

 private:
  int fingerSlot(int64_t finger, bool create);
  void openPad(int deviceIndex, Input& input);
  void closePad(int32_t instance, Input& input);

  std::map<int64_t, int> fingers_;
  _SDL_GameController* pad_ = nullptr;
  int32_t padInstance_ = -1;
};

}  // namespace gr
