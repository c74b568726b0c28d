#pragma once
// PendingCall: the gym calls into controllers that later work builds (the interstitial and
// banner policy, the tutorial, offline income, flying pickups, fights, ...). Until a call has
// its real target it goes here and is logged, so a scenario can see that it was asked for.
#include <string_view>

namespace gym {

// Logs "<what> (not built yet)" under the "gym" category.
void pendingCall(std::string_view what);

}  // namespace gym
