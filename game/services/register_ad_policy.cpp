#include "game/register_game_components.h"

// Component types of interstitial notices, store popup and in-game ad boards.
void registerAdPolicyComponents() {}
