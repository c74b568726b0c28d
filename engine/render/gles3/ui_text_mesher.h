#pragma once
// UiTextMesher: turns text into glyph quads of a UiGeometry: lays it out (engine/text),
// bakes missing glyphs into the atlas, and keeps each label's layout until its inputs change,
// so a static HUD is laid out once, not every frame.
// - Layout runs in the frame's local units (reference pixels for UI), the SDF glyphs are
//   scaled by the frame matrix, so canvas scaling and tweened scales never re-bake.
// - When the atlas runs full, overflowed() turns true; the owner clears the atlas and builds
//   the frame again.
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gles3/ui_geometry.h"
#include "engine/text/text_layout.h"

namespace gr {

class Font;
class GlyphAtlas;

struct UiTextStyle {
  TextStyle layout;          // size, box (width/height from the rect), alignment, wrap, best fit
  glm::vec4 multiply{1.0f};  // times every run colour (tint, group alpha)
  glm::vec4 outline{0.0f};
  float outlineWidth = 0.0f;  // local units
  bool bold = false;
};

class UiTextMesher {
 public:
  UiTextMesher(const Font& font, GlyphAtlas& atlas) : font_(font), atlas_(atlas) {}

  // Draws `runs` in `rect` (local, y up). `cacheKey` identifies the label across frames
  // (nullptr: no caching). Returns the layout used.
  const TextLayout& draw(UiGeometry& out, const glm::mat3& toScreen, const UiRect& rect,
                         const std::vector<TextRun>& runs, const UiTextStyle& style, const void* cacheKey);
  // Forgets layouts not drawn since the last call (labels that were destroyed or hidden).
  void endFrame();

  bool overflowed() const { return overflowed_; }
  void clearOverflow() { overflowed_ = false; }
  const Font& font() const { return font_; }

 private:
  struct Entry {
    std::vector<TextRun> runs;
    TextStyle style;
    TextLayout layout;
    bool used = false;
  };
  const TextLayout& layoutFor(const std::vector<TextRun>& runs, const TextStyle& style, const void* key);

  const Font& font_;
  GlyphAtlas& atlas_;
  std::unordered_map<const void*, Entry> cache_;
  TextLayout scratch_;
  bool overflowed_ = false;
};

}  // namespace gr
