/*
 * Checks that colour tags split a string into coloured runs, that plain text drops those tags, and
 * that HTML colours parse from hex forms and names. A run takes the colour of the innermost open
 * tag, or the base colour when none is open.
 */
#include <gtest/gtest.h>

#include "engine/ui/html_color.h"
#include "engine/ui/text.h"

namespace gr {
namespace {

// The alpha of 0.5 makes a lost multiplication visible: a tag without its own alpha must still
// yield 0.5, and one with alpha 80 in hex yields 0.5 * 128 / 255, about 0.251.
constexpr glm::vec4 kBase{1.0f, 1.0f, 1.0f, 0.5f};
constexpr glm::vec4 kRed{1, 0, 0, 0.5f};
constexpr glm::vec4 kGreen{0, 1, 0, 0.5f};
constexpr glm::vec4 kBlue{0, 0, 1, 0.5f};
constexpr glm::vec4 kYellow{1, 1, 0, 0.5f};

struct Expected {
  std::string text;
  glm::vec4 color;
};

struct Case {
  const char* name;
  std::string input;
  std::vector<Expected> runs;
};

TEST(RichText, ParsesColourTagsAndKeepsMalformedOnesLiterally) {
  const std::vector<Case> cases = {
      {"plain", "plain", {{"plain", kBase}}},
      {"empty", "", {}},
      {"one tag", "a<color=#FF0000>b</color>c", {{"a", kBase}, {"b", kRed}, {"c", kBase}}},
      {"nesting", "<color=#FF0000>r<color=#00FF00>g</color>r</color>", {{"r", kRed}, {"g", kGreen}, {"r", kRed}}},
      {"short form, left open", "x<#0000FF>ft", {{"x", kBase}, {"ft", kBlue}}},
      {"short inside long, both open", "<color=#FFFF00> 12K <#0000FF> ft", {{" 12K ", kYellow}, {" ft", kBlue}}},
      {"alpha multiplies the text's alpha", "<color=#FF000080>a", {{"a", {1, 0, 0, 0.5f * 128 / 255.0f}}}},
      {"named and quoted", "<color=red>a</color><color=\"#00FF00\">b", {{"a", kRed}, {"b", kGreen}}},
      {"lower-case hex", "<#00ff00>g", {{"g", kGreen}}},
      {"bad hex length", "<color=#12>x", {{"<color=#12>x", kBase}}},
      {"bad hex digits", "<#GGHHII>x", {{"<#GGHHII>x", kBase}}},
      {"unknown tag", "<b>x</b>", {{"<b>x</b>", kBase}}},
      {"close with nothing open", "</color>x", {{"</color>x", kBase}}},
      {"no closing bracket", "a <color=#FF0000 b", {{"a <color=#FF0000 b", kBase}}},
      {"less-than before a real tag", "1 < 2 <color=red>yes", {{"1 < 2 ", kBase}, {"yes", kRed}}},
      {"utf-8 text", "训练你的 <color=#FF0000>手臂</color>", {{"训练你的 ", kBase}, {"手臂", kRed}}},
      {"extra closes stay literal", "<#FF0000>a</color></color>", {{"a", kRed}, {"</color>", kBase}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto runs = parseRichText(c.input, kBase);
    // Stops the case on a length mismatch, since the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text);
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(runs[i].color[k], c.runs[i].color[k], 1e-4f) << "run " << i;
    }
  }
}

TEST(RichText, PlainTextDropsTheTags) {
  Text t;
  t.text = "<color=#FF0035>恭喜</color>\n<#0000FF>100 <b>";
  // The colour tag left open is dropped as well, while the unknown tag and the line break stay in
  // the text.
  EXPECT_EQ(t.plainText(), "恭喜\n100 <b>");
}

TEST(HtmlColor, ReadsHexFormsAndNames) {
  EXPECT_EQ(parseHtmlColor("#fff"), glm::vec4(1.0f));
  // Fully transparent black is a valid colour and must not be confused with the false result that
  // bad input gives.
  EXPECT_EQ(parseHtmlColor("#00000000"), glm::vec4(0.0f));
  EXPECT_EQ(parseHtmlColor("Yellow"), glm::vec4(1, 1, 0, 1));
  EXPECT_FALSE(parseHtmlColor("#12345"));
  EXPECT_FALSE(parseHtmlColor("sky"));
  EXPECT_FALSE(parseHtmlColor(""));
}

}  // namespace
}  // namespace gr
