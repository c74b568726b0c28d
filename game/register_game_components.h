#pragma once
// Registers every component type of the game with gr::ComponentRegistry, by the names the
// content files use ("Advertisements", "MessageBox", ...). Called once before the first scene
// or prefab is built (the app, tests); idempotent. Each subsystem adds its types to the flat
// list in the .cpp or through its own hook below, never from static initialisers (a static
// library's linker may drop them).
void registerGameComponents();

// One hook per subsystem folder, each defined in that folder (register_*.cpp).
void registerStationComponents();
void registerHudComponents();
void registerBoostComponents();
void registerWidgetComponents();
void registerAdPolicyComponents();
void registerSettingsComponents();
void registerLocalizationComponents();
void registerStartupComponents();
void registerNeedsComponents();
void registerShopComponents();
void registerFightComponents();
void registerProgressionComponents();
