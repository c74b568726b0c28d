/*
 * Ties each fight component class to a name in the engine's shared component registry, so that the
 * component can be made from that name.
 */
#include "engine/scene/component.h"
#include "game/fights/BossSlap.h"
#include "game/fights/Control_Challenge.h"
#include "game/fights/Control_Fighting.h"
#include "game/fights/EnemyBoxing.h"
#include "game/fights/EnemySlap.h"
#include "game/fights/FightHand.h"
#include "game/fights/FightSpectator.h"
#include "game/fights/InfoBattle.h"
#include "game/fights/KnockOutAni.h"
#include "game/fights/MoveToPosFight.h"
#include "game/fights/Player_Fighting.h"
#include "game/fights/item_streak.h"
#include "game/fights/moreTurnSlap.h"
#include "game/fights/radialImage.h"
#include "game/fights/reward_info_boxing.h"
#include "game/fights/reward_info_slap.h"
#include "game/register_game_components.h"

// Component types of the fights: the ladders, their roads and the challenge list; the fight
// panel and its pieces, the opponents, the bosses.
void registerFightComponents() {
  // The compiler does not check a string against its type, so a mismatched pair would still build
  // and give the wrong component under that name. In this list each string equals its class name.
  // A new component needs its header included above as well as a line here, since a forward
  // declaration is not enough to create one.
  auto& registry = gr::ComponentRegistry::instance();
  registry.add<InfoBattle>("InfoBattle");
  registry.add<reward_info_boxing>("reward_info_boxing");
  registry.add<reward_info_slap>("reward_info_slap");
  registry.add<item_streak>("item_streak");
  registry.add<Control_Challenge>("Control_Challenge");
  registry.add<MoveToPosFight>("MoveToPosFight");
  registry.add<Control_Fighting>("Control_Fighting");
  registry.add<Player_Fighting>("Player_Fighting");
  registry.add<moreTurnSlap>("moreTurnSlap");
  registry.add<radialImage>("radialImage");
  registry.add<BossSlap>("BossSlap");
  registry.add<KnockOutAni>("KnockOutAni");
  registry.add<EnemySlap>("EnemySlap");
  registry.add<EnemyBoxing>("EnemyBoxing");
  registry.add<FightHand>("FightHand");
  registry.add<FightSpectator>("FightSpectator");
}
