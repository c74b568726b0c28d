/*
 * Supplies the money text that MirrorLabel writes, chosen by type_item.
 */
#include "game/widgets/text_coin.h"

#include "game/state/common.h"

using Ultility::common;

std::optional<std::string> text_coin::textNow() const {
  int value = 0;
  switch (type_item) {
    case 0: value = common::TotalCoin; break;
    case 1: value = common::save_my_health; break;
    case 2: value = common::save_dame; break;
    case 3: value = common::Unit_InCome; break;
    default: return std::nullopt;
  }
  // A float holds whole numbers exactly only up to 16777216; larger values may be rounded before
  // formatting.
  return common::FormatMoneyK(static_cast<float>(value));
}
