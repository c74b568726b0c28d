/*
 * Supplies the level text for MirrorLabel, chosen by type_item; an unknown type returns nothing,
 * so the label keeps its text.
 */
#include "game/widgets/text_level_train.h"

#include "game/state/common.h"

using Ultility::common;

std::optional<std::string> text_level_train::textNow() const {
  switch (type_item) {
    case 0: return std::to_string(common::save_level_Swat);
    case 1: return std::to_string(common::save_level_Lift);
    case 2: return std::to_string(common::save_level_Run);
    case 3: return std::to_string(common::save_level_Boxing);
    default: return std::nullopt;
  }
}
