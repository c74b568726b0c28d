/*
 * Fills the component registry in one call, so that scenes and prefabs can create the game's
 * behaviours by name. Types from the state, services and gym folders are mostly added directly
 * here, while other subsystems are reached through a hook that adds their own types to the same
 * registry instance. It has to run before content is built, since a name is of use only once it is
 * registered.
 */
#include "game/register_game_components.h"

#include "engine/scene/component.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Control_Boxing.h"
#include "game/gym/Control_Lifting.h"
#include "game/gym/Control_Running.h"
#include "game/gym/Control_Swat.h"
#include "game/gym/Control_background.h"
#include "game/gym/EquipmentHolder.h"
#include "game/gym/EventAnimation.h"
#include "game/gym/FollowCharacter.h"
#include "game/gym/Sound_Manager.h"
#include "game/services/AdComponents.h"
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
  Vondra::registerAdComponents();
  registry.add<Advertisements>("Advertisements");
  // -- gym
  registry.add<CanvasManager>("CanvasManager");
  registry.add<CharacterScript>("CharacterScript");
  registry.add<EventAnimation>("EventAnimation");
  registry.add<EquipmentHolder>("EquipmentHolder");
  registry.add<FollowCharacter>("FollowCharacter");
  registry.add<Control_background>("Control_background");
  registry.add<Control_Lifting>("Control_Lifting");
  registry.add<Control_Running>("Control_Running");
  registry.add<Control_Swat>("Control_Swat");
  registry.add<Control_Boxing>("Control_Boxing");
  registry.add<Sound_Manager>("Sound_Manager");
  // These direct calls make the linker keep each folder's registration code. A new subsystem needs
  // its hook declared in the header and called here, or its types stay unregistered.
  registerStationComponents();
  registerHudComponents();
  registerBoostComponents();
  registerWidgetComponents();
  registerAdPolicyComponents();
  registerSettingsComponents();
  registerLocalizationComponents();
  registerStartupComponents();
  registerNeedsComponents();
  registerShopComponents();
  registerFightComponents();
  registerProgressionComponents();
}
