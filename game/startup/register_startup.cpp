#include "engine/scene/component.h"
#include "game/register_game_components.h"
#include "game/startup/LoadingScreen.h"
#include "game/startup/Lobby.h"

// Component types of the loading scene and first launch.
void registerStartupComponents() {
  auto& registry = gr::ComponentRegistry::instance();
  registry.add<Lobby>("Lobby");
  registry.add<LoadingScreen>("LoadingScreen");
}
