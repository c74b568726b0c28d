#include "engine/scene/component.h"
#include "game/register_game_components.h"
#include "game/services/AudioAds.h"
#include "game/services/InGameAdBoard.h"

// Component types of interstitial notices, store popup, in-game ad boards and the audio icon ad.
void registerAdPolicyComponents() {
  auto& registry = gr::ComponentRegistry::instance();
  registry.add<InGameAdBoard>("InGameAdBoard");
  registry.add<AudioAds>("AudioAds");
}
