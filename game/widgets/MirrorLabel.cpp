/*
 * Finds the label once, in awake, and keeps the pointer; each refresh then asks the subclass's
 * textNow what to write there.
 */
#include "game/widgets/MirrorLabel.h"

#include "engine/ui/text.h"
#include "engine/ui/ui_json.h"
#include "game/widgets/widget_label.h"

void MirrorLabel::deserialize(const nlohmann::json& data) {
  gr::UiJson in(data);
  in.read("type_item", type_item);
  in.finish();
}

void MirrorLabel::awake() { label_ = widgets::labelOn(node()); }

void MirrorLabel::refresh() {
  if (const std::optional<std::string> text = textNow()) widgets::setLabel(label_, *text);
}
