#include "game/register_game_components.h"

#include "engine/scene/component.h"
#include "game/services/AdManager.h"
#include "game/services/Advertisements.h"
#include "game/services/VondraComponents.h"
#include "game/state/MessageBox.h"

void registerGameComponents() {
  auto& registry = gr::ComponentRegistry::instance();
  // -- state
  registry.add<MessageBox>("MessageBox");
  // -- services
  Vondra::registerFoundationComponents();
  registry.add<Vondra::AdManager>("AdManager");
  registry.add<Advertisements>("Advertisements");
}
