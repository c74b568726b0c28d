#pragma once
// quickStart: the `--scene` start (a normal launch goes through Lobby::enter). It does at once
// what the loading scene does for the services, then enters the game:
//   1. the persistent service objects (content/prefabs/Services.json) are created, once per run;
//   2. the service modules are started (all at once) and the remote configuration is asked for
//      (its values arrive over the next frames, as on a phone);
//   3. is_init_lib, is_open_game and the first-banner wait are set;
//   4. the requested scene is loaded now, so its awake/onEnable have run when this returns.
// - The platform services (analytics, remote configuration, ad networks) are the caller's: they
//   are in the engine's record before this runs; a missing one is logged by its module. The
//   `common` record is attached to that engine's prefs and services.
// - Registers the game's component types and `common`'s automation names itself.
// - Calling it again in the same run only loads the scene: the services are there already.
#include <string>

namespace gr {
class Engine;
}

struct QuickStartOptions {
  static constexpr const char* kServicesPrefab = "Services";

  std::string scene;  // the scene to enter (the app's --scene or its default)
  std::string servicesPrefab = kServicesPrefab;
};

// False when the scene could not be loaded (the log says why); the services run either way.
bool quickStart(gr::Engine& engine, const QuickStartOptions& options);
