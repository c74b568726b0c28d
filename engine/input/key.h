#pragma once
// Key: keyboard keys by SDL-independent names ("W", "Space", "Escape", "Up", "F1", ...).
// - keyFromName is case-insensitive and knows a few aliases ("Esc", "Return", "UpArrow").
// - Unknown names map to Key::Unknown, which is never held.
#include <string_view>

namespace gr {

enum class Key {
  Unknown,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Space,
  Enter,
  Escape,
  Tab,
  Backspace,
  Delete,
  Up,
  Down,
  Left,
  Right,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

Key keyFromName(std::string_view name);
std::string_view keyName(Key key);  // "W", "Space", ...; "" for Unknown

}  // namespace gr
