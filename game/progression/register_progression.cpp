/*
 * Makes the progression behaviours creatable by name: each add ties a C++ type to the string that
 * content files use, so changing a string here cuts off the content that still uses the old one.
 */
#include "engine/scene/component.h"
#include "game/progression/ControlDailyTask.h"
#include "game/progression/Control_dayly.h"
#include "game/progression/Control_mission.h"
#include "game/progression/SpinBadge.h"
#include "game/progression/itemDailyTask.h"
#include "game/register_game_components.h"

// Component types of the progression panels.
void registerProgressionComponents() {
  auto& registry = gr::ComponentRegistry::instance();
  registry.add<Control_mission>("Control_mission");
  registry.add<ControlDailyTask>("ControlDailyTask");
  registry.add<itemDailyTask>("itemDailyTask");
  registry.add<Control_dayly>("Control_dayly");
  registry.add<SpinBadge>("SpinBadge");
}
