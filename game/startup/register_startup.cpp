#include "game/register_game_components.h"

// Component types of the loading scene and first launch.
void registerStartupComponents() {}
