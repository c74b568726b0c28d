/*
 * Checks the shaping of Devanagari text, where glyphs no longer match code points one to one. The
 * fixture needs the default font with a script font attached, and most tests lay text out at size
 * 40 and inspect the resulting glyphs. Each glyph carries a cluster position and a cluster length,
 * which tie it back to the source text. The last test loads the main font alone to cover the case
 * with no script font.
 */
#include <gtest/gtest.h>

#include "engine/text/font.h"
#include "engine/text/font_locator.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"
#include "engine/text/utf8.h"

namespace gr {
namespace {

// Glyph numbers from this value up belong to the script font, and those below it to the main font.
// One integer thus names both the face and the glyph.
constexpr int kBase = Font::kScriptGlyphBase;

class TextShapingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    font_ = Font::loadDefault(&error).release();
    if (!font_) std::fprintf(stderr, "%s\n", error.c_str());
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  // Order matters: font_ must be known to be non-null before scriptFont() is called on it.
  void SetUp() override {
    ASSERT_NE(font_, nullptr);
    ASSERT_NE(font_->scriptFont(), nullptr) << "Noto Sans Devanagari (fonts-noto-core) must be installed";
  }
  // A width of 0 sets no limit, so the text stays on one line.
  static TextLayout lay(std::string_view text, float width = 0.0f) {
    TextStyle style;
    style.fontSize = 40.0f;
    style.width = width;
    return layoutText(*font_, text, style);
  }
  // Turns the script face's own index into the number seen in a layout. It relies on SetUp having
  // checked scriptFont().
  int scriptGlyph(char32_t cp) const { return kBase + font_->scriptFont()->glyphIndex(cp); }
  static Font* font_;
};
Font* TextShapingTest::font_ = nullptr;

// Conjuncts fold into fewer glyphs, each cluster still stands for all of its code points, and
// clusters come out in reading order.
TEST_F(TextShapingTest, ConjunctsShapeIntoFewerGlyphsInClusterOrder) {
  struct Case {
    const char* text;
    // An upper bound and not an exact count, which leaves the font free to form more ligatures.
    size_t maxGlyphs;
  };
  const Case cases[] = {
      {"\u0915\u094D\u0937", 1},                    // क्ष: one ligature
      {"\u0928\u092E\u0938\u094D\u0924\u0947", 5},  // नमस्ते
      {"\u0939\u093F\u0928\u094D\u0926\u0940", 5},  // हिन्दी
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TextLayout layout = lay(c.text);
    const std::u32string cps = utf8::decode(c.text);
    ASSERT_FALSE(layout.glyphs.empty());
    EXPECT_LE(layout.glyphs.size(), c.maxGlyphs);
    EXPECT_LT(layout.glyphs.size(), cps.size());
    uint32_t covered = 0, lastCluster = 0;
    for (const LaidGlyph& g : layout.glyphs) {
      EXPECT_GE(g.glyph, kBase) << "shaped with the Devanagari face";
      EXPECT_GE(g.cluster, lastCluster);
      lastCluster = g.cluster;
      // Only one glyph of a cluster carries its length and the others carry 0, so the sum counts
      // each code point once. The first case has a single glyph standing for 3 code points.
      covered += g.clusterLength;
    }
    EXPECT_EQ(covered, cps.size()) << "every code point belongs to exactly one cluster";
    EXPECT_EQ(layout.lineText(0), cps);
  }
}

// The short i sign is written after its consonant but drawn before it.
TEST_F(TextShapingTest, ShortIVowelSignIsDrawnBeforeItsConsonant) {
  const TextLayout layout = lay("\u0915\u093F");  // कि
  ASSERT_EQ(layout.glyphs.size(), 2u);
  // The glyphs come in drawing order, so the sign is first and the consonant second. The first
  // glyph holds the length 2 for the whole cluster.
  EXPECT_NE(layout.glyphs[0].glyph, scriptGlyph(U'\u0915'));
  EXPECT_EQ(layout.glyphs[1].glyph, scriptGlyph(U'\u0915'));
  EXPECT_EQ(layout.glyphs[0].clusterLength, 2u);
  EXPECT_EQ(layout.glyphs[1].clusterLength, 0u);
  EXPECT_LT(layout.glyphs[0].x, layout.glyphs[1].x);
}

// A mark sits over its base rather than after it.
TEST_F(TextShapingTest, MarksArePlacedOverTheirBase) {
  const TextLayout layout = lay("\u0915\u0902");  // कं
  ASSERT_EQ(layout.glyphs.size(), 2u);
  // advance() takes the offset glyph number from the layout as it is.
  const float baseAdvance = font_->advance(layout.glyphs[0].glyph, 40.0f);
  EXPECT_LT(layout.glyphs[1].x, layout.glyphs[0].x + baseAdvance - 1.0f);
  EXPECT_NEAR(layout.size.x, baseAdvance, 1.0f) << "the mark adds no width";
}

// Latin and CJK stay on the main face, one glyph per code point; only the Hindi word is shaped.
TEST_F(TextShapingTest, MixedTextPicksTheFaceByScript) {
  const TextLayout layout = lay("Lv \u0938\u094D\u0924\u0930 \u5065\u8EAB");  // Lv स्तर 健身
  ASSERT_FALSE(layout.glyphs.empty());
  EXPECT_EQ(layout.glyphs.front().glyph, font_->glyphIndex(U'L'));
  EXPECT_EQ(layout.glyphs.back().glyph, font_->glyphIndex(U'\u8EAB'));
  EXPECT_LT(layout.glyphs.back().glyph, kBase);
  int shaped = 0;
  for (size_t i = 0; i < layout.glyphs.size(); ++i) {
    shaped += layout.glyphs[i].glyph >= kBase;
    // Glyphs with cluster length 0 are skipped because a mark may be placed to the left of the
    // glyph before it.
    if (i > 0 && layout.glyphs[i].clusterLength > 0) {
      EXPECT_GT(layout.glyphs[i].x, layout.glyphs[i - 1].x - 0.01f);
    }
  }
  EXPECT_GT(shaped, 0);
  EXPECT_EQ(layout.lineText(0), utf8::decode("Lv \u0938\u094D\u0924\u0930 \u5065\u8EAB"));
}

TEST_F(TextShapingTest, WrapsBetweenWordsAndNeverInsideACluster) {
  const std::string two = "\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E";  // नमस्ते दुनिया
  // Width of both words on one line. At 0.7 of it either word fits alone but not the two together,
  // and the space at the break is dropped.
  const float wide = lay(two).size.x;
  const std::vector<std::string> lines = breakLines(*font_, two, 40.0f, wide * 0.7f);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"\u0928\u092E\u0938\u094D\u0924\u0947", "\u0926\u0941\u0928\u093F\u092F\u093E"}));

  // A box narrower than one word forces cuts: they fall between clusters only.
  const std::string word = "\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F";  // क्षत्रिय
  // The box is narrower than the font size of 40, so this word without spaces has to be cut.
  const TextLayout narrow = lay(word, 30.0f);
  ASSERT_GT(narrow.lines.size(), 1u);
  std::u32string joined;
  for (size_t l = 0; l < narrow.lines.size(); ++l) {
    // An empty line would have no first glyph to look at, so the count is asserted before the
    // index is used.
    ASSERT_GT(narrow.lines[l].count, 0u);
    // A length above 0 marks the first glyph of a cluster, so a line starting with 0 would have
    // been cut inside one.
    EXPECT_GT(narrow.glyphs[narrow.lines[l].first].clusterLength, 0u) << "line " << l << " starts mid-cluster";
    joined += narrow.lineText(l);
  }
  EXPECT_EQ(joined, utf8::decode(word));
}

TEST_F(TextShapingTest, AtlasBakesScriptGlyphs) {
  GlyphAtlas atlas(*font_, {256, 256, 32.0f, 4});
  const TextLayout layout = lay("\u0915\u094D\u0937");
  // The conjunct must be a single ligature here, so that the atlas is asked for a glyph of the
  // script font.
  ASSERT_EQ(layout.glyphs.size(), 1u);
  const AtlasGlyph* g = atlas.glyph(layout.glyphs[0].glyph);
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(g->empty);
  EXPECT_GT(g->x1 - g->x0, 10.0f);
}

// Without the Devanagari font, Hindi still lays out (as the UI font's boxes), one per code point.
TEST(TextShapingFallbackTest, WithoutTheScriptFontHindiShowsBoxes) {
  std::string error;
  const std::string path = locateFont(FontQuery{}, &error);
  ASSERT_FALSE(path.empty()) << error;
  Font plain;
  // loadFile brings in this one file with no script font, so the Hindi characters stay on the main
  // face.
  ASSERT_TRUE(plain.loadFile(path, &error)) << error;
  TextStyle style;
  style.fontSize = 30.0f;
  const TextLayout layout = layoutText(plain, "\u0915\u094D\u0937 ok", style);
  // Three Devanagari code points, a space and two letters, with no folding: 6 glyphs.
  ASSERT_EQ(layout.glyphs.size(), 6u);
  EXPECT_EQ(layout.glyphs[0].glyph, plain.glyphIndex(U'\u0915'));
  EXPECT_LT(layout.glyphs[0].glyph, kBase);
  EXPECT_GT(layout.size.x, 0.0f);

  FontQuery query = devanagariFontQuery();
  // Leaves only the path below, so an installed copy of the font cannot make the lookup succeed.
  query.useEnvironment = query.useFontconfig = false;
  query.knownPaths = {"/nonexistent/NotoSansDevanagari-Regular.ttf"};
  EXPECT_EQ(locateFont(query, &error), "");
  EXPECT_NE(error.find("fonts-noto-core"), std::string::npos) << error;
}

}  // namespace
}  // namespace gr
