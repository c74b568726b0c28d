#pragma once
// LayoutDriver: a UI component that sets rects of nodes below it (layout groups, the fill of a
// slider, the handle of a scroll bar). updateLayout() calls every driver of a canvas, parents
// before children, before hit-testing, drawing and rect queries.
namespace gr {

class Node;
struct UiRect;

class LayoutDriver {
 public:
  virtual ~LayoutDriver() = default;
  // `rect` is the node's own rect in its local reference space.
  virtual void applyLayout(Node& node, const UiRect& rect) = 0;
};

}  // namespace gr
