#include "game/register_game_components.h"

// Component types of the language table and labels.
void registerLocalizationComponents() {}
