#pragma once
// LabelPass: hands the frame's floating labels (placed on screen by the 3D pass) to the UI
// painter, which draws them under the UI in the same frame. Add it before the UI pass:
//   auto ui = UiOverlayPass::create(&error);
//   renderer->addOverlay(std::make_unique<LabelPass>(ui->painter()));
//   renderer->addOverlay(std::move(ui));
// Labels smaller than a few pixels (far away) are skipped: they would read as noise.
#include "engine/render/gles3/overlay_pass.h"

namespace gr {

class UiPainter;

class LabelPass final : public OverlayPass {
 public:
  explicit LabelPass(UiPainter& painter) : painter_(painter) {}
  void draw(Scene& scene, const OverlayContext& context) override;
  static constexpr float kMinPixels = 6.0f;

 private:
  UiPainter& painter_;
};

}  // namespace gr
