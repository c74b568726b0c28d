/*
 * Translates between Key values and their text names through a table indexed by the enum value,
 * with a second table of alternative spellings that only the name-to-key direction consults.
 */
#include "engine/input/key.h"

#include <array>
#include <cctype>
#include <utility>

namespace gr {

namespace {

// Entries must stay in the enum's order, since the index is cast straight to Key and back. A key
// added in the middle of the enum needs its name at the same position here.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kNames = {
    "",     "A",    "B",     "C",         "D",          "E",        "F",         "G",       "H",         "I",      "J",
    "K",    "L",    "M",     "N",         "O",          "P",        "Q",         "R",       "S",         "T",      "U",
    "V",    "W",    "X",     "Y",         "Z",          "0",        "1",         "2",       "3",         "4",      "5",
    "6",    "7",    "8",     "9",         "Space",      "Enter",    "Escape",    "Tab",     "Backspace", "Delete", "Up",
    "Down", "Left", "Right", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",  "F1",     "F2",
    "F3",   "F4",   "F5",    "F6",        "F7",         "F8",       "F9",        "F10",     "F11",       "F12"};

constexpr std::pair<std::string_view, Key> kAliases[] = {
    {"esc", Key::Escape},       {"return", Key::Enter},     {"uparrow", Key::Up},      {"downarrow", Key::Down},
    {"leftarrow", Key::Left},   {"rightarrow", Key::Right}, {"shift", Key::LeftShift}, {"ctrl", Key::LeftCtrl},
    {"control", Key::LeftCtrl}, {"alt", Key::LeftAlt},      {"del", Key::Delete},      {" ", Key::Space}};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The cast matters because tolower is undefined for negative char values other than EOF.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

Key keyFromName(std::string_view name) {
  if (name.empty()) return Key::Unknown;
  // Starts at 1 to skip the entry for Unknown; full names are tried before aliases.
  for (size_t i = 1; i < kNames.size(); ++i)
    if (equalsIgnoreCase(kNames[i], name)) return static_cast<Key>(i);
  for (const auto& [alias, key] : kAliases)
    if (equalsIgnoreCase(alias, name)) return key;
  return Key::Unknown;
}

std::string_view keyName(Key key) {
  // As size_t a negative value becomes huge, so one comparison rejects both ends.
  const auto i = static_cast<size_t>(key);
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

}  // namespace gr
