/*
 * Logs a named placeholder call and does nothing else.
 */
#include "game/gym/PendingCall.h"

#include <string>

#include "engine/core/log.h"

namespace gym {

void pendingCall(std::string_view what) { gr::log::info("gym", std::string(what) + " (not built yet)"); }

}  // namespace gym
