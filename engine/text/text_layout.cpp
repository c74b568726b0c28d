#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/font.h"
#include "engine/text/utf8.h"

namespace gr {

namespace {

constexpr float kFitSlack = 0.5f;  // half a pixel: rounding never makes a fitting text "overflow"

struct Item {
  char32_t cp;
  int glyph;
  size_t run;
};

struct Span {
  size_t begin, end;  // items [begin, end)
};

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool inList(char32_t c, std::u32string_view list) { return list.find(c) != std::u32string_view::npos; }

// Kinsoku: these never start a line...
constexpr std::u32string_view kNoLineStart = U",.;:?!)]}%\u3001\u3002\uFF0C\uFF0E\uFF1B\uFF1A\uFF1F\uFF01\uFF09"
                                             U"\u300D\u300F\u3011\u300B\u3009\u201D\u2019\u00B7\u2026\u2014\uFF5E\u30FC";
// ...and these never end one.
constexpr std::u32string_view kNoLineEnd = U"([{\uFF08\u300C\u300E\u3010\u300A\u3008\u201C\u2018";

std::vector<Item> flatten(const Font& font, const std::vector<TextRun>& runs) {
  std::vector<Item> items;
  for (size_t r = 0; r < runs.size(); ++r) {
    const std::string& text = runs[r].text;
    for (size_t pos = 0; pos < text.size();) {
      char32_t cp = utf8::next(text, pos);
      if (cp == U'\r') continue;
      if (cp == U'\t') cp = U' ';
      items.push_back({cp, cp == U'\n' ? 0 : font.glyphIndex(cp), r});
    }
  }
  return items;
}

class Breaker {
 public:
  Breaker(const Font& font, const std::vector<Item>& items, float size) : font_(font), items_(items), size_(size) {
    advances_.reserve(items.size());
    for (const Item& it : items) advances_.push_back(it.cp == U'\n' ? 0.0f : font.advance(it.glyph, size));
  }

  float advance(size_t i) const { return advances_[i]; }

  // Pen advance from item i-1 to i inside one line.
  float step(size_t i, size_t lineBegin) const {
    float a = advances_[i];
    if (i > lineBegin) a += font_.kerning(items_[i - 1].glyph, items_[i].glyph, size_);
    return a;
  }

  std::vector<Span> lines(float width, bool wrap) const {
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
        out.push_back({begin, i});
        begin = i + 1, breakAt = 0, x = 0.0f;
        continue;
      }
      const float a = step(i, begin);
      if (limit && i > begin && !isSpace(cp) && x + a > width + kFitSlack) {
        const size_t cut = breakAt > begin ? breakAt : i;
        out.push_back({begin, cut});
        begin = cut;
        while (begin < i && isSpace(items_[begin].cp)) ++begin;
        breakAt = 0;
        x = 0.0f;
        for (size_t k = begin; k < i; ++k) x += step(k, begin);
        x += step(i, begin);
      } else {
        x += a;
      }
      if (i + 1 < n && canBreakBetween(cp, items_[i + 1].cp)) breakAt = i + 1;
    }
    out.push_back({begin, n});
    return out;
  }

 private:
  const Font& font_;
  const std::vector<Item>& items_;
  float size_;
  std::vector<float> advances_;
};

float alignOffset(float box, float extent, int column) {  // column 0 start, 1 middle, 2 end
  const float free = box - extent;
  return column == 0 ? 0.0f : column == 1 ? free * 0.5f : free;
}

int columnOf(TextAlign a) { return static_cast<int>(a) % 3; }
int rowOf(TextAlign a) { return static_cast<int>(a) / 3; }

TextLayout layoutAtSize(const Font& font, const std::vector<Item>& items, const std::vector<TextRun>& runs,
                        const TextStyle& style, float size) {
  TextLayout out;
  out.fontSize = size;
  if (items.empty() || !font.loaded()) return out;
  const Breaker breaker(font, items, size);
  const std::vector<Span> spans = breaker.lines(style.width, style.wrap);
  const float lineStep = font.lineHeight(size) * style.lineSpacing;
  const float blockHeight = (spans.size() - 1) * lineStep + font.ascent(size) - font.descent(size);

  std::vector<float> widths;
  float blockWidth = 0.0f;
  for (const Span& s : spans) {
    float x = 0.0f, visible = 0.0f;
    for (size_t i = s.begin; i < s.end; ++i) {
      x += breaker.step(i, s.begin);
      if (!isSpace(items[i].cp)) visible = x;
    }
    widths.push_back(visible);
    blockWidth = std::max(blockWidth, visible);
  }

  const int column = columnOf(style.align);
  const float top = alignOffset(style.height, blockHeight, rowOf(style.align));
  out.size = {blockWidth, blockHeight};
  out.origin = {alignOffset(style.width, blockWidth, column), top};
  out.fits = (style.width <= 0.0f || blockWidth <= style.width + kFitSlack) &&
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
      if (i > s.begin) x += font.kerning(items[i - 1].glyph, items[i].glyph, size);
      out.glyphs.push_back({items[i].cp, items[i].glyph, x, line.baseline, runs[items[i].run].color});
      x += breaker.advance(i);
    }
    line.count = out.glyphs.size() - line.first;
    out.lines.push_back(line);
  }
  return out;
}

}  // namespace

bool isCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool canBreakBetween(char32_t before, char32_t after) {
  if (inList(after, kNoLineStart) || inList(before, kNoLineEnd)) return false;
  if (isSpace(before)) return !isSpace(after);
  return isCjk(before) || isCjk(after);
}

std::u32string TextLayout::lineText(size_t line) const {
  std::u32string out;
  if (line >= lines.size()) return out;
  for (size_t i = lines[line].first; i < lines[line].first + lines[line].count; ++i) out.push_back(glyphs[i].codepoint);
  while (!out.empty() && isSpace(out.back())) out.pop_back();
  return out;
}

TextLayout layoutText(const Font& font, const std::vector<TextRun>& runs, const TextStyle& style) {
  const std::vector<Item> items = flatten(font, runs);
  const float size = std::max(style.fontSize, 1.0f);
  TextLayout best = layoutAtSize(font, items, runs, style, size);
  const bool boxed = style.width > 0.0f || style.height > 0.0f;
  if (!style.bestFit || !boxed || best.fits) return best;
  // Largest whole size that fits; fitting is monotonic in size for all but freak line breaks.
  int lo = static_cast<int>(std::ceil(std::max(1.0f, std::min(style.minSize, size))));
  int hi = static_cast<int>(std::floor(size)) - 1;
  TextLayout found = layoutAtSize(font, items, runs, style, static_cast<float>(lo));
  if (!found.fits) return found;
  while (lo < hi) {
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

TextLayout layoutText(const Font& font, std::string_view utf8, const TextStyle& style, const glm::vec4& color) {
  return layoutText(font, std::vector<TextRun>{{std::string(utf8), color}}, style);
}

glm::vec2 measureText(const Font& font, std::string_view utf8, float size, float maxWidth) {
  TextStyle style;
  style.fontSize = size;
  style.width = maxWidth;
  return layoutText(font, utf8, style).size;
}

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
