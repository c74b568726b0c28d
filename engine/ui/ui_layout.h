#pragma once
// UI layout: where each UI node is, in canvas reference pixels and in screen pixels.
// [rect math]   RectTransform as in most UI toolkits (y up, origin bottom-left of the parent):
//   anchors pick two points of the parent's rect, sizeDelta grows the span between them, the
//   pivot sits at lerp(anchor points, pivot) + anchoredPosition. A node without a rect fills its
//   parent. The Canvas node itself fills the canvas area (its own rect is ignored).
// [transform]   localPosition().xy is an extra offset in reference pixels (tweens move it),
//   localScale().xy and the z rotation apply about the pivot, to the node and its subtree.
// [queries]     referenceRectOf / screenRectOf give the axis-aligned bounds (rotation included);
//   they bring the layout up to date first (EventSystem::updateLayout: once a frame, and again
//   after a change it tracks), so layout groups are applied.
//   A node that is not under a Canvas has an empty rect.
// [cache]       Each node keeps its space (Node::UiCache) until its rect, pose or parent, or an
//   ancestor's, changes, or the screen or a canvas does (EventSystem::layoutEpoch): a query
//   of a node that did not move is one lookup, and a moving pickup re-lays out only itself.
#include <glm/glm.hpp>
#include <optional>

#include "engine/scene/node.h"
#include "engine/ui/ui_rect.h"

namespace gr {

class Canvas;

// -- rect math (pure)
UiRect layoutRect(const RectTransform& rt, const UiRect& parent);
// node local space -> parent local space, for a node whose layout rect is `rect`.
glm::mat3 uiLocalMatrix(const Node& node, const UiRect& rect);
glm::vec2 transformPoint(const glm::mat3& m, glm::vec2 p);
UiRect transformBounds(const glm::mat3& m, const UiRect& r);

// A node's layout: its rect (in its local space) and the map from that space to canvas space.
struct UiSpace {
  UiRect rect;
  glm::mat3 toCanvas{1.0f};
};
UiSpace canvasRootSpace(glm::vec2 canvasSize);
UiSpace childSpace(const Node& child, const UiSpace& parent);

// -- queries
Canvas* canvasOf(const Node& node);     // the outermost Canvas at or above `node`
float canvasScaleOf(const Node& node);  // screen pixels per reference pixel (1 when no canvas)
std::optional<UiSpace> uiSpaceOf(const Node& node);
// The space as the rects stand now, without bringing the layout up to date (layout drivers).
std::optional<UiSpace> laidOutSpaceOf(const Node& node);
UiRect referenceRectOf(const Node& node);
UiRect screenRectOf(const Node& node);
// screenRectOf without the layout check, for a loop over many nodes after one updateLayout().
UiRect laidOutScreenRectOf(const Node& node);
// A screen point in the node's local rect space (nullopt when not under a canvas or squashed to 0).
std::optional<glm::vec2> screenToLocal(const Node& node, glm::vec2 screenPoint);
glm::vec2 localToScreen(const Node& node, glm::vec2 localPoint);
// Writes the node's rect only when it differs: a write marks its subtree's layout stale.
void setRect(Node& node, const RectTransform& rt);
// Moves the node (anchoredPosition) so that its pivot lands on `screenPoint`.
void placePivotAt(Node& node, glm::vec2 screenPoint);

}  // namespace gr
