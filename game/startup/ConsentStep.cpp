#include "game/startup/ConsentStep.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "platform/consent/consent_service.h"
#include "platform/services.h"

void askConsent(gr::Engine& engine, std::weak_ptr<bool> alive, std::function<void()> done) {
  gr::Engine* eng = &engine;
  // The answer holds from the moment it is given, whether or not the scene still waits for it.
  auto guarded = [eng, alive = std::move(alive), done = std::move(done)] {
    applyConsent(*eng);
    if (auto flag = alive.lock(); flag && *flag) done();
  };
  // The clock belongs to the engine, which outlives the loading scene: no guard needed.
  auto pause = [eng] { eng->time().timeScale = 0.0f; };
  auto resume = [eng] { eng->time().timeScale = 1.0f; };
  if (platform::ConsentService* consent = platform::services(engine).consent()) {
    consent->InitUMP(guarded, pause, resume);
  } else {
    gr::log::warning("startup", "Failed to ask consent 'ConsentService': this run has none; going on without");
    guarded();
  }
}
