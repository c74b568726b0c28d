/*
 * Turns SDL events into calls on Input, with positions in drawable pixels and y counted upwards
 * from the bottom. One switch sorts the events; keys, axes and buttons go through lookup tables,
 * and whatever the tables lack is dropped. Two pieces of state last between events: the slot each
 * touching finger holds, and the one gamepad that is open.
 */
#include "engine/sdl/sdl_input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace gr {

namespace {

// Scales window coordinates to drawable pixels and flips y. With an 800x600 window and a 1600x1200
// drawable, (100, 50) becomes (200, 1100). The lower bound of 1 avoids dividing by zero when the
// window has no size.
glm::vec2 toPixels(int x, int y, glm::ivec2 window, glm::ivec2 drawable) {
  const glm::vec2 ratio = glm::vec2(drawable) / glm::max(glm::vec2(window), glm::vec2(1.0f));
  return {static_cast<float>(x) * ratio.x, static_cast<float>(drawable.y) - static_cast<float>(y) * ratio.y};
}

// Maps a raw axis value to -1..1. The clamp matters at one end: -32768 / 32767 is slightly below
// -1. Values inside the dead zone become 0 and the rest are not rescaled, so the output jumps from
// 0 to the dead zone's edge.
float stick(int16_t raw, bool flip) {
  float v = static_cast<float>(raw) / 32767.0f;
  if (flip) v = -v;
  if (std::abs(v) < SdlInput::kStickDeadZone) return 0.0f;
  return std::clamp(v, -1.0f, 1.0f);
}

// `flip` is set for the vertical stick axes, because SDL reports down as positive and the result
// here has up as positive.
struct AxisMap {
  SDL_GameControllerAxis sdl;
  GamepadAxis axis;
  bool flip;
};
constexpr AxisMap kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, GamepadAxis::LeftX, false},
    {SDL_CONTROLLER_AXIS_LEFTY, GamepadAxis::LeftY, true},
    {SDL_CONTROLLER_AXIS_RIGHTX, GamepadAxis::RightX, false},
    {SDL_CONTROLLER_AXIS_RIGHTY, GamepadAxis::RightY, true},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, GamepadAxis::LeftTrigger, false},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, GamepadAxis::RightTrigger, false},
};

struct ButtonMap {
  SDL_GameControllerButton sdl;
  GamepadButton button;
};
// closePad walks this table too, so a button added here is also released when the pad goes away.
constexpr ButtonMap kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
    {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
    {SDL_CONTROLLER_BUTTON_X, GamepadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
    {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DPadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DPadRight},
};

struct KeyMap {
  SDL_Keycode sdl;
  Key key;
};
// Keys outside the letter, digit and function key runs that keyFor computes. Several SDL keys may
// share one Key: the keypad's Enter counts as Enter, and Android's back button as Escape.
constexpr KeyMap kKeys[] = {
    {SDLK_SPACE, Key::Space},         {SDLK_RETURN, Key::Enter},      {SDLK_KP_ENTER, Key::Enter},
    {SDLK_ESCAPE, Key::Escape},       {SDLK_AC_BACK, Key::Escape},    {SDLK_TAB, Key::Tab},
    {SDLK_BACKSPACE, Key::Backspace}, {SDLK_DELETE, Key::Delete},     {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},           {SDLK_LEFT, Key::Left},         {SDLK_RIGHT, Key::Right},
    {SDLK_LSHIFT, Key::LeftShift},    {SDLK_RSHIFT, Key::RightShift}, {SDLK_LCTRL, Key::LeftCtrl},
    {SDLK_RCTRL, Key::RightCtrl},     {SDLK_LALT, Key::LeftAlt},      {SDLK_RALT, Key::RightAlt},
};

}  // namespace

// Must run before SDL itself is shut down, since the pad belongs to SDL's controller subsystem.
SdlInput::~SdlInput() {
  if (pad_) SDL_GameControllerClose(pad_);
}

// The three runs rely on Key listing A to Z, Num0 to Num9 and F1 to F12 without gaps and in SDL's
// order: SDLK_c is 2 past SDLK_a, so it gives Key::A + 2.
Key SdlInput::keyFor(int32_t code) {
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  for (const KeyMap& k : kKeys)
    if (k.sdl == code) return k.key;
  return Key::Unknown;
}

// Gives each finger a small number that stays the same while it touches, counting from 1 and
// taking the lowest free one. With slots 1 and 2 held, lifting the first lets the next finger take
// 1 while the other keeps 2. Returns -1 for an unknown finger when `create` is false.
int SdlInput::fingerSlot(int64_t finger, bool create) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!create) return -1;
  int slot = 1;
  auto taken = [&](int s) {
    for (const auto& entry : fingers_)
      if (entry.second == s) return true;
    return false;
  };
  while (taken(slot)) ++slot;
  fingers_[finger] = slot;
  return slot;
}

void SdlInput::openPad(int deviceIndex, Input& input) {
  // One pad at a time: further controllers are ignored while one is open.
  if (pad_ || !SDL_IsGameController(deviceIndex)) return;
  pad_ = SDL_GameControllerOpen(deviceIndex);
  if (!pad_) {
    log::warning("input",
                 std::string("Failed to open gamepad '") + std::to_string(deviceIndex) + "': " + SDL_GetError());
    return;
  }
  // Later events name the pad by instance id, not by the device index it was opened with.
  padInstance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
  input.setGamepadConnected(true);
  log::info("input",
            std::string("Gamepad connected: ") + (SDL_GameControllerName(pad_) ? SDL_GameControllerName(pad_) : "?"));
}

void SdlInput::closePad(int32_t instance, Input& input) {
  if (!pad_ || instance != padInstance_) return;
  SDL_GameControllerClose(pad_);
  pad_ = nullptr;
  padInstance_ = -1;
  // No more events come from a closed pad, so a stick or button held at that moment would stay
  // held without these resets.
  for (const AxisMap& a : kAxes) input.injectGamepadAxis(a.axis, 0.0f);
  for (const ButtonMap& b : kButtons) input.injectGamepadButton(b.button, false);
  input.setGamepadConnected(false);
}

void SdlInput::handle(const SDL_Event& e, Input& input, glm::ivec2 window, glm::ivec2 drawable) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also sends touches as mouse events; the finger cases below handle those, so taking
      // both would count each touch twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      {
        const glm::vec2 p = toPixels(e.button.x, e.button.y, window, drawable);
        input.injectMouseButton(e.type == SDL_MOUSEBUTTONDOWN, p.x, p.y);
      }
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      {
        const glm::vec2 p = toPixels(e.motion.x, e.motion.y, window, drawable);
        input.injectMouseMove(p.x, p.y);
      }
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only a finger going down may claim a slot; a move or lift of an unknown finger is dropped.
      const int id = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return;
      const float x = e.tfinger.x * static_cast<float>(drawable.x);
      // SDL gives finger positions as 0..1 from the top: 0.25 on a 1200 pixel high drawable
      // becomes 900.
      const float y = (1.0f - e.tfinger.y) * static_cast<float>(drawable.y);
      const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
      input.injectTouch(id, phase, x, y);
      // The slot is freed only after Ended has gone out under its number.
      if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A held key therefore reports a single press, followed by its release.
      if (e.key.repeat) return;
      if (const Key k = keyFor(e.key.keysym.sym); k != Key::Unknown) input.injectKey(k, e.type == SDL_KEYDOWN);
      return;
    case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which, input); return;
    // `which` is an instance id here but a device index in the added event above.
    case SDL_CONTROLLERDEVICEREMOVED: closePad(e.cdevice.which, input); return;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.which != padInstance_) return;
      for (const AxisMap& a : kAxes)
        if (a.sdl == e.caxis.axis) {
          // Triggers rest at 0 and have no negative side, so they are never flipped and stop at 0;
          // a raw 16384 gives about 0.5.
          const bool trigger = a.axis == GamepadAxis::LeftTrigger || a.axis == GamepadAxis::RightTrigger;
          input.injectGamepadAxis(a.axis,
                                  trigger ? std::max(0.0f, stick(e.caxis.value, false)) : stick(e.caxis.value, a.flip));
        }
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.which != padInstance_) return;
      for (const ButtonMap& b : kButtons)
        if (b.sdl == e.cbutton.button) input.injectGamepadButton(b.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    default: return;
  }
}

}  // namespace gr
