#pragma once
// SceneTarget: where the 3D scene is drawn when it is drawn at fewer pixels than the window (a
// render scale under 1): a colour texture and a depth-stencil buffer at the scaled size,
// stretched over the window's back buffer afterwards by one bilinear triangle. The UI is then
// drawn over it at the window's own resolution, so text and icons stay sharp.
// - On a software rasterizer the frame's cost is its shaded pixels: 0.7 of each side is half
//   of them, and a toy-like scene of flat colours and soft shadows hardly shows the difference.
// - The stretch is drawn, not blitted: llvmpipe's scaled glBlitFramebuffer cost as much as the
//   whole scene it stretched.
// - init() builds the shader (context current); bind() (re)creates the buffers when the size
//   changes. Either returns false when GL refuses, and the caller draws at full size instead.
#include <GLES3/gl3.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/render/gles3/gl_program.h"

namespace gr {

class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // The scaled size of `drawable` (each side at least 1 pixel).
  static glm::ivec2 scaledSize(glm::ivec2 drawable, float scale);

  bool init(std::string* error);
  // Binds the target at `size` as the framebuffer and sets the viewport to it.
  bool bind(glm::ivec2 size);
  // Stretches the target over the default framebuffer's `drawable` and leaves that bound, with
  // depth test, blending, culling and scissor off.
  void present(glm::ivec2 drawable);
  glm::ivec2 size() const { return size_; }

 private:
  void release();

  GlProgram program_;
  GLuint vao_ = 0;
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace gr
