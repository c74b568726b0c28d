/*
 * Posts jobs, wrapped in an exception guard, to the engine's queue, which awake looks up; a job
 * added before that is dropped.
 */
#include "game/services/MainThreadWorker.h"

#include <exception>

#include "engine/engine.h"
#include "game/services/VondraLog.h"

namespace Vondra {

void MainThreadWorker::awake() {
  jobs_ = &engine().jobs();
  if (!wkr) wkr = this;
}

void MainThreadWorker::onDestroy() {
  // A second worker going away leaves the first one's pointer alone.
  if (wkr == this) wkr = nullptr;
}

void MainThreadWorker::AddJob(std::function<void()> job) {
  if (!job || !jobs_) return;
  jobs_->post([job = std::move(job)] {
    try {
      job();
    } catch (const std::exception& e) {
      LogError(std::string("[3rdLib]==> Main thread job error: ") + e.what() + " <==");
    }
  });
}

}  // namespace Vondra
