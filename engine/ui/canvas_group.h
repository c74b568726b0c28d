#pragma once
// CanvasGroup: settings for a whole subtree, so a panel fades and locks as one.
// - alpha multiplies every graphic below (nested groups multiply);
// - interactable false makes every selectable below non-interactable;
// - blocksRaycasts false lets pointers pass through the whole subtree.
// Scene-file fields: "alpha", "interactable", "blocksRaycasts".
#include "engine/scene/component.h"

namespace gr {

class Node;

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  void deserialize(const nlohmann::json& data) override;
};

// The product of the alphas of every CanvasGroup at or above `node`.
float groupAlpha(const Node& node);
// False when a CanvasGroup at or above `node` is not interactable.
bool groupsAllowInteraction(const Node& node);

}  // namespace gr
