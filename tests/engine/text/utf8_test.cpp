/*
 * Checks UTF-8 decoding against a table of valid and malformed byte strings, and encoding by a
 * round trip and one surrogate.
 */
#include <gtest/gtest.h>

#include "engine/text/utf8.h"

namespace gr {
namespace {

struct DecodeCase {
  const char* name;
  std::string input;
  std::u32string expected;
};

class Utf8DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, DecodesOrReplacesEachBadByte) { EXPECT_EQ(utf8::decode(GetParam().input), GetParam().expected); }

constexpr char32_t R = utf8::kReplacement;

// The number of replacements depends on the fault. In an incomplete sequence each byte is
// replaced: "a", E5, 81 gives 'a' and two marks. A complete but forbidden one, such as ED A0 80,
// gives a single mark. After a broken lead byte decoding resumes at the very next byte, so the 'z'
// survives.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8DecodeTest,
    ::testing::Values(DecodeCase{"ascii", "Gym 1", U"Gym 1"}, DecodeCase{"twoByte", "caf\xC3\xA9", U"caf\u00E9"},
                      DecodeCase{"chinese", "\xE5\x81\xA5\xE8\xBA\xAB", U"\u5065\u8EAB"},  // 健身
                      DecodeCase{"fourByte", "\xF0\x9F\x92\xAA", U"\U0001F4AA"},
                      DecodeCase{"truncatedAtEnd", "a\xE5\x81", std::u32string{U'a', R, R}},
                      DecodeCase{"loneContinuation", "\x80z", std::u32string{R, U'z'}},
                      DecodeCase{"brokenSequenceResyncs", "\xE5z\xE5\x81\xA5", std::u32string{R, U'z', 0x5065}},
                      DecodeCase{"overlong", "\xC0\xAF", std::u32string{R}},
                      DecodeCase{"surrogate", "\xED\xA0\x80", std::u32string{R}},
                      DecodeCase{"aboveUnicode", "\xF4\x90\x80\x80", std::u32string{R}},
                      DecodeCase{"invalidLead", "\xFF", std::u32string{R}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8EncodeTest, RoundTripsEveryPlaneAndReplacesSurrogates) {
  // One character for each encoded length, from 1 to 4 bytes.
  const std::u32string text = U"A\u00E9\u5065\U0001F4AA";
  EXPECT_EQ(utf8::decode(utf8::encode(text)), text);
  // EF BF BD is the encoded form of U+FFFD, because UTF-8 has no valid form for a surrogate.
  EXPECT_EQ(utf8::encode(std::u32string{char32_t(0xD800)}), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace gr
