/*
 * Shows a gain on a label looked up at each call, while a tween begun in start turns the icon
 * independently of the value.
 */
#include "game/widgets/item_coin.h"

#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_json.h"
#include "game/widgets/widget_label.h"

void item_coin::deserialize(const nlohmann::json& data) {
  gr::UiJson in(data);
  in.read("label", label);
  in.read("icon", icon);
  in.finish();
}

void item_coin::updateCoin(int value) {
  gr::Node* n = label.get(node());
  widgets::setLabel(widgets::labelOn(n ? *n : node()), widgets::plusMoney(value));
}

void item_coin::start() {
  // A missing icon only means no spin; the label still works.
  if (gr::Node* i = icon.get(node()))
    gr::tween::rotateLocal(*i, {0.0f, 0.0f, 360.0f}, 5.0f, gr::RotateMode::FastBeyond360)
        .relative()
        .ease(gr::Ease::InOutSine)
        .loops(-1, gr::LoopType::Yoyo);
}
