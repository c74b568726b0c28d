/*
 * Shared label helpers, which chain: labelOn may return null and setLabel accepts it, so callers
 * need no check.
 */
#include "game/widgets/widget_label.h"

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "game/state/common.h"

namespace widgets {

gr::Text* labelOn(gr::Node& node) { return node.getComponentInChildren<gr::Text>(true); }

std::string plusMoney(int value) { return "+" + Ultility::common::FormatMoneyK(static_cast<float>(value)); }

void setLabel(gr::Text* label, const std::string& text) {
  if (label && label->text != text) label->setText(text);
}

}  // namespace widgets
