/*
 * Turns coloured UTF-8 runs into positioned glyphs and lines inside an optional box. Runs are
 * first flattened into one code point string and a list of items whose metrics do not depend on
 * the font size; Devanagari stretches go through the shaper on the way. A breaker scales the
 * advances to one size and cuts the items into spans, which are then measured, aligned and placed.
 * Best fit repeats that second half at other sizes on the same items, so nothing is decoded or
 * shaped twice. The flattened string joins the result last, and glyphs refer to it by index.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/font.h"
#include "engine/text/utf8.h"

namespace gr {

namespace {

constexpr float kFitSlack = 0.5f;  // half a pixel: rounding never makes a fitting text "overflow"

// One glyph before it has a size. The run index is kept for the colour, and the cluster fields
// lead back to the source text.
struct Item {
  char32_t cp;
  int glyph;
  size_t run;
  uint32_t cluster;                            // index into the flattened text
  uint32_t clusterLength;                      // 0: continues the previous item's cluster
  bool shaped = false;                         // advance and offsets below replace the font's metrics and kerning
  float advance = 0.0f, dx = 0.0f, dy = 0.0f;  // pixels per em pixel, y down
};

struct Span {
  size_t begin, end;  // items [begin, end)
};

// A no-break space (U+00A0) is not listed, so it counts as a visible character and gives no place
// to break.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool inList(char32_t c, std::u32string_view list) { return list.find(c) != std::u32string_view::npos; }

// Kinsoku: these never start a line...
constexpr std::u32string_view kNoLineStart =
    U",.;:?!)]}%\u3001\u3002\uFF0C\uFF0E\uFF1B\uFF1A\uFF1F\uFF01\uFF09"
    U"\u300D\u300F\u3011\u300B\u3009\u201D\u2019\u00B7\u2026\u2014\uFF5E\u30FC";
// ...and these never end one.
constexpr std::u32string_view kNoLineEnd = U"([{\uFF08\u300C\u300E\u3010\u300A\u3008\u201C\u2018";

// Joiners and the dotted circle shape with the Devanagari letters around them.
bool joinsDevanagari(char32_t c) { return c == 0x200C || c == 0x200D || c == 0x25CC; }

// Shapes text[begin, end) as one word and appends its glyphs in the shaper's order, which may
// differ from the order of the code points. Cluster indices come back relative to the word and are
// moved to the whole text.
void appendShaped(const Font& font, const std::u32string& text, size_t begin, size_t end, size_t run,
                  std::vector<Item>& items) {
  const Font* script = font.scriptFont();
  const std::u32string_view word(text.data() + begin, end - begin);
  const std::vector<ShapedGlyph> shaped =
      script ? script->shape(word, ShapeScript::Devanagari) : std::vector<ShapedGlyph>{};
  if (shaped.empty()) {  // no Devanagari font: the main face's boxes, one per code point
    for (size_t i = begin; i < end; ++i)
      items.push_back({text[i], font.glyphIndex(text[i]), run, static_cast<uint32_t>(i), 1});
    return;
  }
  // Size-independent factor from the script font's units to a fraction of an em; the layout
  // multiplies by the real size later.
  const float unit = script->scale(1.0f);
  for (size_t g = 0; g < shaped.size(); ++g) {
    const ShapedGlyph& s = shaped[g];
    const uint32_t cluster = static_cast<uint32_t>(begin + s.cluster);
    uint32_t length = 0;
    // The first glyph of a cluster carries the cluster's whole length and the others 0, so the
    // text can be read back without repeats. With begin 4, end 7 and shaped clusters 0, 0, 2, the
    // glyphs get cluster 4 length 2, cluster 4 length 0 and cluster 6 length 1.
    if (g == 0 || shaped[g - 1].cluster != s.cluster) {
      // For the last cluster no later one is found, so it reaches to the end of the word.
      size_t next = end;
      for (size_t k = g + 1; k < shaped.size(); ++k)
        if (shaped[k].cluster != s.cluster) {
          next = begin + shaped[k].cluster;
          break;
        }
      length = static_cast<uint32_t>(next > cluster ? next - cluster : 1);
    }
    Item item{text[cluster], Font::kScriptGlyphBase + s.glyph, run, cluster, length};
    item.shaped = true;
    item.advance = s.advance * unit;
    item.dx = s.xOffset * unit;
    // HarfBuzz measures y upwards and the layout downwards, hence the sign.
    item.dy = -s.yOffset * unit;
    items.push_back(item);
  }
}

// Appends all runs to one string, so cluster indices are unique across runs. Each run is itemised
// before the next is decoded; a Devanagari word therefore ends at its run's end and has one
// colour.
std::vector<Item> flatten(const Font& font, const std::vector<TextRun>& runs, std::u32string& text) {
  std::vector<Item> items;
  for (size_t r = 0; r < runs.size(); ++r) {
    const size_t runBegin = text.size();
    // Lets runs without Devanagari skip the per-character range test in the second loop.
    bool devanagari = false;
    for (size_t pos = 0; pos < runs[r].text.size();) {
      char32_t cp = utf8::next(runs[r].text, pos);
      // Dropping it here makes "\r\n" a single line break.
      if (cp == U'\r') continue;
      if (cp == U'\t') cp = U' ';
      devanagari = devanagari || isDevanagari(cp);
      text.push_back(cp);
    }
    for (size_t i = runBegin; i < text.size();) {
      const char32_t cp = text[i];
      if (devanagari && isDevanagari(cp)) {
        // Joiners and the dotted circle extend a word that has begun but cannot begin one.
        size_t end = i + 1;
        while (end < text.size() && (isDevanagari(text[end]) || joinsDevanagari(text[end]))) ++end;
        appendShaped(font, text, i, end, r, items);
        i = end;
        continue;
      }
      // A line break stays as an item so that the breaker sees it; its glyph 0 is not drawn.
      items.push_back({cp, cp == U'\n' ? 0 : font.glyphIndex(cp), r, static_cast<uint32_t>(i), 1});
      ++i;
    }
  }
  return items;
}

// Splits items into lines at one font size. It keeps references to the font and the items, so both
// must outlive it, and the item list must not change meanwhile.
class Breaker {
 public:
  Breaker(const Font& font, const std::vector<Item>& items, float size) : font_(font), items_(items), size_(size) {
    advances_.reserve(items.size());
    for (const Item& it : items)
      advances_.push_back(it.cp == U'\n' ? 0.0f : it.shaped ? it.advance * size : font.advance(it.glyph, size));
  }

  float advance(size_t i) const { return advances_[i]; }

  // Pen advance from item i-1 to i inside one line.
  float step(size_t i, size_t lineBegin) const {
    float a = advances_[i];
    if (i > lineBegin) a += kerning(i);
    return a;
  }

  // Shaped glyphs carry their kerning in their advances already.
  float kerning(size_t i) const {
    if (items_[i].shaped || items_[i - 1].shaped) return 0.0f;
    return font_.kerning(items_[i - 1].glyph, items_[i].glyph, size_);
  }

  // Where a line that overflows at item i ends: the last break opportunity, else between
  // letters, never inside a cluster; `begin` when the line's first cluster alone is too wide.
  size_t cutBefore(size_t i, size_t begin, size_t breakAt) const {
    // An opportunity at or before `begin` belongs to an earlier line, or is the 0 that means none.
    size_t cut = breakAt > begin ? breakAt : i;
    while (cut > begin && items_[cut].clusterLength == 0) --cut;
    return cut;
  }

  // `splitWord` tells whether some line had to end between two letters of a word.
  std::vector<Span> lines(float width, bool wrap, bool* splitWord = nullptr) const {
    std::vector<Span> out;
    const size_t n = items_.size();
    if (n == 0) return out;
    const bool limit = wrap && width > 0.0f;
    size_t begin = 0;
    size_t breakAt = 0;  // a later line may start here; 0 = none yet
    float x = 0.0f;
    for (size_t i = 0; i < n; ++i) {
      const char32_t cp = items_[i].cp;
      if (cp == U'\n') {
        // The break item itself belongs to no span. Two breaks in a row give an empty span, which
        // keeps the blank line.
        out.push_back({begin, i});
        begin = i + 1, breakAt = 0, x = 0.0f;
        continue;
      }
      const float a = step(i, begin);
      // Spaces never trigger a cut and may hang past the edge, as they do not count in the visible
      // width. The first item of a line is not tested, so every line takes at least one item and
      // the loop moves on.
      const size_t cut =
          limit && i > begin && !isSpace(cp) && x + a > width + kFitSlack ? cutBefore(i, begin, breakAt) : begin;
      if (cut > begin) {
        if (splitWord && !(breakAt > begin)) *splitWord = true;
        out.push_back({begin, cut});
        begin = cut;
        while (begin < i && isSpace(items_[begin].cp)) ++begin;
        breakAt = 0;
        x = 0.0f;
        // Summed anew instead of subtracting the finished line, because the new first item no
        // longer has kerning before it.
        for (size_t k = begin; k < i; ++k) x += step(k, begin);
        x += step(i, begin);
      } else {
        x += a;
      }
      if (i + 1 < n && canBreakBetween(cp, items_[i + 1].cp)) breakAt = i + 1;
    }
    // Text ending in a line break gets an empty last line: "a\n" gives [0, 1) and [2, 2).
    out.push_back({begin, n});
    return out;
  }

 private:
  const Font& font_;
  const std::vector<Item>& items_;
  float size_;
  std::vector<float> advances_;
};

// With a box of 0 the free space is negative: an extent of 80 gives 0, -40 or -80, which places
// the text about the anchor.
float alignOffset(float box, float extent, int column) {  // column 0 start, 1 middle, 2 end
  const float free = box - extent;
  return column == 0 ? 0.0f : column == 1 ? free * 0.5f : free;
}

// Both helpers rely on TextAlign counting row by row, three columns to a row: value 5 is row 1,
// column 2.
int columnOf(TextAlign a) { return static_cast<int>(a) % 3; }
int rowOf(TextAlign a) { return static_cast<int>(a) / 3; }

// Runs in two passes, since the block's width and height must be known before any line can be
// aligned.
TextLayout layoutAtSize(const Font& font, const std::vector<Item>& items, const std::vector<TextRun>& runs,
                        const TextStyle& style, float size) {
  TextLayout out;
  out.fontSize = size;
  // Nothing to place: the result has no lines, zero size and `fits` still true.
  if (items.empty() || !font.loaded()) return out;
  const Breaker breaker(font, items, size);
  bool splitWord = false;
  const std::vector<Span> spans = breaker.lines(style.width, style.wrap, &splitWord);
  const float lineStep = font.lineHeight(size) * style.lineSpacing;
  // The check for empty items guarantees at least one span, so size() - 1 cannot wrap round.
  const float blockHeight = (spans.size() - 1) * lineStep + font.ascent(size) - font.descent(size);

  std::vector<float> widths;
  float blockWidth = 0.0f;
  for (const Span& s : spans) {
    float x = 0.0f, visible = 0.0f;
    for (size_t i = s.begin; i < s.end; ++i) {
      x += breaker.step(i, s.begin);
      // Holds the pen position after the last visible item; trailing spaces move x but not the
      // width that aligns the line.
      if (!isSpace(items[i].cp)) visible = x;
    }
    widths.push_back(visible);
    blockWidth = std::max(blockWidth, visible);
  }

  const int column = columnOf(style.align);
  const float top = alignOffset(style.height, blockHeight, rowOf(style.align));
  out.size = {blockWidth, blockHeight};
  out.origin = {alignOffset(style.width, blockWidth, column), top};
  // A word cut in two does not show as written: best fit shrinks it whole onto a line.
  out.fits = !splitWord && (style.width <= 0.0f || blockWidth <= style.width + kFitSlack) &&
             (style.height <= 0.0f || blockHeight <= style.height + kFitSlack);

  for (size_t l = 0; l < spans.size(); ++l) {
    const Span& s = spans[l];
    LaidLine line;
    line.first = out.glyphs.size();
    line.width = widths[l];
    line.x = alignOffset(style.width, widths[l], column);
    line.baseline = top + font.ascent(size) + l * lineStep;
    float x = line.x;
    for (size_t i = s.begin; i < s.end; ++i) {
      if (items[i].cp == U'\n') continue;
      // Kerning goes in before the glyph is placed and the advance after it. Together they equal
      // step(), so the drawn line is as wide as the measured one.
      if (i > s.begin) x += breaker.kerning(i);
      const Item& it = items[i];
      // Shaping offsets move this glyph alone; the pen goes on from x without them.
      out.glyphs.push_back({it.cp, it.glyph, it.cluster, it.clusterLength, x + it.dx * size,
                            line.baseline + it.dy * size, runs[it.run].color});
      x += breaker.advance(i);
    }
    line.count = out.glyphs.size() - line.first;
    out.lines.push_back(line);
  }
  return out;
}

}  // namespace

// Tests whole blocks, so the ideographic space U+3000 and fullwidth punctuation such as U+FF01
// count as well.
bool isCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool isDevanagari(char32_t c) {
  return (c >= 0x0900 && c <= 0x097F) || (c >= 0xA8E0 && c <= 0xA8FF) || (c >= 0x1CD0 && c <= 0x1CFF);
}

// The order of the tests matters: the punctuation lists overrule spaces and CJK, so "a )" has no
// break after its space.
bool canBreakBetween(char32_t before, char32_t after) {
  if (inList(after, kNoLineStart) || inList(before, kNoLineEnd)) return false;
  // In a row of spaces only the last one allows a break, so the next line starts with a visible
  // character.
  if (isSpace(before)) return !isSpace(after);
  return isCjk(before) || isCjk(after);
}

// Rebuilds the line from clusters rather than glyphs, as a conjunct is one glyph for several code
// points. An index past the last line gives an empty string.
std::u32string TextLayout::lineText(size_t line) const {
  std::u32string out;
  if (line >= lines.size()) return out;
  for (size_t i = lines[line].first; i < lines[line].first + lines[line].count; ++i) {
    const LaidGlyph& g = glyphs[i];
    if (g.clusterLength == 0) continue;
    // `text` is empty until layoutText fills it in; until then each cluster yields its first code
    // point.
    if (g.cluster + g.clusterLength <= text.size())
      out.append(text, g.cluster, g.clusterLength);
    else
      out.push_back(g.codepoint);
  }
  while (!out.empty() && isSpace(out.back())) out.pop_back();
  return out;
}

namespace {

// Tries the wanted size first and searches only when that overflows a real box.
TextLayout layoutBestFit(const Font& font, const std::vector<Item>& items, const std::vector<TextRun>& runs,
                         const TextStyle& style) {
  const float size = std::max(style.fontSize, 1.0f);
  TextLayout best = layoutAtSize(font, items, runs, style, size);
  const bool boxed = style.width > 0.0f || style.height > 0.0f;
  if (!style.bestFit || !boxed || best.fits) return best;
  // Largest whole size that fits; fitting is monotonic in size for all but freak line breaks.
  int lo = static_cast<int>(std::ceil(std::max(1.0f, std::min(style.minSize, size))));
  int hi = static_cast<int>(std::floor(size)) - 1;
  TextLayout found = layoutAtSize(font, items, runs, style, static_cast<float>(lo));
  // Even the smallest size overflows; it is returned with `fits` false.
  if (!found.fits) return found;
  while (lo < hi) {
    // Rounds up so that `lo = mid` makes progress: with lo 20 and hi 21, rounding down would try
    // 20 forever. `found` is always the fitting layout at size `lo`.
    const int mid = (lo + hi + 1) / 2;
    TextLayout trial = layoutAtSize(font, items, runs, style, static_cast<float>(mid));
    if (trial.fits) {
      lo = mid;
      found = std::move(trial);
    } else {
      hi = mid - 1;
    }
  }
  return found;
}

}  // namespace

TextLayout layoutText(const Font& font, const std::vector<TextRun>& runs, const TextStyle& style) {
  std::u32string text;
  const std::vector<Item> items = flatten(font, runs, text);
  TextLayout layout = layoutBestFit(font, items, runs, style);
  // Moving the string is fine at this point because items and glyphs hold indices into it, not
  // pointers.
  layout.text = std::move(text);
  return layout;
}

TextLayout layoutText(const Font& font, std::string_view utf8, const TextStyle& style, const glm::vec4& color) {
  return layoutText(font, std::vector<TextRun>{{std::string(utf8), color}}, style);
}

// Trailing spaces add no width, and sizes below 1 are measured at 1.
glm::vec2 measureText(const Font& font, std::string_view utf8, float size, float maxWidth) {
  TextStyle style;
  style.fontSize = size;
  style.width = maxWidth;
  return layoutText(font, utf8, style).size;
}

// Lines come back without trailing spaces; empty text gives an empty list, not one empty line.
std::vector<std::string> breakLines(const Font& font, std::string_view utf8, float size, float maxWidth) {
  TextStyle style;
  style.fontSize = size;
  style.width = maxWidth;
  const TextLayout layout = layoutText(font, utf8, style);
  std::vector<std::string> out;
  for (size_t i = 0; i < layout.lines.size(); ++i) out.push_back(utf8::encode(layout.lineText(i)));
  return out;
}

}  // namespace gr
