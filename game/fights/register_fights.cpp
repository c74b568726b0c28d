#include "engine/scene/component.h"
#include "game/fights/Control_Challenge.h"
#include "game/fights/InfoBattle.h"
#include "game/fights/MoveToPosFight.h"
#include "game/fights/item_streak.h"
#include "game/fights/reward_info_boxing.h"
#include "game/fights/reward_info_slap.h"
#include "game/register_game_components.h"

// Component types of the fights: the ladders, their roads and the challenge list.
void registerFightComponents() {
  auto& registry = gr::ComponentRegistry::instance();
  registry.add<InfoBattle>("InfoBattle");
  registry.add<reward_info_boxing>("reward_info_boxing");
  registry.add<reward_info_slap>("reward_info_slap");
  registry.add<item_streak>("item_streak");
  registry.add<Control_Challenge>("Control_Challenge");
  registry.add<MoveToPosFight>("MoveToPosFight");
}
