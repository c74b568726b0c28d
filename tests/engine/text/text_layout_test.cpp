/*
 * Checks how text is broken into lines, shrunk to fit a box and aligned in it. The fixture loads
 * one default font for the suite, and its helpers measure with that font, so box widths follow the
 * real glyph advances instead of fixed numbers. Some tests call breakLines for the line strings
 * alone. Others fill a TextStyle and read lines, glyph positions, final font size and the fits
 * flag from layoutText.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/font.h"
#include "engine/text/text_layout.h"
#include "engine/text/utf8.h"

namespace gr {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    font_ = Font::loadDefault(&error).release();
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  // Stops the test before its body when the suite's font failed to load, because the helpers
  // dereference font_.
  void SetUp() override { ASSERT_NE(font_, nullptr) << "the CJK font must be installed for these tests"; }

  float width(std::string_view text, float size) const { return measureText(*font_, text, size).x; }
  // The advance of one full-width ideograph, used as the unit for boxes that should hold a given
  // number of Chinese characters.
  float em(float size) const { return font_->advance(font_->glyphIndex(U'\u4E2D'), size); }  // 中

  static Font* font_;
};
Font* TextLayoutTest::font_ = nullptr;

TEST_F(TextLayoutTest, LatinWrapsAtSpacesAndEveryLineFitsTheBox) {
  // Just wide enough for the first two words: the 2 units of slack absorb rounding but leave no
  // room for a third word.
  const float box = width("hello world", 30.0f) + 2.0f;
  const auto lines = breakLines(*font_, "hello world again and again", 30.0f, box);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "hello world");
  for (const std::string& line : lines) {
    EXPECT_LE(width(line, 30.0f), box + 0.5f) << line;
    // The space at which a line wraps belongs to neither line, so no line starts or ends with one.
    EXPECT_NE(line.front(), ' ');
    EXPECT_NE(line.back(), ' ');
  }
}

TEST_F(TextLayoutTest, ChineseBreaksBetweenAnyCharactersAndLosesNone) {
  const std::string text = "\u6211\u4EEC\u4E00\u8D77\u53BB\u5065\u8EAB\u623F\u953B\u70BC\u8EAB\u4F53";  // 12 chars
  // Five characters and 1 unit of slack per line, so 12 characters split as 5, 5 and 2.
  const auto lines = breakLines(*font_, text, 40.0f, em(40.0f) * 5 + 1.0f);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(utf8::decode(lines[0]).size(), 5u);
  EXPECT_EQ(utf8::decode(lines[1]).size(), 5u);
  // Chinese text has no spaces to drop at a break, so joining the lines must give back the exact
  // input.
  EXPECT_EQ(lines[0] + lines[1] + lines[2], text);
}

TEST_F(TextLayoutTest, ClosingPunctuationNeverStartsALine) {
  // "你好，世界" in a box two characters wide: the comma would open line 2, so "好" moves down with it.
  const auto lines = breakLines(*font_, "\u4F60\u597D\uFF0C\u4E16\u754C", 40.0f, em(40.0f) * 2 + 1.0f);
  ASSERT_GE(lines.size(), 2u);
  for (const std::string& line : lines) EXPECT_NE(utf8::decode(line).front(), U'\uFF0C') << line;
  EXPECT_EQ(lines[0], "\u4F60");
}

TEST_F(TextLayoutTest, WordWiderThanTheBoxSplitsBetweenLettersAndNewlinesAlwaysBreak) {
  // Holds four letters, so the ten-letter word, which has no space to break at, takes three lines
  // and the first is "abcd".
  const float box = width("abcd", 30.0f) + 1.0f;
  const auto split = breakLines(*font_, "abcdefghij", 30.0f, box);
  ASSERT_EQ(split.size(), 3u);
  EXPECT_EQ(split[0], "abcd");
  // Two newlines in a row keep an empty line between them.
  EXPECT_EQ(breakLines(*font_, "a\nb\n\nc", 30.0f, 0.0f), (std::vector<std::string>{"a", "b", "", "c"}));
  TextStyle noWrap;
  noWrap.fontSize = 30.0f;
  noWrap.width = box;
  // Without wrapping the word stays on one line, and its overflow shows up only as fits being
  // false.
  noWrap.wrap = false;
  const TextLayout layout = layoutText(*font_, "abcdefghij", noWrap);
  EXPECT_EQ(layout.lines.size(), 1u);
  EXPECT_FALSE(layout.fits);
}

// A switch label ("Desactivado" in a short pill) must shrink whole, never show "Desactiv/ado".
TEST_F(TextLayoutTest, BestFitShrinksAWordRatherThanSplitIt) {
  TextStyle style;
  style.fontSize = 32.0f;
  // Five of the word's eleven letters fit at size 32, so the full size can only be kept by cutting
  // the word.
  style.width = width("Desac", 32.0f);
  style.height = 120.0f;  // room for the split lines: only the split itself may count
  EXPECT_FALSE(layoutText(*font_, "Desactivado", style).fits) << "a split word does not fit";
  style.bestFit = true;
  const TextLayout fitted = layoutText(*font_, "Desactivado", style);
  ASSERT_EQ(fitted.lines.size(), 1u);
  EXPECT_TRUE(fitted.fits);
  EXPECT_LT(fitted.fontSize, 32.0f);
  // The same box and style, but this text has a space to break at, so best fit leaves the size at
  // 32.
  const TextLayout words = layoutText(*font_, "No Si", style);
  EXPECT_EQ(words.fontSize, 32.0f) << "breaking at a space is no split";
}

TEST_F(TextLayoutTest, BestFitShrinksToTheLargestSizeThatFits) {
  TextStyle style;
  // At 60 the ten characters need about 600 units across, so at least two lines in a box 300 wide,
  // and two lines of that size are taller than 80. The size therefore has to drop.
  style.fontSize = 60.0f;
  style.width = 300.0f;
  style.height = 80.0f;
  style.bestFit = true;
  style.minSize = 10.0f;
  const std::string text = "\u70B9\u51FB\u8BA9\u81EA\u5DF1\u53D8\u5F97\u66F4\u5F3A\u58EE";  // 点击让自己变得更强壮
  const TextLayout fitted = layoutText(*font_, text, style);
  EXPECT_TRUE(fitted.fits);
  EXPECT_LT(fitted.fontSize, 60.0f);
  EXPECT_GE(fitted.fontSize, 10.0f);
  EXPECT_LE(fitted.size.x, style.width + 0.5f);
  EXPECT_LE(fitted.size.y, style.height + 0.5f);
  TextStyle bigger = style;
  bigger.bestFit = false;
  // Laying out again one unit larger, with best fit off, shows that the chosen size is less than
  // one unit below the limit.
  bigger.fontSize = fitted.fontSize + 1.0f;
  EXPECT_FALSE(layoutText(*font_, text, bigger).fits) << "one size up must overflow";

  style.fontSize = 20.0f;  // already fits: untouched
  EXPECT_EQ(layoutText(*font_, text, style).fontSize, 20.0f);

  style.fontSize = 60.0f;  // cannot fit even at the minimum: stays at the minimum
  style.height = 5.0f;
  const TextLayout hopeless = layoutText(*font_, text, style);
  // The minimum wins over the box: the size stops at minSize and fits reports the overflow.
  EXPECT_EQ(hopeless.fontSize, 10.0f);
  EXPECT_FALSE(hopeless.fits);
}

// Pairs an alignment with the share of the spare space that goes to the left of and above the
// block.
struct AlignCase {
  TextAlign align;
  float column;  // 0 left, 0.5 centre, 1 right
  float row;
};

class TextAlignTest : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, PlacesTheBlockInsideTheBox) {
  TextStyle style;
  style.fontSize = 30.0f;
  style.width = 400.0f;
  style.height = 200.0f;
  style.align = GetParam().align;
  const TextLayout layout = layoutText(*font_, "Gym \u5065\u8EAB", style);
  ASSERT_EQ(layout.lines.size(), 1u);
  // Spare width times the share gives the left edge. A block 100 wide in the 400 box leaves 300,
  // so centring puts it at 150 and right alignment at 300.
  EXPECT_NEAR(layout.origin.x, (400.0f - layout.size.x) * GetParam().column, 0.01f);
  EXPECT_NEAR(layout.origin.y, (200.0f - layout.size.y) * GetParam().row, 0.01f);
  EXPECT_NEAR(layout.glyphs.front().x, layout.origin.x, 0.01f);
  // The y axis points down: the baseline lies one ascent below the top of the block.
  EXPECT_NEAR(layout.lines[0].baseline, layout.origin.y + font_->ascent(30.0f), 0.01f);
}

// Indexes kNames by the enum's value, so the names must stay in the order of TextAlign. The test
// framework also needs each name to be unique.
std::string alignName(const ::testing::TestParamInfo<AlignCase>& info) {
  static constexpr const char* kNames[] = {"TopLeft", "Top",        "TopRight", "Left",       "Center",
                                           "Right",   "BottomLeft", "Bottom",   "BottomRight"};
  return kNames[static_cast<int>(info.param.align)];
}

INSTANTIATE_TEST_SUITE_P(Cases, TextAlignTest,
                         ::testing::Values(AlignCase{TextAlign::TopLeft, 0, 0}, AlignCase{TextAlign::Top, 0.5f, 0},
                                           AlignCase{TextAlign::Center, 0.5f, 0.5f},
                                           AlignCase{TextAlign::Right, 1, 0.5f}, AlignCase{TextAlign::BottomLeft, 0, 1},
                                           AlignCase{TextAlign::BottomRight, 1, 1}),
                         alignName);

TEST_F(TextLayoutTest, UnlimitedBoxCentresAboutTheAnchorAndRunsKeepTheirColours) {
  // Width and height keep their defaults, which set no limit. The origin is then relative to the
  // anchor: a centred block of 100 by 30 starts at (-50, -15).
  TextStyle style;
  style.fontSize = 24.0f;
  style.align = TextAlign::Center;
  const glm::vec4 red{1, 0, 0, 1}, white{1, 1, 1, 1};
  const TextLayout layout = layoutText(*font_, {{"+12 ", white}, {"\u91D1\u5E01", red}}, style);
  // Four glyphs from "+12 ", whose space counts too, and two from the second run, so indices 4 and
  // 5 carry its colour.
  ASSERT_EQ(layout.glyphs.size(), 6u);
  EXPECT_NEAR(layout.origin.x, -layout.size.x / 2, 0.01f);
  EXPECT_NEAR(layout.origin.y, -layout.size.y / 2, 0.01f);
  EXPECT_EQ(layout.glyphs[0].color, white);
  EXPECT_EQ(layout.glyphs[4].color, red);
  EXPECT_EQ(layout.glyphs[5].color, red);
  for (size_t i = 1; i < layout.glyphs.size(); ++i) EXPECT_GT(layout.glyphs[i].x, layout.glyphs[i - 1].x);
}

TEST_F(TextLayoutTest, EmptyTextHasNoLinesAndNoSize) {
  const TextLayout layout = layoutText(*font_, "", TextStyle{});
  EXPECT_TRUE(layout.lines.empty());
  // Empty input yields no line at all, unlike the empty line between two newlines.
  EXPECT_EQ(layout.size, glm::vec2(0.0f));
}

}  // namespace
}  // namespace gr
