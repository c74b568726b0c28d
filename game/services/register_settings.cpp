#include "game/register_game_components.h"

// Component types of sound, rating popup, settings dialog and log panel.
void registerSettingsComponents() {}
