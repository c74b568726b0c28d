#pragma once
// A cap on how deeply a JSON text may nest, checked on the text before any parser sees it, so
// a hostile document ([[[[... 50,000 deep) is refused instead of overflowing a recursive
// reader, printer or copy. Every reader of JSON that arrives from outside (automation lines,
// remote documents, analytics payloads) checks with it.
// - Depth counts open arrays and objects: `1` and `[]` are depth 0 and 1, `{"a":[1]}` is 2.
// - Brackets inside strings do not count (escapes included); the text need not be valid JSON
//   (the parser reports that), only its nesting is measured.
#include <cstddef>
#include <string>
#include <string_view>

namespace gr {

inline constexpr int kMaxJsonDepth = 64;

// True when `text` nests at most `limit` deep; else false with
// "nested deeper than 64 levels (at byte 70)" in `error`.
bool jsonDepthWithin(std::string_view text, std::string* error, int limit = kMaxJsonDepth);

}  // namespace gr
