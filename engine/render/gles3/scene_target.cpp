/*
 * Draws the scene into an off-screen colour texture with a depth-stencil renderbuffer, then paints
 * that texture over the window. init() has to succeed first, because bind() refuses without the
 * vertex array it makes. After that a frame runs bind(), the scene's own draws, then present().
 * The buffers are made in bind(), and made again when the requested size differs from size_.
 */
#include "engine/render/gles3/scene_target.h"

#include <algorithm>
#include <cmath>

namespace gr {
namespace {

// One triangle over the whole screen: corners (-1,-1), (3,-1), (-1,3).
const char* const kVertex = R"(#version 300 es
precision highp float;
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Alpha is forced to 1, so whatever the scene left in the texture's alpha does not reach the
// window.
const char* const kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uScene;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

}  // namespace

SceneTarget::~SceneTarget() {
  release();
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Zeroing the names makes a second call harmless and forces the next bind() to rebuild.
void SceneTarget::release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  size_ = glm::ivec2(0);
}

// The scale is held to 0..1: 1280x720 at 0.7 gives 896x504, and a scale of 0 gives 1x1.
glm::ivec2 SceneTarget::scaledSize(glm::ivec2 drawable, float scale) {
  const float s = std::clamp(scale, 0.0f, 1.0f);
  return {std::max(1, static_cast<int>(std::lround(static_cast<float>(drawable.x) * s))),
          std::max(1, static_cast<int>(std::lround(static_cast<float>(drawable.y) * s)))};
}

bool SceneTarget::init(std::string* error) {
  if (!program_.build("scene stretch", kVertex, kFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  return true;
}

bool SceneTarget::bind(glm::ivec2 size) {
  if (!vao_) return false;
  if (size != size_ || !framebuffer_) {
    release();
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
      // Dropping the half-made buffers leaves framebuffer_ at 0, so the next call starts from
      // nothing.
      release();
      return false;
    }
    size_ = size;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_.x, size_.y);
  return true;
}

void SceneTarget::present(glm::ivec2 drawable) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawable.x, drawable.y);
  // Left on, any of these could reject, blend or cut the triangle instead of letting it replace
  // every pixel.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  program_.use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glUniform1i(program_.uniform("uScene"), 0);
  glBindVertexArray(vao_);
  // No attributes are set up: the vertex shader makes the corners from gl_VertexID 0, 1 and 2.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace gr
