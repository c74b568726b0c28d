#include "game/register_game_components.h"

#include "engine/scene/component.h"
#include "game/localization/LanguageChild.h"
#include "game/localization/LanguageManager.h"

// Component types of the language table and labels.
void registerLocalizationComponents() {
  auto& registry = gr::ComponentRegistry::instance();
  registry.add<Vondra::LanguageManager>("LanguageManager");
  registry.add<Vondra::LanguageChild>("LanguageChild");
}
