/*
 * Turns a run of code points into positioned glyphs with HarfBuzz. create() builds a chain once,
 * from font bytes to blob to face to font, and shape() then reuses that font and one buffer for
 * each call. The bytes are not copied, so they must outlive the Shaper.
 */
#include "engine/text/shaper.h"

#include <hb.h>

namespace gr {

struct Shaper::Hb {
  hb_blob_t* blob = nullptr;
  hb_face_t* face = nullptr;
  hb_font_t* font = nullptr;
  hb_buffer_t* buffer = nullptr;  // reused: shaping runs on the main thread only
  ~Hb() {
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
  }
};

std::unique_ptr<Shaper> Shaper::create(const uint8_t* data, size_t size, int faceIndex, std::string* error) {
  std::unique_ptr<Shaper> shaper(new Shaper());
  shaper->hb_ = std::make_unique<Hb>();
  Hb& hb = *shaper->hb_;
  hb.blob = hb_blob_create(reinterpret_cast<const char*>(data), static_cast<unsigned>(size), HB_MEMORY_MODE_READONLY,
                           nullptr, nullptr);
  hb.face = hb_face_create(hb.blob, static_cast<unsigned>(faceIndex));
  const unsigned upem = hb_face_get_upem(hb.face);
  // HarfBuzz returns an empty face instead of null for bad data, so the glyph count shows the
  // failure. Font and buffer are still null then, which the destroy calls accept.
  if (hb_face_get_glyph_count(hb.face) == 0 || upem == 0) {
    if (error) *error = "Failed to create shaper for the font: HarfBuzz finds no glyphs in it";
    return nullptr;
  }
  hb.font = hb_font_create(hb.face);
  // A scale equal to upem makes positions come out in font units: at 1000 units per em, a half-em
  // advance is 500.
  hb_font_set_scale(hb.font, static_cast<int>(upem), static_cast<int>(upem));
  hb.buffer = hb_buffer_create();
  return shaper;
}

Shaper::~Shaper() = default;

std::vector<ShapedGlyph> Shaper::shape(std::u32string_view text, ShapeScript script) const {
  std::vector<ShapedGlyph> out;
  if (text.empty()) return out;
  hb_buffer_t* buffer = hb_->buffer;
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()), 0,
                      static_cast<int>(text.size()));
  // Set after the clear, which drops direction, script and language.
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  switch (script) {
    case ShapeScript::Devanagari:
      hb_buffer_set_script(buffer, HB_SCRIPT_DEVANAGARI);
      hb_buffer_set_language(buffer, hb_language_from_string("hi", -1));
      break;
  }
  hb_shape(hb_->font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  out.reserve(count);
  // After shaping, codepoint holds a glyph id, and cluster the index in text where the glyph's
  // cluster starts. The glyph count can differ from the text length, and glyphs can share a
  // cluster.
  for (unsigned i = 0; i < count; ++i)
    out.push_back(
        {static_cast<int>(info[i].codepoint), info[i].cluster, pos[i].x_advance, pos[i].x_offset, pos[i].y_offset});
  return out;
}

}  // namespace gr
