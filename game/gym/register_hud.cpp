#include "game/register_game_components.h"

// Component types of the HUD's panels and helpers beside CanvasManager.
void registerHudComponents() {}
