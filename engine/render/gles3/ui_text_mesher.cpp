/*
 * Turns laid-out text into glyph quads, reusing a keyed layout while its runs and style stay
 * equal. draw() takes the layout from layoutFor(), limits outline and bold to what the atlas field
 * can hold, and emits a quad for each glyph with ink. A glyph the atlas cannot supply is skipped
 * and raises the overflow flag, which stays up until the owner clears it.
 */
#include "engine/render/gles3/ui_text_mesher.h"

#include <algorithm>

#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"

namespace gr {

namespace {

bool sameRuns(const std::vector<TextRun>& a, const std::vector<TextRun>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].text != b[i].text || a[i].color != b[i].color) return false;
  return true;
}

// A field that affects layout must be compared here, or a cached label keeps its old layout when
// that field changes.
bool sameStyle(const TextStyle& a, const TextStyle& b) {
  return a.fontSize == b.fontSize && a.width == b.width && a.height == b.height && a.align == b.align &&
         a.wrap == b.wrap && a.bestFit == b.bestFit && a.minSize == b.minSize && a.lineSpacing == b.lineSpacing;
}

bool isBlank(char32_t c) { return c == U' ' || c == 0x3000; }

}  // namespace

// Without a key the result lives in scratch_ and is overwritten by the next keyless call; a cached
// one lasts until endFrame() drops its entry.
const TextLayout& UiTextMesher::layoutFor(const std::vector<TextRun>& runs, const TextStyle& style, const void* key) {
  if (!key) {
    scratch_ = layoutText(font_, runs, style);
    return scratch_;
  }
  Entry& e = cache_[key];
  if (e.layout.fontSize == 0.0f || !sameRuns(e.runs, runs) || !sameStyle(e.style, style)) {
    e.runs = runs;
    e.style = style;
    e.layout = layoutText(font_, runs, style);
  }
  e.used = true;
  return e.layout;
}

const TextLayout& UiTextMesher::draw(UiGeometry& out, const glm::mat3& toScreen, const UiRect& rect,
                                     const std::vector<TextRun>& runs, const UiTextStyle& style, const void* cacheKey) {
  const TextLayout& layout = layoutFor(runs, style.layout, cacheKey);
  if (layout.glyphs.empty()) return layout;
  const float s = layout.fontSize / atlas_.baseSize();
  // The field holds `padding` base pixels around the ink: wider outlines would be cut off.
  const float maxOutline = atlas_.padding() * s * 0.9f;
  GlyphQuad q;
  q.outline = style.outline * glm::vec4(1, 1, 1, style.multiply.a);
  q.outlineWidth = std::min(style.outlineWidth, maxOutline);
  // Bold gets only the room the outline leaves: at size 40 it wants 1.2, but with a limit of 3 and
  // an outline of 2.5 it gets 0.5.
  q.dilate = style.bold ? std::clamp(maxOutline - q.outlineWidth, 0.0f, layout.fontSize * 0.03f) : 0.0f;
  q.unitsPerBasePixel = s;
  q.fieldScale = atlas_.distanceScale();
  const float top = rect.max().y;
  for (const LaidGlyph& g : layout.glyphs) {
    if (isBlank(g.codepoint)) continue;
    const AtlasGlyph* ag = atlas_.glyph(g.glyph);
    if (!ag) {
      overflowed_ = true;
      continue;
    }
    if (ag->empty) continue;
    // Layout and glyph boxes run downwards from the top of the rect, so the larger offset y1 gives
    // the lower edge.
    q.min = {rect.min.x + g.x + ag->x0 * s, top - (g.y + ag->y1 * s)};
    q.max = {rect.min.x + g.x + ag->x1 * s, top - (g.y + ag->y0 * s)};
    q.uvMin = {ag->u0, ag->v0};
    q.uvMax = {ag->u1, ag->v1};
    q.color = g.color * style.multiply;
    out.glyph(toScreen, q);
  }
  return layout;
}

void UiTextMesher::endFrame() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (!it->second.used) {
      it = cache_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace gr
