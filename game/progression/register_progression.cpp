#include "engine/scene/component.h"
#include "game/progression/Control_dayly.h"
#include "game/progression/SpinBadge.h"
#include "game/register_game_components.h"

// Component types of the progression panels (missions, daily tasks, lucky spin).
void registerProgressionComponents() {
  auto& registry = gr::ComponentRegistry::instance();
  registry.add<Control_dayly>("Control_dayly");
  registry.add<SpinBadge>("SpinBadge");
}
