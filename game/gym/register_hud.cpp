#include "engine/scene/component.h"
#include "game/gym/PanelPopIn.h"
#include "game/register_game_components.h"

// Component types of the HUD's panels and helpers beside CanvasManager.
void registerHudComponents() { gr::ComponentRegistry::instance().add<PanelPopIn>("PanelPopIn"); }
