#pragma once
// The consent step and what the player's answer allows.
//
// askConsent: the consent step both loading controllers run. Game time stands still while the
// consent form covers the game; `done` runs once consent handling is over (at once, with a
// warning, when the engine's record has no consent service), never after `alive` has expired:
// the form may answer after its scene is gone. The answer is applied (applyConsent) before
// `done` runs.
//
// applyConsent: the consent service's answer applied to the run's services (ConsentStep_privacy.cpp):
// - accept: analytics collected and uploaded from this moment; ads may be personalised.
// - decline or no answer yet: nothing collected, queued or uploaded; ads non-personalised. A
//   decline also discards the events already queued, so none of them is ever sent.
// - A run without a consent service is left as its services are (tests of other parts).
// changeConsent: the settings' privacy switch: remembers the new answer, then applies it.
#include <functional>
#include <memory>

namespace gr {
class Engine;
}

void askConsent(gr::Engine& engine, std::weak_ptr<bool> alive, std::function<void()> done);

void applyConsent(gr::Engine& engine);
bool changeConsent(gr::Engine& engine, bool accept);  // false: the run has no consent service
bool consentAccepted(gr::Engine& engine);             // a stored or given accept
