#pragma once
// GlyphAtlas: glyphs baked on first use into one 8-bit texture image kept on the CPU.
// - Each glyph is a signed distance field baked once at `baseSize`; the UI shader scales it
//   to any font size and draws outlines and bold from the same texels, so best-fit sizing
//   and outlines never bake again.
// - The GL side uploads only the region that changed (takeDirty) once per frame.
// - When the atlas is full, glyph() returns nullptr; the owner clear()s it and lays out again
//   (generation() tells that the texture content was reset).
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace gr {

class Font;

struct AtlasGlyph {
  // Texture rectangle, normalised.
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  // Quad relative to the pen on the baseline, pixels at the atlas base size, y down.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty = true;  // nothing to draw (space)
};

struct AtlasRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct GlyphAtlasConfig {
  int width = 2048;
  int height = 2048;
  float baseSize = 32.0f;  // em size the fields are baked at
  int padding = 5;         // field margin in pixels: the widest outline the shader can draw
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(const Font& font, GlyphAtlasConfig config = {});
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Bakes the glyph on first use. nullptr only when the atlas has no room left.
  const AtlasGlyph* glyph(int glyphIndex);
  bool contains(int glyphIndex) const { return glyphs_.count(glyphIndex) > 0; }
  void clear();

  int width() const { return config_.width; }
  int height() const { return config_.height; }
  float baseSize() const { return config_.baseSize; }
  int padding() const { return config_.padding; }
  // Field units (0..255 texel values) per base-size pixel.
  float distanceScale() const { return 128.0f / config_.padding; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  size_t glyphCount() const { return glyphs_.size(); }
  uint32_t generation() const { return generation_; }
  // The region changed since the last call (the whole image after clear()).
  std::optional<AtlasRect> takeDirty();

 private:
  void markDirty(int x, int y, int w, int h);

  struct Packer;
  const Font& font_;
  GlyphAtlasConfig config_;
  std::unique_ptr<Packer> packer_;
  std::vector<uint8_t> pixels_;
  std::unordered_map<int, AtlasGlyph> glyphs_;
  std::optional<AtlasRect> dirty_;
  uint32_t generation_ = 0;
};

}  // namespace gr
