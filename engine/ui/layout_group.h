#pragma once
// LayoutGroup: places its active children in a row, a column or a grid (shop lists, mission
// lists). Children get top-left anchors and keep their size (grid: cellSize), so the group is
// the only thing that moves them; with childControlWidth/Height they also take the group's inner
// width/height across the flow. fitContent resizes the group along the flow (grid: its height)
// to hold every child, as a scroll view's content needs.
// Scene-file fields: "layout" ("Horizontal", "Vertical", "Grid"), "spacing" (number, or [x, y]
// for a grid), "padding" (number or [left, right, top, bottom]), "childAlignment" ("UpperLeft",
// "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
// "LowerCenter", "LowerRight"), "cellSize" [w, h], "constraintCount" (grid columns; 0: as many
// as fit), "childControlWidth", "childControlHeight", "fitContent".
// - The fields may be changed at any time: the next rect query or hit-test lays out again
//   (the group registers with the EventSystem, which asks it whether they changed).
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/layout_driver.h"

namespace gr {

class EventSystem;

enum class LayoutKind { Horizontal, Vertical, Grid };
enum class UiAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct UiPadding {
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
  bool operator==(const UiPadding&) const = default;
};

class LayoutGroup : public Component, public LayoutDriver {
 public:
  LayoutKind kind = LayoutKind::Vertical;
  glm::vec2 spacing{0.0f};  // Horizontal uses x, Vertical y, Grid both
  UiPadding padding;
  UiAlign childAlignment = UiAlign::UpperLeft;
  glm::vec2 cellSize{100.0f};
  int constraintCount = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool fitContent = false;

  // The size the children need, padding included (after the last layout pass).
  glm::vec2 contentSize() const { return contentSize_; }

  void applyLayout(Node& node, const UiRect& rect) override;
  // True when a field changed since the EventSystem's last layout pass (noteLaidOut).
  bool changedSinceLayout() const { return settings() != laidOutWith_; }
  void noteLaidOut() { laidOutWith_ = settings(); }

  ~LayoutGroup() override;
  void deserialize(const nlohmann::json& data) override;
  void onAttach() override;
  void onDetach() override;

 private:
  struct Settings {
    LayoutKind kind;
    glm::vec2 spacing;
    UiPadding padding;
    UiAlign childAlignment;
    glm::vec2 cellSize;
    int constraintCount;
    bool childControlWidth, childControlHeight, fitContent;
    bool operator==(const Settings&) const = default;
  };
  Settings settings() const {
    return {kind,      spacing,         padding,           childAlignment,
            cellSize,  constraintCount, childControlWidth, childControlHeight,
            fitContent};
  }
  struct Item {
    Node* node;
    glm::vec2 size;
  };
  std::vector<Item> collect(Node& node, const UiRect& rect) const;
  void layoutLine(std::vector<Item>& items, glm::vec2 inner, int axis);
  void layoutGrid(std::vector<Item>& items, glm::vec2 inner);
  glm::vec2 fit(Node& node, const UiRect& rect);
  void placeAll(const std::vector<Item>& items, const std::vector<glm::vec2>& topLeft, glm::vec2 block, glm::vec2 area);

  glm::vec2 contentSize_{0.0f};
  Settings laidOutWith_ = settings();
  EventSystem* registeredWith_ = nullptr;
};

}  // namespace gr
