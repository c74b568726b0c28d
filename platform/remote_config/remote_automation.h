#pragma once
// The automation side of the local remote configuration.
// - The `remote` command:
//     {"cmd":"remote", "state":"success"|"pending"|"failure"|"throttled"|"auto",
//      "document": {...} | "<json text>", "hold": true|false, "fetch": true}
//   every field optional; "fetch" starts a fetch now (the game fetches once per run by itself).
//   The answer carries "state", "status", "reason", "keys" (active), "in_flight", "fetches".
// - The same as registry members under "RemoteConfig." (force, hold, setDocument, fields
//   forced, status, keys), for the `call`/`get` commands.
// Both act on the installed LocalRemoteConfig and fail with a clear text when there is none.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace gr::automation {
class Registry;
}

namespace platform {

// Returns an empty text on success, else what was wrong (the answer is then not filled).
std::string handleRemoteCommand(const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer);

void registerRemoteConfigAutomation(gr::automation::Registry& registry);

}  // namespace platform
