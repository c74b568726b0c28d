#include "game/widgets/text_coin.h"

#include "engine/ui/text.h"
#include "engine/ui/ui_json.h"
#include "game/state/common.h"
#include "game/widgets/widget_label.h"

using Ultility::common;

void text_coin::deserialize(const nlohmann::json& data) {
  gr::UiJson in(data);
  in.read("type_item", type_item);
  in.finish();
}

void text_coin::awake() { label_ = widgets::labelOn(node()); }

void text_coin::refresh() {
  int value = 0;
  switch (type_item) {
    case 0: value = common::TotalCoin; break;
    case 1: value = common::save_my_health; break;
    case 2: value = common::save_dame; break;
    case 3: value = common::Unit_InCome; break;
    default: return;
  }
  widgets::setLabel(label_, common::FormatMoneyK(static_cast<float>(value)));
}
