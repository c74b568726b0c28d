#include "game/register_game_components.h"

// Component types of the station panels and their equipment.
void registerStationComponents() {}
