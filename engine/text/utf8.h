#pragma once
// UTF-8 decoding for text layout. Damaged input never throws: each bad byte becomes U+FFFD,
// so a broken translation string still shows up on screen (as boxes) instead of vanishing.
#include <string>
#include <string_view>

namespace gr::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point starting at `pos` and advances `pos` past it (at least one byte).
// Overlong forms, surrogates and values above U+10FFFF decode as U+FFFD.
char32_t next(std::string_view text, size_t& pos);
std::u32string decode(std::string_view text);
void append(std::string& out, char32_t codepoint);
std::string encode(std::u32string_view codepoints);

}  // namespace gr::utf8
