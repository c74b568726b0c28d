#include "engine/scene/component.h"
#include "game/progression/Control_mission.h"
#include "game/register_game_components.h"

// Component types of the progression panels.
void registerProgressionComponents() {
  auto& registry = gr::ComponentRegistry::instance();
  registry.add<Control_mission>("Control_mission");
}
