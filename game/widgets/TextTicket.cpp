/*
 * Loads the saved count into the shared num_ticket in awake, then only copies that variable to the
 * label.
 */
#include "game/widgets/TextTicket.h"

#include <string>

#include "engine/ui/text.h"
#include "game/state/common.h"
#include "game/state/counters.h"
#include "game/widgets/widget_label.h"

using Ultility::common;

void TextTicket::awake() {
  label_ = widgets::labelOn(node());
  common::num_ticket = common::loadInt(common::Save_Ticket, 0, 0, Ultility::kIntMax);
  // Fills the label without waiting for the first late update.
  lateUpdate();
}

void TextTicket::lateUpdate() { widgets::setLabel(label_, std::to_string(common::num_ticket)); }
