#include "game/register_game_components.h"

// Component types of the HUD widgets and visual helpers.
void registerWidgetComponents() {}
