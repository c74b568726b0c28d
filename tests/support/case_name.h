#pragma once
// Names for the cases of parameterized suites. gtest takes letters, digits and '_' only, so a
// case's text is cut down to those: "1,00K" -> "1_00K", "-5" -> "minus5", "a b" -> "a_b".
// Runs of other characters become one '_', none at either end; an empty result is "empty".
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace gr::test {

inline std::string caseName(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      out += c;
    } else if (c == '-' && out.empty()) {
      out += "minus";
    } else if (!out.empty() && out.back() != '_') {
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out.empty() ? "empty" : out;
}

// A number as a case name, in the fewest digits that still read back as the same float, and
// whole numbers in full: 7.9f -> "7_9", 5e12f -> "5000000000000", -20 -> "minus20".
inline std::string caseName(float value) {
  char text[48];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  const double shortest = std::strtod(text, nullptr);
  if (shortest == std::floor(shortest) && std::fabs(shortest) < 1e15)
    std::snprintf(text, sizeof text, "%.0f", shortest);
  return caseName(std::string_view(text));
}

}  // namespace gr::test
