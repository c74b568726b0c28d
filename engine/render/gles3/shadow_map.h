#pragma once
// ShadowMap: one depth texture seen from the directional light, sampled with hardware compare
// (sampler2DShadow + linear filtering gives 2x2 PCF per tap).
#include <GLES3/gl3.h>

#include <string>

namespace gr {

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  bool create(int size, std::string* error);
  // Binds the map as the render target and clears it; the caller draws the casters.
  void begin();
  // Binds the map as the render target after copying texels [x0, x1) x [y0, y1) of `source`
  // (same size) over it; the rest keeps what it held.
  void beginFrom(const ShadowMap& source, int x0, int y0, int x1, int y1);
  int size() const { return size_; }
  GLuint texture() const { return texture_; }
  GLuint framebuffer() const { return framebuffer_; }
  bool valid() const { return framebuffer_ != 0; }

 private:
  GLuint texture_ = 0;
  GLuint framebuffer_ = 0;
  int size_ = 0;
};

}  // namespace gr
