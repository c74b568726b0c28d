#include "engine/scene/component.h"
#include "game/gym/BtnMoreBottom.h"
#include "game/gym/EquipmentCard.h"
#include "game/gym/UpgradeBurst.h"
#include "game/register_game_components.h"

// Component types of the station panels and their equipment.
void registerStationComponents() {
  auto& registry = gr::ComponentRegistry::instance();
  registry.add<EquipmentCard>("EquipmentCard");
  registry.add<UpgradeBurst>("UpgradeBurst");
  registry.add<BtnMoreBottom>("BtnMoreBottom");
}
