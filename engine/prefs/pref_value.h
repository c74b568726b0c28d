#pragma once
// One stored preference as a backend holds it: an int, a float, a text, or what was found in
// its place when the stored data is unusable (a null, a blob).
// - Ints are kept 64-bit so a stored value out of the game's int range is seen, not wrapped.
// - Floats are kept as double because that is what SQLite stores; setFloat widens exactly.
#include <cstdint>
#include <string>
#include <variant>

namespace gr {

struct PrefDamage {
  std::string what;  // "null", "blob of 12 bytes"
};

using PrefValue = std::variant<std::int64_t, double, std::string, PrefDamage>;

// Same type and same bits: 0.0 and -0.0 differ, a NaN equals itself.
bool samePrefValue(const PrefValue& a, const PrefValue& b);

// For log lines: "int 42", "float 1.5", "text 'abc'" (long texts cut), "null".
std::string describePrefValue(const PrefValue& value);

}  // namespace gr
