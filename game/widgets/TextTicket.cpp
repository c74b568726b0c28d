#include "game/widgets/TextTicket.h"

#include <string>

#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/state/common.h"
#include "game/widgets/widget_label.h"

using Ultility::common;

void TextTicket::awake() {
  label_ = widgets::labelOn(node());
  gr::Prefs* prefs = common::prefs();
  common::num_ticket = prefs ? prefs->getInt(common::Save_Ticket, 0) : 0;
  lateUpdate();
}

void TextTicket::lateUpdate() { widgets::setLabel(label_, std::to_string(common::num_ticket)); }
