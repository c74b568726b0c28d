#include "engine/scene/component.h"
#include "game/needs/Control_Eating.h"
#include "game/needs/Control_GotoToilet.h"
#include "game/needs/SuggestToTraining.h"
#include "game/needs/TutorialHand.h"
#include "game/needs/require_Each_Food.h"
#include "game/register_game_components.h"

// Component types of the needs: the toilet building, the food page, the floor guide and the
// first-meal guide's hands.
void registerNeedsComponents() {
  auto& registry = gr::ComponentRegistry::instance();
  registry.add<Control_Eating>("Control_Eating");
  registry.add<Control_GotoToilet>("Control_GotoToilet");
  registry.add<require_Each_Food>("require_Each_Food");
  registry.add<SuggestToTraining>("SuggestToTraining");
  registry.add<TutorialHand>("TutorialHand");
}
