#pragma once
// NullRenderer: the headless mirror of GlesRenderer; draws nothing, has no pixels.
#include "engine/render/renderer.h"

namespace gr {
class NullRenderer final : public Renderer {
 public:
  void render(Scene&) override {}
  bool drawsPixels() const override { return false; }
  glm::ivec2 size() const override { return {0, 0}; }
  void resize(glm::ivec2) override {}
  bool readPixels(RgbaImage& out) override {
    out = {};
    return false;
  }
  RenderStats stats() const override { return {}; }
};
}  // namespace gr
