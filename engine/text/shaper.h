#pragma once
// Shaper: HarfBuzz over one font's bytes, for scripts whose letters change shape with their
// neighbours (Devanagari conjuncts, reordered and stacked vowel signs).
// - Shaped glyph ids are the font's own ids, so stb_truetype rasterises them as any glyph.
// - Positions are in font units (y up, as HarfBuzz gives them); the caller scales.
// - Main thread only (one shaping buffer is reused).
// - Clusters are indices into the shaped text; in left-to-right output they never decrease.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gr {

enum class ShapeScript { Devanagari };

struct ShapedGlyph {
  int glyph = 0;
  uint32_t cluster = 0;  // index of the first code point of the glyph's cluster
  int advance = 0;       // font units
  int xOffset = 0, yOffset = 0;
};

class Shaper {
 public:
  // `data` must outlive the shaper (the Font owns both). nullptr with a reason on failure.
  static std::unique_ptr<Shaper> create(const uint8_t* data, size_t size, int faceIndex, std::string* error);
  ~Shaper();
  Shaper(const Shaper&) = delete;
  Shaper& operator=(const Shaper&) = delete;

  std::vector<ShapedGlyph> shape(std::u32string_view text, ShapeScript script) const;

 private:
  Shaper() = default;
  struct Hb;
  std::unique_ptr<Hb> hb_;
};

}  // namespace gr
