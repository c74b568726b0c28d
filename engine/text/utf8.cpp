/*
 * Converts between UTF-8 bytes and code points one at a time, with whole-string versions looping
 * over the single steps. Neither direction fails: what cannot be represented turns into the
 * replacement character. The decoder takes at least one byte per call, so a loop over `pos` always
 * ends.
 */
#include "engine/text/utf8.h"

namespace gr::utf8 {

namespace {
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

// `pos` must be below text.size(), as the lead byte is read unchecked. E2 82 AC starts from 2,
// then becomes 0x82 and 0x20AC as each following byte adds six bits.
char32_t next(std::string_view text, size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  int length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    // `minimum` is the smallest value that needs this length; it exposes overlong forms such as C0
    // 80, which decodes to 0.
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    // A stray continuation byte or an impossible lead byte.
    ++pos;
    return kReplacement;
  }
  // A sequence cut off by the end of the text gives up its lead byte alone; the remaining bytes
  // are decoded on their own.
  if (pos + length > text.size()) {
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[pos + i]);
    if (!isContinuation(c)) {
      ++pos;  // resynchronise on the next byte: it may start a valid sequence
      return kReplacement;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  pos += length;
  // The sequence was well formed but its value is not allowed, so all its bytes are consumed for
  // one replacement.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

std::u32string decode(std::string_view text) {
  std::u32string out;
  // An upper bound, since each code point takes at least one byte.
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) out.push_back(next(text, pos));
  return out;
}

void append(std::string& out, char32_t cp) {
  // Replaced before the length is chosen, so the output is valid UTF-8 for any input.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string encode(std::u32string_view codepoints) {
  std::string out;
  // Exact for ASCII; other text makes the string grow.
  out.reserve(codepoints.size());
  for (char32_t cp : codepoints) append(out, cp);
  return out;
}

}  // namespace gr::utf8
