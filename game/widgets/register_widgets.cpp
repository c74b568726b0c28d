/*
 * Adds the widget types to the shared component registry, each under the name it is created by. It
 * has to run before content that uses these names is built, and a name must stay the same as in
 * that content. MirrorLabel is abstract and earn_spread has only static helpers, so neither is
 * listed.
 */
#include "engine/scene/component.h"
#include "game/register_game_components.h"
#include "game/widgets/ControlSkyBox.h"
#include "game/widgets/DrawLineToPosition.h"
#include "game/widgets/LookAtThis.h"
#include "game/widgets/TextTicket.h"
#include "game/widgets/autoRotate.h"
#include "game/widgets/auto_scale.h"
#include "game/widgets/earn_more_coin.h"
#include "game/widgets/earn_strength.h"
#include "game/widgets/effectMouseClick.h"
#include "game/widgets/item_coin.h"
#include "game/widgets/item_strength.h"
#include "game/widgets/text_coin.h"
#include "game/widgets/text_level_train.h"

// Component types of the HUD widgets and visual helpers.
void registerWidgetComponents() {
  auto& r = gr::ComponentRegistry::instance();
  r.add<text_coin>("text_coin");
  r.add<text_level_train>("text_level_train");
  r.add<TextTicket>("TextTicket");
  r.add<item_coin>("item_coin");
  r.add<item_strength>("item_strength");
  r.add<earn_more_coin>("earn_more_coin");
  r.add<earn_strength>("earn_strength");
  r.add<autoRotate>("autoRotate");
  r.add<auto_scale>("auto_scale");
  r.add<LookAtThis>("LookAtThis");
  // effectMouseClick::spawn looks for this component on its prefab and gives up without it.
  r.add<effectMouseClick>("effectMouseClick");
  r.add<DrawLineToPosition>("DrawLineToPosition");
  r.add<ControlSkyBox>("ControlSkyBox");
}
