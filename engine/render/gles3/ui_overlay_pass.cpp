#include "engine/render/gles3/ui_overlay_pass.h"

namespace gr {

std::unique_ptr<UiOverlayPass> UiOverlayPass::create(std::string* error) {
  std::unique_ptr<UiOverlayPass> pass(new UiOverlayPass());
  if (!pass->painter_.init(error)) return nullptr;
  return pass;
}

// The renderer destroys its overlays while its context is still current.
UiOverlayPass::~UiOverlayPass() { painter_.shutdown(); }

void UiOverlayPass::draw(Scene& scene, const OverlayContext& context) {
  painter_.draw(scene, context.drawable.x, context.drawable.y);
}

}  // namespace gr
