#pragma once
// Font: one TrueType face (stb_truetype) for layout metrics and glyph rasterizing.
// - Sizes are em sizes in pixels (a 36 px font has a 36 px em square), as UI toolkits count.
// - Metrics need no GL: layout, measuring and line breaking run headless.
// - Missing code points map to glyph 0 (the font's box), never to nothing.
// - A script font (Devanagari) may be attached: code points the main face lacks are looked up
//   there, and its glyphs carry ids from kScriptGlyphBase up, so one id space (and one atlas)
//   serves both faces.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/font_bytes.h"
#include "engine/text/shaper.h"

namespace gr {

struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int xoff = 0;  // from the pen position to the bitmap's left edge, pixels
  int yoff = 0;  // from the baseline to the bitmap's top edge, pixels (y down)
  std::vector<uint8_t> pixels;
};

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Loads face `index` of a .ttf/.ttc file. False with "Failed to load font '<path>': <why>".
  bool loadFile(const std::string& path, std::string* error, int index = 0);
  bool loadMemory(std::vector<uint8_t> data, std::string* error, int index = 0, const std::string& name = "memory");
  // Locates the CJK UI font (see font_locator.h) and loads it, with the Devanagari font
  // attached when installed (a missing one is logged with its package; Hindi shows boxes).
  static std::unique_ptr<Font> loadDefault(std::string* error);

  // -- the script font
  static constexpr int kScriptGlyphBase = 0x10000;  // TrueType glyph ids are 16-bit
  void setScriptFont(std::unique_ptr<Font> font);
  const Font* scriptFont() const { return script_.get(); }
  // This face's own glyphs for `text`; empty when the face is not loaded or HarfBuzz refuses it.
  std::vector<ShapedGlyph> shape(std::u32string_view text, ShapeScript script) const;

  bool loaded() const { return loaded_; }
  const std::string& name() const { return name_; }

  // -- metrics, in pixels at em size `size`
  float scale(float size) const { return size * emScale_; }
  float ascent(float size) const { return ascent_ * scale(size); }
  float descent(float size) const { return descent_ * scale(size); }  // negative
  float lineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * scale(size); }
  int glyphIndex(char32_t codepoint) const;
  bool hasGlyph(char32_t codepoint) const;
  float advance(int glyph, float size) const;
  float kerning(int left, int right, float size) const;

  // -- rasterizing
  // A signed distance field of `glyph` at em size `size`: 128 on the outline, +`distScale`
  // per pixel inward, `padding` pixels of margin. Empty glyphs (space) give width 0.
  bool renderSdf(int glyph, float size, int padding, float distScale, GlyphBitmap& out) const;
  // Plain coverage (0..255) at em size `size`.
  bool renderCoverage(int glyph, float size, GlyphBitmap& out) const;

 private:
  bool load(FontBytes data, std::string* error, int index, const std::string& name);
  struct Face;
  std::unique_ptr<Face> face_;
  FontBytes data_;
  std::string name_;
  bool loaded_ = false;
  float emScale_ = 0.0f;  // pixels per font unit at size 1
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  mutable std::unordered_map<char32_t, int> glyphCache_;
  std::unique_ptr<Font> script_;
  mutable std::unique_ptr<Shaper> shaper_;
  mutable bool shaperFailed_ = false;
  int faceIndex_ = 0;
};

}  // namespace gr
