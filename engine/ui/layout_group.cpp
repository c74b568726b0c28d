/*
 * Lays out children in two stages: they are first packed into a block measured from its own
 * top-left corner, x right and y down, then the block is aligned inside the padded area and each
 * child's rect is written. Fitting the group to its content sits between the stages, because
 * alignment needs the final length. While attached, the group is registered twice with the same
 * EventSystem: as a driver, so that layout passes run it, and as a layout group, so that edits to
 * its fields are noticed.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_json.h"
#include "engine/ui/ui_layout.h"

namespace gr {

namespace {

// Fractions of the free space before the block: x from the left, y from the top.
glm::vec2 alignFactor(UiAlign a) {
  // Relies on UiAlign listing its values row by row, three to a row: MiddleRight is 5, so x is 2 *
  // 0.5 = 1 and y is 1 * 0.5 = 0.5.
  const int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

// Puts the child's rect with its top-left corner `topLeft` (x from the parent's left edge, y
// down from its top edge) and the given size, keeping the child's pivot.
void place(Node& child, glm::vec2 topLeft, glm::vec2 size) {
  RectTransform rt = child.rect ? *child.rect : RectTransform{};
  rt.anchorMin = rt.anchorMax = glm::vec2(0.0f, 1.0f);
  rt.sizeDelta = size;
  // Anchored y grows upwards, hence the minus signs. With a centred pivot, topLeft (10, 20) and
  // size (100, 40) give (60, -40).
  rt.anchoredPosition = {topLeft.x + size.x * rt.pivot.x, -topLeft.y - size.y * (1.0f - rt.pivot.y)};
  setRect(child, rt);
}

}  // namespace

std::vector<LayoutGroup::Item> LayoutGroup::collect(Node& node, const UiRect& rect) const {
  std::vector<Item> items;
  for (Node* child : node.children()) {
    if (!child->activeSelf() || child->destroyed()) continue;
    glm::vec2 size = cellSize;
    if (kind != LayoutKind::Grid) {
      // Only the size is wanted here, so the parent rect can start at zero; the position is
      // replaced later by place.
      const RectTransform rt = child->rect ? *child->rect : RectTransform{};
      size = layoutRect(rt, {glm::vec2(0.0f), rect.size}).size;
    }
    items.push_back({child, glm::max(size, glm::vec2(0.0f))});
  }
  return items;
}

LayoutGroup::~LayoutGroup() {
  // Covers destruction without a detach; the base destructor ends the driver registration.
  if (registeredWith_) registeredWith_->unregisterLayoutGroup(this);
}

void LayoutGroup::onAttach() {
  registerDriver(engine().ui(), node());
  if (registeredWith_) return;
  registeredWith_ = &engine().ui();
  registeredWith_->registerLayoutGroup(this);
}

void LayoutGroup::onDetach() {
  unregisterDriver();
  if (!registeredWith_) return;
  registeredWith_->unregisterLayoutGroup(this);
  registeredWith_ = nullptr;
}

void LayoutGroup::applyLayout(Node& node, const UiRect& ownRect) {
  std::vector<Item> items = collect(node, ownRect);
  const glm::vec2 pad{padding.left + padding.right, padding.top + padding.bottom};
  const glm::vec2 inner = glm::max(ownRect.size - pad, glm::vec2(0.0f));
  std::vector<glm::vec2> topLeft(items.size());
  glm::vec2 block(0.0f);
  if (kind == LayoutKind::Grid) {
    const float cellW = cellSize.x + spacing.x;
    // n cells need only n - 1 gaps, so one spacing is added before dividing: width 320, cells 100
    // and spacing 10 give 330 / 110 = 3 columns. The 0.001 keeps rounding from losing a column
    // that fits exactly.
    int cols = constraintCount > 0
                   ? constraintCount
                   : std::max(1, static_cast<int>(std::floor((inner.x + spacing.x + 0.001f) / std::max(cellW, 1.0f))));
    // No more columns than children, so the block has no empty columns to throw off its alignment:
    // two children under a constraint of 5 make 2 columns.
    cols = std::max(1, std::min(cols, std::max(1, static_cast<int>(items.size()))));
    const int rows = items.empty() ? 0 : (static_cast<int>(items.size()) + cols - 1) / cols;
    for (size_t i = 0; i < items.size(); ++i) {
      const int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
      topLeft[i] = {c * (cellSize.x + spacing.x), r * (cellSize.y + spacing.y)};
    }
    if (!items.empty())
      block = {cols * cellSize.x + (cols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
  } else {
    const int axis = kind == LayoutKind::Horizontal ? 0 : 1;
    const int cross = 1 - axis;
    const bool controlCross = axis == 1 ? childControlWidth : childControlHeight;
    const bool controlMain = axis == 1 ? childControlHeight : childControlWidth;
    // An inner length of 320 with three children and spacing 10 gives each (320 - 20) / 3 = 100.
    if (controlMain && !items.empty()) {
      // Share the inner length equally along the flow.
      const float each = (inner[axis] - spacing[axis] * static_cast<float>(items.size() - 1)) / items.size();
      for (Item& it : items) it.size[axis] = std::max(0.0f, each);
    }
    float at = 0.0f;
    for (size_t i = 0; i < items.size(); ++i) {
      if (controlCross) items[i].size[cross] = inner[cross];
      topLeft[i][axis] = at;
      at += items[i].size[axis] + (i + 1 < items.size() ? spacing[axis] : 0.0f);
      block[cross] = std::max(block[cross], items[i].size[cross]);
    }
    block[axis] = at;
  }
  contentSize_ = block + pad;

  glm::vec2 area = ownRect.size;
  if (fitContent) {
    const int axis = kind == LayoutKind::Horizontal ? 0 : 1;
    RectTransform rt = node.rect ? *node.rect : RectTransform{};
    // Adds the difference instead of assigning the length, as anchors may supply part of the size:
    // growing from 200 to 260 adds 60.
    rt.sizeDelta[axis] += contentSize_[axis] - ownRect.size[axis];
    setRect(node, rt);
    area[axis] = contentSize_[axis];
  }
  // Goes negative when the children overflow: at -60, centring shifts the block by -30 so it
  // sticks out equally at both ends, while upper or left alignment keeps its start.
  const glm::vec2 free = glm::max(area - pad, glm::vec2(0.0f)) - block;
  const glm::vec2 f = alignFactor(childAlignment);
  for (size_t i = 0; i < items.size(); ++i) {
    glm::vec2 p = glm::vec2(padding.left, padding.top) + free * f + topLeft[i];
    // The block is as wide as its widest child, so block alignment alone would leave narrower ones
    // flush with its edge. Centred in 200, widths 100 and 60 start at 50 and 70.
    if (kind != LayoutKind::Grid) {
      // Across the flow each child aligns on its own within the inner size.
      const int cross = kind == LayoutKind::Horizontal ? 1 : 0;
      const float crossStart = cross == 0 ? padding.left : padding.top;
      const float innerCross = std::max(0.0f, area[cross] - pad[cross]);
      p[cross] = crossStart + (innerCross - items[i].size[cross]) * f[cross];
    }
    place(*items[i].node, p, items[i].size);
  }
}

void LayoutGroup::deserialize(const nlohmann::json& data) {
  UiJson in(data);
  in.readEnum("layout", kind,
              {{"Horizontal", LayoutKind::Horizontal}, {"Vertical", LayoutKind::Vertical}, {"Grid", LayoutKind::Grid}});
  in.read("spacing", spacing);
  // One number sets all four sides; a value of any other shape is reported and leaves the current
  // padding as it was.
  if (const auto it = data.find("padding"); it != data.end()) {
    if (it->is_number()) {
      const float p = it->get<float>();
      padding = {p, p, p, p};
    } else if (it->is_array() && it->size() == 4 &&
               std::all_of(it->begin(), it->end(), [](const auto& v) { return v.is_number(); })) {
      padding = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
    } else {
      in.wrongType("padding", "a number or [left, right, top, bottom]", *it);
    }
  }
  in.readEnum("childAlignment", childAlignment,
              {{"UpperLeft", UiAlign::UpperLeft},
               {"UpperCenter", UiAlign::UpperCenter},
               {"UpperRight", UiAlign::UpperRight},
               {"MiddleLeft", UiAlign::MiddleLeft},
               {"MiddleCenter", UiAlign::MiddleCenter},
               {"MiddleRight", UiAlign::MiddleRight},
               {"LowerLeft", UiAlign::LowerLeft},
               {"LowerCenter", UiAlign::LowerCenter},
               {"LowerRight", UiAlign::LowerRight}});
  in.read("cellSize", cellSize);
  in.read("constraintCount", constraintCount);
  in.read("childControlWidth", childControlWidth);
  in.read("childControlHeight", childControlHeight);
  in.read("fitContent", fitContent);
  in.finish();
}

}  // namespace gr
