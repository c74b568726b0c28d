/*
 * Checks that a font file is located, loaded and measured, and that its glyphs are baked into an
 * atlas. The locator and load tests need no installed font, since they use missing paths, an
 * unknown family or bytes that are not a font. The fixture tests share one default font, loaded
 * once for the suite and freed at its end, and each builds its own atlas over it. There the path
 * runs from code point to glyph index to atlas entry.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/text/font.h"
#include "engine/text/font_locator.h"
#include "engine/text/glyph_atlas.h"

namespace gr {
namespace {

class FontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    // release() passes ownership to the raw static pointer, so TearDownTestSuite must delete it. A
    // failed load leaves null here, and SetUp turns that into a test failure.
    font_ = Font::loadDefault(&error).release();
    if (!font_) std::fprintf(stderr, "%s\n", error.c_str());
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  // A fatal failure in SetUp keeps the test body from running, so the bodies can dereference font_
  // without a check.
  void SetUp() override { ASSERT_NE(font_, nullptr) << "the CJK font must be installed for these tests"; }
  static Font* font_;
};
Font* FontTest::font_ = nullptr;

TEST(FontLocatorTest, MissingFontNamesTheDebianPackage) {
  FontQuery query;
  // With both lookups off only knownPaths is left, so a font installed on the machine cannot
  // satisfy the query.
  query.useEnvironment = false;
  query.useFontconfig = false;
  query.knownPaths = {"/nonexistent/wqy-microhei.ttc"};
  std::string error;
  EXPECT_EQ(locateFont(query, &error), "");
  EXPECT_NE(error.find("fonts-wqy-microhei"), std::string::npos) << error;
  EXPECT_NE(error.find("Failed to find font"), std::string::npos) << error;
}

TEST(FontLocatorTest, FontconfigFallbackOfAnotherFamilyIsRefused) {
  FontQuery query;
  // Fontconfig answers an unknown family with its closest substitute. The locator has to compare
  // families and return an empty path here.
  query.family = "No Such Family Gym Rise";
  query.useEnvironment = false;
  query.knownPaths = {};
  std::string error;
  EXPECT_EQ(locateFont(query, &error), "");
}

TEST(FontLoadTest, UnreadableOrDamagedFilesFailWithTheirName) {
  Font font;
  std::string error;
  EXPECT_FALSE(font.loadFile("/nonexistent/font.ttf", &error));
  EXPECT_NE(error.find("Failed to load font '/nonexistent/font.ttf'"), std::string::npos) << error;
  std::vector<uint8_t> junk(4096, 0xAB);
  EXPECT_FALSE(font.loadMemory(junk, &error, 0, "junk.ttf"));
  EXPECT_NE(error.find("junk.ttf"), std::string::npos) << error;
  EXPECT_FALSE(font.loaded());
  EXPECT_EQ(font.advance(font.glyphIndex(U'A'), 20.0f), 0.0f);  // unloaded fonts measure nothing
  // Files are mapped, not read: an empty or damaged file on disk fails the same way.
  const std::string dir = ::testing::TempDir();
  // The same error string is reused, so looking for this file's own path shows that each load
  // reported its own failure.
  for (const auto& [name, bytes] : {std::pair{std::string("empty.ttf"), std::string()},
                                    std::pair{std::string("damaged.ttf"), std::string(4096, '\xAB')}}) {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_FALSE(font.loadFile(path, &error)) << name;
    EXPECT_NE(error.find("Failed to load font '" + path + "'"), std::string::npos) << error;
  }
}

TEST_F(FontTest, CoversChineseAndScalesMetricsWithSize) {
  for (char32_t cp : std::u32string(U"健身房金币力量Aa1")) EXPECT_TRUE(font_->hasGlyph(cp)) << uint32_t(cp);
  const int g = font_->glyphIndex(U'\u529B');  // 力
  // Doubling the size from 20 to 40 must double the advance.
  EXPECT_NEAR(font_->advance(g, 40.0f), 2.0f * font_->advance(g, 20.0f), 1e-3f);
  EXPECT_GT(font_->lineHeight(20.0f), 20.0f * 0.9f);
  EXPECT_LT(font_->descent(20.0f), 0.0f);
}

TEST_F(FontTest, AtlasBakesAChineseGlyphOnceWithInkInsideTheOutline) {
  GlyphAtlas atlas(*font_, {256, 256, 32.0f, 4});
  (void)atlas.takeDirty();                         // the initial clear
  const int glyph = font_->glyphIndex(U'\u5065');  // 健
  const AtlasGlyph* g = atlas.glyph(glyph);
  ASSERT_NE(g, nullptr);
  ASSERT_FALSE(g->empty);
  // Texture coordinates times the atlas size give the glyph's box in texels, which the loop below
  // scans row by row.
  const int x0 = int(g->u0 * atlas.width()), y0 = int(g->v0 * atlas.height());
  const int x1 = int(g->u1 * atlas.width()), y1 = int(g->v1 * atlas.height());
  int inside = 0, total = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++total) inside += atlas.pixels()[y * atlas.width() + x] > 128;
  EXPECT_GT(inside, total / 10) << "a dense ideograph covers a good part of its box";
  EXPECT_LT(inside, total) << "the padding stays outside";
  // Taking the dirty region also resets it: this call must cover the glyph's columns, and the next
  // one returns nothing.
  const auto dirty = atlas.takeDirty();
  ASSERT_TRUE(dirty.has_value());
  EXPECT_LE(dirty->x, x0);
  EXPECT_GE(dirty->x + dirty->width, x1);
  EXPECT_FALSE(atlas.takeDirty().has_value());
  // The same pointer and a count of 1 show that the second request baked nothing new.
  EXPECT_EQ(atlas.glyph(glyph), g);
  EXPECT_EQ(atlas.glyphCount(), 1u);
  EXPECT_TRUE(atlas.glyph(font_->glyphIndex(U' '))->empty);
}

TEST_F(FontTest, FullAtlasReportsNoRoomUntilCleared) {
  // The atlas is too small for all nine characters, so the loop must meet a null before the text
  // ends, but not at the first glyph.
  GlyphAtlas atlas(*font_, {64, 64, 32.0f, 4});
  const std::u32string text = U"健身房金币力量训练";
  const AtlasGlyph* last = nullptr;
  size_t baked = 0;
  for (char32_t cp : text) {
    last = atlas.glyph(font_->glyphIndex(cp));
    if (!last) break;
    ++baked;
  }
  EXPECT_EQ(last, nullptr);
  EXPECT_GT(baked, 0u);
  // The generation has to change on clear, which lets a holder of old entries notice that they are
  // stale.
  const uint32_t generation = atlas.generation();
  atlas.clear();
  EXPECT_EQ(atlas.glyphCount(), 0u);
  EXPECT_NE(atlas.generation(), generation);
  EXPECT_NE(atlas.glyph(font_->glyphIndex(text.back())), nullptr);
}

}  // namespace
}  // namespace gr
