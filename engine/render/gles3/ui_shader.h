#pragma once
// UiShader: the GLSL ES 3.00 programs of the UI: signed-distance shapes chosen per vertex
// (box, ellipse, triangle, star, heart, gear, ticket), SDF glyphs from the atlas, outlines,
// soft edges and the radial fill mask, all premultiplied for GL_ONE, GL_ONE_MINUS_SRC_ALPHA.
// - One source, three variants: glyphs only, boxes without a radial fill (panels, buttons,
//   bars: most of a HUD's pixels), and every shape. A software rasterizer runs every branch of
//   a shader for every pixel, so the variants that compile the other shapes away are what keep
//   text and panels cheap; the painter picks a variant per run of quads (variantOf).
#include <GLES3/gl3.h>

#include <string>

namespace gr {

struct UiVertex;

class UiShader {
 public:
  enum class Variant { Glyph = 0, Box = 1, Any = 2 };
  static constexpr int kVariantCount = 3;

  ~UiShader();
  // Compiles and links every variant; false with the driver's log in `error`.
  bool build(std::string* error);
  void destroy();

  // The cheapest variant that draws the quad of `v` (any of its four vertices) exactly.
  static Variant variantOf(const UiVertex& v);

  GLuint program(Variant v = Variant::Any) const { return at(v).id; }
  GLint screenLocation(Variant v = Variant::Any) const { return at(v).screen; }
  GLint atlasLocation(Variant v = Variant::Any) const { return at(v).atlas; }
  GLint atlasSizeLocation(Variant v = Variant::Any) const { return at(v).atlasSize; }

 private:
  struct Program {
    GLuint id = 0;
    GLint screen = -1, atlas = -1, atlasSize = -1;
  };
  const Program& at(Variant v) const { return programs_[static_cast<int>(v)]; }

  Program programs_[kVariantCount];
};

}  // namespace gr
