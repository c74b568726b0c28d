/*
 * Caches distance-field glyphs in one shared texture image. glyph() renders and packs a glyph on
 * first request, then serves it from the map, while markDirty() gathers the changed area for
 * takeDirty() to hand over once. When glyph() returns null the atlas is full, and clear() must run
 * before new glyphs fit.
 */
#include "engine/text/glyph_atlas.h"

#include <stb_rect_pack.h>

#include <algorithm>

#include "engine/text/font.h"

namespace gr {

// The stb context points into nodes, so both live together and nodes is resized only just before
// the context is initialised again.
struct GlyphAtlas::Packer {
  stbrp_context context{};
  std::vector<stbrp_node> nodes;
};

namespace {
constexpr int kGap = 1;  // keeps bilinear filtering from bleeding into a neighbour
}  // namespace

GlyphAtlas::GlyphAtlas(const Font& font, GlyphAtlasConfig config)
    : font_(font), config_(config), packer_(std::make_unique<Packer>()) {
  config_.width = std::max(config_.width, 16);
  config_.height = std::max(config_.height, 16);
  config_.padding = std::max(config_.padding, 1);
  clear();
}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::clear() {
  pixels_.assign(static_cast<size_t>(config_.width) * config_.height, 0);
  glyphs_.clear();
  // One node per column lets stb pack at single-pixel precision.
  packer_->nodes.resize(config_.width);
  stbrp_init_target(&packer_->context, config_.width, config_.height, packer_->nodes.data(),
                    static_cast<int>(packer_->nodes.size()));
  // The new generation tells holders that earlier texture coordinates and glyph pointers are void;
  // the whole area is dirty because its pixels were zeroed.
  ++generation_;
  dirty_ = AtlasRect{0, 0, config_.width, config_.height};
}

const AtlasGlyph* GlyphAtlas::glyph(int glyphIndex) {
  if (auto it = glyphs_.find(glyphIndex); it != glyphs_.end()) return &it->second;
  GlyphBitmap bitmap;
  font_.renderSdf(glyphIndex, config_.baseSize, config_.padding, distanceScale(), bitmap);
  AtlasGlyph g;
  if (bitmap.width > 0 && bitmap.height > 0) {
    stbrp_rect rect{};
    // A 28 x 38 bitmap reserves 29 x 39, but the texture coordinates below cover only the bitmap.
    rect.w = bitmap.width + kGap;
    rect.h = bitmap.height + kGap;
    stbrp_pack_rects(&packer_->context, &rect, 1);
    // Nothing is cached here, so the same glyph can be tried again after clear().
    if (!rect.was_packed) return nullptr;
    for (int row = 0; row < bitmap.height; ++row)
      std::copy_n(bitmap.pixels.data() + static_cast<size_t>(row) * bitmap.width, bitmap.width,
                  pixels_.data() + static_cast<size_t>(rect.y + row) * config_.width + rect.x);
    markDirty(rect.x, rect.y, bitmap.width, bitmap.height);
    g.u0 = static_cast<float>(rect.x) / config_.width;
    g.v0 = static_cast<float>(rect.y) / config_.height;
    g.u1 = static_cast<float>(rect.x + bitmap.width) / config_.width;
    g.v1 = static_cast<float>(rect.y + bitmap.height) / config_.height;
    g.x0 = static_cast<float>(bitmap.xoff);
    g.y0 = static_cast<float>(bitmap.yoff);
    g.x1 = static_cast<float>(bitmap.xoff + bitmap.width);
    g.y1 = static_cast<float>(bitmap.yoff + bitmap.height);
    g.empty = false;
  }
  // Glyphs without pixels are stored as well, which avoids rendering a space each time.
  return &glyphs_.emplace(glyphIndex, g).first->second;
}

void GlyphAtlas::markDirty(int x, int y, int w, int h) {
  if (!dirty_) {
    dirty_ = AtlasRect{x, y, w, h};
    return;
  }
  // Grows to the box around both areas: (0, 0, 10, 10) and (20, 5, 10, 10) give (0, 0, 30, 15).
  const int x0 = std::min(dirty_->x, x), y0 = std::min(dirty_->y, y);
  const int x1 = std::max(dirty_->x + dirty_->width, x + w), y1 = std::max(dirty_->y + dirty_->height, y + h);
  dirty_ = AtlasRect{x0, y0, x1 - x0, y1 - y0};
}

std::optional<AtlasRect> GlyphAtlas::takeDirty() {
  std::optional<AtlasRect> out = dirty_;
  dirty_.reset();
  return out;
}

}  // namespace gr
