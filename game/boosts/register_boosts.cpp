#include "engine/scene/component.h"
#include "game/boosts/Balloon.h"
#include "game/boosts/Chest.h"
#include "game/boosts/ItemFly.h"
#include "game/boosts/ItemFlyAround.h"
#include "game/boosts/ItemSkate.h"
#include "game/register_game_components.h"

// Component types of the flying pickups, the skate pickup and the free gifts.
void registerBoostComponents() {
  auto& r = gr::ComponentRegistry::instance();
  r.add<ItemFlyAround>("ItemFlyAround");
  r.add<ItemFly>("ItemFly");
  r.add<ItemSkate>("ItemSkate");
  r.add<Chest>("Chest");
  r.add<Balloon>("Balloon");
}
