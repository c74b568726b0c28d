/*
 * Scans the text once, tracking only open brackets and whether it is inside a string, and stops at
 * the first bracket past the limit.
 */
#include "engine/core/json_depth.h"

namespace gr {

bool jsonDepthWithin(std::string_view text, std::string* error, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;  // the escaped character is never a quote that ends the string
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) {
        if (error)
          *error = "nested deeper than " + std::to_string(limit) + " levels (at byte " + std::to_string(i) + ")";
        return false;
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closer at depth 0 is ignored, so "]]]" cannot make room for deeper nesting later.
      --depth;
    }
  }
  return true;
}

}  // namespace gr
