#pragma once
// askConsent: the consent step both loading controllers run. Game time stands still while the
// consent form covers the game; `done` runs once consent handling is over (at once, with a
// warning, when the engine's record has no consent service), never after `alive` has expired:
// the form may answer after its scene is gone.
#include <functional>
#include <memory>

namespace gr {
class Engine;
}

void askConsent(gr::Engine& engine, std::weak_ptr<bool> alive, std::function<void()> done);
