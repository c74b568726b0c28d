/*
 * Mirrors common::num_turn_daily onto the badge; shown_ starts at -1, which no clamped count
 * equals, so the first pass from awake() writes even zero turns.
 */
#include "game/progression/SpinBadge.h"

#include <string>

#include "engine/ui/text.h"
#include "game/state/common.h"
#include "game/widgets/widget_label.h"

using Ultility::common;

void SpinBadge::awake() {
  badge_ = node().find("Badge");
  if (badge_) label_ = widgets::labelOn(*badge_);
  lateUpdate();
}

void SpinBadge::lateUpdate() {
  const int turns = common::num_turn_daily > 0 ? common::num_turn_daily : 0;
  if (turns == shown_ || !badge_) return;
  shown_ = turns;
  badge_->setActive(turns > 0);
  widgets::setLabel(label_, turns > 9 ? "9+" : std::to_string(turns));
}
