/*
 * Writes a gain on its label, which is looked up again at each call, with the widget's own node as
 * the fallback.
 */
#include "game/widgets/earn_more_coin.h"

#include "engine/ui/text.h"
#include "engine/ui/ui_json.h"
#include "game/widgets/widget_label.h"

void earn_more_coin::deserialize(const nlohmann::json& data) {
  gr::UiJson in(data);
  in.read("label", label);
  in.finish();
}

void earn_more_coin::UpdateValue(int value) {
  gr::Node* n = label.get(node());
  widgets::setLabel(widgets::labelOn(n ? *n : node()), widgets::plusMoney(value));
}
