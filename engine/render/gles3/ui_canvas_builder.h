#pragma once
// UiCanvasBuilder: walks the active canvases of a scene and turns every Image and Text into
// quads of one UiGeometry (no GL: tests build frames headless and read the quads).
// The walk itself is the UI layer's draw list (ui_draw_list.h): canvases by sort order, each
// tree depth-first (a parent under its children), colours with press tints and CanvasGroup
// alphas, press scales, and Mask/RectMask clips (rectangles: a rounded mask clips square).
// Image sprites (unknown ids draw as "rect"):
//   "rect", "rounded" (cornerRadius), "circle" (an ellipse in non-square rects), "pill",
//   "ring" (outline only; width outlineWidth, default 12% of the size), "shadow" (a soft
//   blurred rounded rect, blur = cornerRadius, default 16), "panel" (a rounded panel with drop
//   shadow, rim and top highlight: the 9-slice-like frame of dialogs), "button" (a rounded
//   face on a darker lip with a highlight; the lip flattens while pressed), "star", "heart",
//   "triangle", "gear", "ticket", and "icon/<name>[/flat]" (ui_icons.h).
// Fills: Horizontal (fillOrigin < 0.5 from the left, else from the right), Vertical (< 0.5
//   from the bottom, else from the top) cut the shape hard; Radial360 shows `fillAmount` of the
//   turn starting `fillOrigin` turns past the top, clockwise unless fillClockwise is false.
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/render/gles3/ui_geometry.h"
#include "engine/render/gles3/ui_text_mesher.h"
#include "engine/ui/ui_draw_list.h"

namespace gr {

class Scene;
class Node;
class Image;
class Text;
class Graphic;
class Selectable;

class UiCanvasBuilder {
 public:
  explicit UiCanvasBuilder(UiTextMesher& text) : text_(text) {}

  // Appends every active canvas of `scene` to `out`, laid out for the UI's screen size
  // (EventSystem::screenSize), from the UI layer's draw list.
  void build(Scene& scene, UiGeometry& out);

  // The shapes of one Image in `rect` of `toScreen`; `multiply` scales its colours.
  static void drawImage(UiGeometry& out, const Image& image, const glm::mat3& toScreen, const UiRect& rect,
                        const glm::vec4& multiply, bool pressed);

 private:
  void drawText(UiGeometry& out, const Text& text, const glm::mat3& toScreen, const UiRect& rect,
                const glm::vec4& multiply);

  UiTextMesher& text_;
  std::vector<UiDrawItem> items_;
};

}  // namespace gr
