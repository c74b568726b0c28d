#include "game/register_game_components.h"

#include "engine/scene/component.h"
#include "game/gym/Sound_Enemy.h"
#include "game/services/NotiManager.h"
#include "game/services/RateController.h"
#include "game/services/dialog_setting.h"

// Component types of sound, rating popup, settings dialog and log panel.
void registerSettingsComponents() {
  auto& registry = gr::ComponentRegistry::instance();
  registry.add<Sound_Enemy>("Sound_Enemy");
  registry.add<Vondra::RateController>("RateController");
  registry.add<dialog_setting>("dialog_setting");
  registry.add<Vondra::NotiManager>("NotiManager");
}
