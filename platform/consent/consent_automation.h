#pragma once
// The automation side of the consent stand-in: the `consent` command.
//   {"cmd":"consent"}                                   -> {"state": "...", "form": bool}
//   {"cmd":"consent", "answer":"accept"|"decline"|"unknown"} answers the form on screen
// "state" is the answer of this launch, else the stored one ("unknown" before any); "form" is
// true while the form is up. Answering with no form up is an error, and so is a run without a
// consent service.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace gr {
class Engine;
}

namespace platform {

// Returns an empty text on success, else what was wrong (nothing is changed then).
std::string handleConsentCommand(gr::Engine& engine, const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer);

}  // namespace platform
