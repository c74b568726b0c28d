#include "engine/ui/toggle.h"

#include <vector>

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_json.h"

namespace gr {

ToggleGroup* Toggle::toggleGroup() const {
  Node* n = group.get(node());
  return n ? n->getComponent<ToggleGroup>() : nullptr;
}

void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  syncGraphic();
  if (on) {
    if (ToggleGroup* g = toggleGroup()) {
      // Group members can live anywhere in the scene; a click is rare enough to look them up.
      std::vector<Toggle*> all;
      for (Node* root : node().scene().roots()) root->getComponentsInChildren<Toggle>(all, true);
      // The recursive call passes false, so it never searches the group again; the others'
      // listeners hear false before this toggle's hear true.
      for (Toggle* other : all)
        if (other != this && other->isOn_ && other->toggleGroup() == g) other->set(false, notify);
    }
  }
  if (notify) onValueChanged.invoke(on);
}

void Toggle::onPointerClick(const PointerEvent&) {
  if (!isInteractable()) return;
  if (isOn_) {
    const ToggleGroup* g = toggleGroup();
    if (g && !g->allowSwitchOff) return;
  }
  setIsOn(!isOn_);
}

void Toggle::syncGraphic() {
  if (Node* n = graphicNode.get(node()))
    if (auto* g = n->getComponent<Graphic>()) g->enabled = isOn_;
}

void Toggle::applyLayout(Node&, const UiRect&) { syncGraphic(); }
void Toggle::onAttach() { registerDriver(engine().ui(), node()); }
void Toggle::onDetach() { unregisterDriver(); }

void Toggle::deserialize(const nlohmann::json& data) {
  UiJson in(data);
  readSelectable(in);
  in.read("isOn", isOn_);
  in.read("graphic", graphicNode);
  in.read("group", group);
  in.finish();
}

}  // namespace gr
