/*
 * Loads the group settings and answers questions about a node by walking from it up to the root.
 * Nothing is cached, so a changed group counts from the next call on.
 */
#include "engine/ui/canvas_group.h"

#include "engine/scene/node.h"
#include "engine/ui/ui_json.h"

namespace gr {

void CanvasGroup::deserialize(const nlohmann::json& data) {
  UiJson in(data);
  in.read("alpha", alpha);
  in.read("interactable", interactable);
  in.read("blocksRaycasts", blocksRaycasts);
  in.finish();
}

float groupAlpha(const Node& node) {
  float a = 1.0f;
  for (const Node* n = &node; n; n = n->parent())
    if (auto* g = n->getComponent<CanvasGroup>()) a *= g->alpha;
  return a;
}

bool groupsAllowInteraction(const Node& node) {
  for (const Node* n = &node; n; n = n->parent())
    if (auto* g = n->getComponent<CanvasGroup>(); g && !g->interactable) return false;
  // Also the answer when no group is found.
  return true;
}

}  // namespace gr
