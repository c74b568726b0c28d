#pragma once
// The automation side of the local store: the `store` command, every field optional.
//   {"cmd":"store", "next":"success"|"cancel"|"fail"|"pending"|"duplicate"|"none",
//    "complete":true|"<transaction id>", "answer":"buy"|"cancel", "fail_starts":N,
//    "restore":"fail"}
// - "next" answers the next buy instead of the dialog (one buy; "none" clears it);
// - "complete" reports a pending transaction as paid (true: the oldest one);
// - "answer" presses a button of the confirmation dialog on screen;
// - "fail_starts" makes the next N store starts fail; "restore":"fail" the next restore.
// The answer carries "next", "waiting" (a buy waits for the dialog), "dialog", "products" and
// "transactions" (the ledger: id, product, pending, acknowledged). Nothing is changed when a
// field is wrong; the error names it.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace gr {
class Engine;
}

namespace platform {

// Returns an empty text on success, else what was wrong.
std::string handleStoreCommand(gr::Engine& engine, const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer);

}  // namespace platform
