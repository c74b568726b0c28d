/*
 * Loads a font face from a file or memory, then answers metric, shaping and raster queries on it.
 * Both loaders end in load(), which resets the cached state and checks the bytes before setting
 * loaded_; until then queries return zero, empty or false. Glyph ids from glyphIndex() feed
 * advance(), kerning() and the two render methods, which pass ids at or above kScriptGlyphBase to
 * the attached script font. Glyph lookups and the shaper are filled in lazily from const methods.
 */
#include "engine/text/font.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/text/distance_field.h"
#include "engine/text/font_locator.h"

namespace gr {

struct Font::Face {
  stbtt_fontinfo info{};
};

Font::Font() : face_(std::make_unique<Face>()) {}
Font::~Font() = default;

bool Font::loadFile(const std::string& path, std::string* error, int index) {
  FontBytes bytes;
  std::string why;
  if (!bytes.map(path, &why)) {
    if (error) *error = "Failed to load font '" + path + "': " + why;
    return false;
  }
  return load(std::move(bytes), error, index, path);
}

bool Font::loadMemory(std::vector<uint8_t> data, std::string* error, int index, const std::string& name) {
  FontBytes bytes;
  bytes.assign(std::move(data));
  return load(std::move(bytes), error, index, name);
}

// Everything derived from the old bytes is dropped first, so a failed load leaves the font
// unloaded rather than on its previous face. The attached script font is kept.
bool Font::load(FontBytes data, std::string* error, int index, const std::string& name) {
  loaded_ = false;
  glyphCache_.clear();
  shaper_.reset();
  shaperFailed_ = false;
  faceIndex_ = index;
  // The bytes must move in before stbtt_InitFont, because the font info keeps a pointer into them
  // for later queries.
  data_ = std::move(data);
  name_ = name;
  auto fail = [&](const std::string& why) {
    if (error) *error = "Failed to load font '" + name + "': " + why;
    data_.clear();
    return false;
  };
  // An empty file maps successfully, so it is turned away here before stb reads any header.
  if (data_.size() < 12) return fail("not a TrueType file");
  const int faces = stbtt_GetNumberOfFonts(data_.data());
  if (faces <= 0 || index >= faces) return fail("no face " + std::to_string(index) + " in the file");
  const int offset = stbtt_GetFontOffsetForIndex(data_.data(), index);
  if (offset < 0 || static_cast<size_t>(offset) >= data_.size()) return fail("damaged font collection");
  if (!stbtt_InitFont(&face_->info, data_.data(), offset)) return fail("damaged font tables");
  stbtt_GetFontVMetrics(&face_->info, &ascent_, &descent_, &lineGap_);
  emScale_ = stbtt_ScaleForMappingEmToPixels(&face_->info, 1.0f);
  // The scale multiplies every metric, and a face whose ascent is not above its descent would give
  // unusable line heights.
  if (emScale_ <= 0.0f || ascent_ <= descent_) return fail("bad vertical metrics");
  loaded_ = true;
  return true;
}

std::unique_ptr<Font> Font::loadDefault(std::string* error) {
  const std::string path = locateFont(FontQuery{}, error);
  if (path.empty()) return nullptr;
  auto font = std::make_unique<Font>();
  if (!font->loadFile(path, error)) return nullptr;
  // A separate string keeps a problem with the optional script font out of the caller's error,
  // since this load still succeeds.
  std::string why;
  const std::string devanagari = locateFont(devanagariFontQuery(), &why);
  auto script = std::make_unique<Font>();
  if (!devanagari.empty() && script->loadFile(devanagari, &why)) {
    font->setScriptFont(std::move(script));
  } else {
    log::warning("text", why + "; Hindi text falls back to the UI font");
  }
  return font;
}

void Font::setScriptFont(std::unique_ptr<Font> font) {
  // A null or unloaded font detaches the current one. The cache must go as well, since it may hold
  // ids of the old script font, or zeros the new one could resolve.
  script_ = font && font->loaded() ? std::move(font) : nullptr;
  glyphCache_.clear();
}

std::vector<ShapedGlyph> Font::shape(std::u32string_view text, ShapeScript script) const {
  if (!loaded_ || shaperFailed_) return {};
  // The shaper is built on first use. A failure is remembered until the next load(), so it is
  // logged once and not on every call.
  if (!shaper_) {
    std::string error;
    shaper_ = Shaper::create(data_.data(), data_.size(), faceIndex_, &error);
    if (!shaper_) {
      shaperFailed_ = true;
      log::error("text", error + " ('" + name_ + "')");
      return {};
    }
  }
  return shaper_->shape(text, script);
}

int Font::glyphIndex(char32_t codepoint) const {
  if (!loaded_) return 0;
  auto it = glyphCache_.find(codepoint);
  if (it != glyphCache_.end()) return it->second;
  int glyph = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint));
  // Only code points the main face lacks reach the script font. Its glyph 37 becomes 65536 + 37 =
  // 65573, which cannot collide with a 16-bit id of the main face.
  if (glyph == 0 && script_) {
    if (const int other = script_->glyphIndex(codepoint)) glyph = kScriptGlyphBase + other;
  }
  // Misses are cached as 0 too, which spares repeated searches of both faces.
  glyphCache_.emplace(codepoint, glyph);
  return glyph;
}

bool Font::hasGlyph(char32_t codepoint) const { return glyphIndex(codepoint) != 0; }

float Font::advance(int glyph, float size) const {
  if (!loaded_) return 0.0f;
  if (glyph >= kScriptGlyphBase) return script_ ? script_->advance(glyph - kScriptGlyphBase, size) : 0.0f;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &bearing);
  return advance * scale(size);
}

float Font::kerning(int left, int right, float size) const {
  if (!loaded_) return 0.0f;
  if (left >= kScriptGlyphBase || right >= kScriptGlyphBase) {
    // Kerning exists only within one face, so a pair with one glyph from each gets 0.
    if (!script_ || left < kScriptGlyphBase || right < kScriptGlyphBase) return 0.0f;
    return script_->kerning(left - kScriptGlyphBase, right - kScriptGlyphBase, size);
  }
  return stbtt_GetGlyphKernAdvance(&face_->info, left, right) * scale(size);
}

bool Font::renderSdf(int glyph, float size, int padding, float distScale, GlyphBitmap& out) const {
  out = {};
  if (!loaded_) return false;
  if (glyph >= kScriptGlyphBase)
    return script_ && script_->renderSdf(glyph - kScriptGlyphBase, size, padding, distScale, out);
  // A glyph without ink is a success with an empty bitmap; false is left for an unloaded font or a
  // missing script font.
  if (stbtt_IsGlyphEmpty(&face_->info, glyph)) return true;
  const float s = scale(size);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&face_->info, glyph, s, s, &x0, &y0, &x1, &y1);
  if (x1 <= x0 || y1 <= y0) return true;
  // The margin gives the field room to fall off outside the outline. A 20 x 30 box with padding 4
  // becomes 28 x 38.
  const int w = x1 - x0 + 2 * padding, h = y1 - y0 + 2 * padding;
  std::vector<uint8_t> coverage(static_cast<size_t>(w) * h, 0);
  // stb draws only the inner box, starting padding rows and columns in and using the padded width
  // as stride: 4 * 28 + 4 = 116 in that example.
  stbtt_MakeGlyphBitmap(&face_->info, coverage.data() + padding * w + padding, x1 - x0, y1 - y0, w, s, s, glyph);
  // Offsets shift by the padding, so the ink stays at the same place relative to the pen.
  out.width = w, out.height = h, out.xoff = x0 - padding, out.yoff = y0 - padding;
  out.pixels = coverageToDistanceField(coverage, w, h, distScale);
  return true;
}

bool Font::renderCoverage(int glyph, float size, GlyphBitmap& out) const {
  out = {};
  if (!loaded_) return false;
  if (glyph >= kScriptGlyphBase) return script_ && script_->renderCoverage(glyph - kScriptGlyphBase, size, out);
  int w = 0, h = 0, xoff = 0, yoff = 0;
  // stb allocates this bitmap, so it is copied out and then freed with stb's own function. Null
  // means nothing to draw, which is still a success.
  unsigned char* bitmap = stbtt_GetGlyphBitmap(&face_->info, scale(size), scale(size), glyph, &w, &h, &xoff, &yoff);
  if (!bitmap) return true;
  out.width = w, out.height = h, out.xoff = xoff, out.yoff = yoff;
  out.pixels.assign(bitmap, bitmap + static_cast<size_t>(w) * h);
  stbtt_FreeBitmap(bitmap, nullptr);
  return true;
}

}  // namespace gr
