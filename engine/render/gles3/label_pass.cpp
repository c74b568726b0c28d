/*
 * Turns each of the frame's label items into a centred, bold text style and passes it to the
 * painter, skipping items without a label.
 */
#include "engine/render/gles3/label_pass.h"

#include <algorithm>

#include "engine/render/floating_label.h"
#include "engine/render/frame_data.h"
#include "engine/render/gles3/ui_painter.h"

namespace gr {

void LabelPass::draw(Scene&, const OverlayContext& context) {
  if (!context.frame) return;
  for (const LabelItem& item : context.frame->labels) {
    if (!item.label || item.pixelHeight < kMinPixels) continue;
    const FloatingLabel& l = *item.label;
    LabelStyle style;
    style.size = std::min(item.pixelHeight, 200.0f);
    style.color = l.color;
    style.outlineColor = l.outlineColor;
    // A fully transparent outline gets no width; otherwise it grows with the text, 6 pixels at
    // size 50.
    style.outlineWidth = l.outlineColor.a > 0.0f ? style.size * 0.12f : 0.0f;
    style.background = l.background;
    style.align = TextAlign::Center;
    style.bold = true;
    painter_.drawTextAt(item.screen, l.text, style);
  }
}

}  // namespace gr
