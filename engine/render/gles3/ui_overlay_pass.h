#pragma once
// UiOverlayPass: the UI painter as an overlay of the GL renderer, so the app wires the UI with
//   auto ui = UiOverlayPass::create(&error);   // after the GL context exists
//   UiPainter& painter = ui->painter();         // floating labels queue their text here
//   renderer->addOverlay(std::move(ui));
// Each frame it draws the queued labels and every active canvas at the drawable size.
#include <memory>
#include <string>

#include "engine/render/gles3/overlay_pass.h"
#include "engine/render/gles3/ui_painter.h"

namespace gr {

class UiOverlayPass final : public OverlayPass {
 public:
  // nullptr with the reason in `error` (the font is missing, a shader did not build).
  static std::unique_ptr<UiOverlayPass> create(std::string* error);
  ~UiOverlayPass() override;

  UiPainter& painter() { return painter_; }
  void draw(Scene& scene, const OverlayContext& context) override;

 private:
  UiOverlayPass() = default;
  UiPainter painter_;
};

}  // namespace gr
