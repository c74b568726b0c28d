#pragma once
#include "engine/render/renderer.h"

namespace gr {
class NullRenderer final : public Renderer {
 public:
  void render(Scene&) override {}
  bool drawsPixels() const override { return false; }
};
}  // namespace gr
