#pragma once
// The automation side of the local remote configuration.
// - The `remote` command:
//     {"cmd":"remote", "state":"success"|"pending"|"failure"|"throttled"|"auto",
//      "document": {...} | "<json text>", "hold": true|false, "fetch": true}
//   every field optional; "fetch" starts a fetch now (the game fetches once per run by itself).
//   The answer carries "state", "status", "reason", "keys" (active), "in_flight", "fetches".
// - The same as registry members under "RemoteConfig." (force, hold, setDocument, fields
//   forced, status, keys), for the `call`/`get` commands.
// Both act on the LocalRemoteConfig of the engine's record and fail with a clear text when there is none.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace gr {
class Engine;
namespace automation {
class Registry;
}
}  // namespace gr

namespace platform {

// Returns an empty text on success, else what was wrong (the answer is then not filled).
std::string handleRemoteCommand(gr::Engine& engine, const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer);

void registerRemoteConfigAutomation(gr::automation::Registry& registry, gr::Engine& engine);

}  // namespace platform
