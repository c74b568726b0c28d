#pragma once
// Text layout: places glyphs of coloured runs in a box, headless (no GL), so tests and game
// code measure and break lines exactly as the screen shows them.
// - Coordinates: pixels from the box's top-left corner, y down; a glyph's (x, y) is its pen
//   position on the baseline.
// - Wrapping breaks Latin text at spaces and CJK text between any two characters (never
//   before closing punctuation such as "，。！" nor after opening brackets); a word wider than
//   the box is split between letters and counts as not fitting, so best fit shrinks it whole
//   onto one line. '\n' always breaks.
// - Devanagari words are shaped with HarfBuzz in the attached script font (font.h): conjuncts
//   become one glyph, vowel signs are reordered and placed. Text without Devanagari never
//   reaches the shaper. A line is never cut inside a cluster.
// - Best fit shrinks the size (down to minSize, whole pixels) until the text fits the box.
// - A box width of 0 means "no limit": no wrapping, and alignment is about x = 0 (a centred
//   label straddles its anchor point); the same holds for height and y.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/text.h"

namespace gr {

class Font;

struct TextStyle {
  float fontSize = 36.0f;
  float width = 0.0f;   // box, pixels; 0: unlimited
  float height = 0.0f;  // 0: unlimited
  TextAlign align = TextAlign::TopLeft;
  bool wrap = true;
  bool bestFit = false;
  float minSize = 10.0f;
  float lineSpacing = 1.0f;  // multiplies the font's line height
};

struct LaidGlyph {
  char32_t codepoint = 0;      // shaped glyphs: the first code point of their cluster
  int glyph = 0;               // font glyph index
  uint32_t cluster = 0;        // index into TextLayout::text of the first code point it shows
  uint32_t clusterLength = 1;  // code points it stands for; 0 for the further glyphs of a cluster
  float x = 0.0f, y = 0.0f;
  glm::vec4 color{1.0f};
};

struct LaidLine {
  size_t first = 0;  // index into glyphs
  size_t count = 0;
  float x = 0.0f;      // left edge after alignment
  float width = 0.0f;  // trailing spaces excluded
  float baseline = 0.0f;
};

struct TextLayout {
  std::u32string text;            // the runs' code points, '\r' dropped and '\t' as ' '
  std::vector<LaidGlyph> glyphs;  // spaces kept (they have a position), line breaks dropped
  std::vector<LaidLine> lines;
  float fontSize = 0.0f;   // the size used (best fit may have shrunk it)
  glm::vec2 size{0.0f};    // extent of the text block
  glm::vec2 origin{0.0f};  // top-left of the text block after alignment
  bool fits = true;        // inside the box, no word split (always true for unlimited boxes)

  std::u32string lineText(size_t line) const;
};

TextLayout layoutText(const Font& font, const std::vector<TextRun>& runs, const TextStyle& style);
TextLayout layoutText(const Font& font, std::string_view utf8, const TextStyle& style,
                      const glm::vec4& color = glm::vec4(1.0f));
// Width and height of `utf8` set at `size` (wrapped at `maxWidth` when it is above 0).
glm::vec2 measureText(const Font& font, std::string_view utf8, float size, float maxWidth = 0.0f);
// The lines `utf8` breaks into at `size` in a box `maxWidth` wide, as UTF-8.
std::vector<std::string> breakLines(const Font& font, std::string_view utf8, float size, float maxWidth);

// Whether a line may break between `before` and `after` (CJK rules above).
bool canBreakBetween(char32_t before, char32_t after);
bool isCjk(char32_t codepoint);
bool isDevanagari(char32_t codepoint);

}  // namespace gr
