#pragma once
// UI draw list: everything the painter needs to draw the UI, in draw order (canvases by sort
// order, then depth-first: a parent before its children, earlier siblings first).
// - Only enabled graphics of active nodes with a visible alpha are listed.
// - `color` already holds the graphic's colour times its selectable's tint, with the alpha of
//   every CanvasGroup above multiplied in; Text runs still carry their own tag colours, so the
//   painter multiplies them by `groupAlpha` (and the tint) itself.
// - `toScreen` maps the node's local reference space (where `rect` is) to screen pixels (y up,
//   origin bottom-left): rotation, scale, tween offsets and button press scale included.
// - `clip` is the intersection of every Mask/RectMask above, in screen pixels (axis-aligned);
//   `mask` is the nearest masking node, for a painter that clips to the mask's shape.
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/ui_rect.h"

namespace gr {

class EventSystem;
class Graphic;
class Image;
class Node;
class Text;

struct UiDrawItem {
  const Node* node = nullptr;
  const Graphic* graphic = nullptr;
  const Image* image = nullptr;  // set when the graphic is an Image
  const Text* text = nullptr;    // set when the graphic is a Text
  UiRect rect;
  glm::mat3 toScreen{1.0f};
  glm::vec4 color{1.0f};
  glm::vec4 tint{1.0f};
  float groupAlpha = 1.0f;
  float canvasScale = 1.0f;  // screen pixels per reference pixel (font sizes, radii, outlines)
  bool clipped = false;
  UiRect clip;
  const Node* mask = nullptr;
  int sortOrder = 0;
};

// Brings the layout up to date, then lists every canvas's graphics into `out` (cleared first).
void collectUiDrawList(EventSystem& ui, std::vector<UiDrawItem>& out);

}  // namespace gr
