#pragma once
// The outside services of a run, as the command line chooses them once: the local stand-ins of
// remote configuration, analytics and push messaging, the simulated ad networks and audio ads,
// privacy consent, the review flow, the local store and the link opener, in one record the engine owns
// (platform::Services). The engine closes it after the scene's teardown; the app closes it
// earlier, before it flushes the save, so the last events of a run are committed and its
// uploads stopped cleanly.
#include <memory>
#include <string>

#include "app/options.h"

namespace gr {
class Engine;
namespace automation {
class Context;
}
}  // namespace gr

namespace platform {
class Services;
}

namespace gr::app {

// The record for this run; nullptr with the reason when an option is unusable (a bad URL, ...).
std::unique_ptr<platform::Services> buildServices(Engine& engine, const Options& options, const std::string& dataDir,
                                                  std::string* error);

// The services' automation commands ("remote", "ads", "consent", "store") and registry members; each finds
// the services through the record of the context's engine.
void registerServiceAutomation(automation::Context& automation);

}  // namespace gr::app
