#include "game/widgets/text_level_train.h"

#include <string>

#include "engine/ui/text.h"
#include "engine/ui/ui_json.h"
#include "game/state/common.h"
#include "game/widgets/widget_label.h"

using Ultility::common;

void text_level_train::deserialize(const nlohmann::json& data) {
  gr::UiJson in(data);
  in.read("type_item", type_item);
  in.finish();
}

void text_level_train::awake() { label_ = widgets::labelOn(node()); }

void text_level_train::refresh() {
  int value = 0;
  switch (type_item) {
    case 0: value = common::save_level_Swat; break;
    case 1: value = common::save_level_Lift; break;
    case 2: value = common::save_level_Run; break;
    case 3: value = common::save_level_Boxing; break;
    default: return;
  }
  widgets::setLabel(label_, std::to_string(value));
}
