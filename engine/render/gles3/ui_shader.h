#pragma once
// UiShader: the one GLSL ES 3.00 program of the UI: signed-distance shapes chosen per vertex
// (box, ellipse, triangle, star, heart, gear, ticket), SDF glyphs from the atlas, outlines,
// soft edges and the radial fill mask, all premultiplied for GL_ONE, GL_ONE_MINUS_SRC_ALPHA.
#include <GLES3/gl3.h>

#include <string>

namespace gr {

class UiShader {
 public:
  ~UiShader();
  // Compiles and links; false with the driver's log in `error`.
  bool build(std::string* error);
  void destroy();

  GLuint program() const { return program_; }
  GLint screenLocation() const { return screen_; }
  GLint atlasLocation() const { return atlas_; }
  GLint atlasSizeLocation() const { return atlasSize_; }

 private:
  GLuint program_ = 0;
  GLint screen_ = -1, atlas_ = -1, atlasSize_ = -1;
};

}  // namespace gr
