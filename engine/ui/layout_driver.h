#pragma once
// LayoutDriver: a UI component that sets rects of nodes below it (layout groups, the fill of a
// slider, the handle of a scroll bar). The EventSystem keeps the drivers that registered
// (registerDriver from onAttach) and, when a layout pass is due, runs the active ones parents
// before children, before hit-testing, drawing and rect queries.
// - A driver writes a rect only when it changes: a write marks that subtree's cached layout stale.
namespace gr {

class EventSystem;
class Node;
struct UiRect;

class LayoutDriver {
 public:
  virtual ~LayoutDriver();
  // `rect` is the node's own rect in its local reference space.
  virtual void applyLayout(Node& node, const UiRect& rect) = 0;

 protected:
  void registerDriver(EventSystem& ui, Node& node);
  void unregisterDriver();

 private:
  EventSystem* driverHost_ = nullptr;
};

}  // namespace gr
