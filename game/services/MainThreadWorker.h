#pragma once
// MainThreadWorker: where callbacks of outside services that arrive on other threads are handed
// to the main thread. AddJob may be called from any thread; jobs run in order at the engine's
// job step of the next frame. A job that throws is logged and the others still run.
#include <functional>

#include "engine/scene/behaviour.h"

namespace gr {
class JobQueue;
}

namespace Vondra {

class MainThreadWorker : public gr::Behaviour {
 public:
  static inline MainThreadWorker* wkr = nullptr;

  void awake() override;
  void onDestroy() override;

  void AddJob(std::function<void()> job);

 private:
  gr::JobQueue* jobs_ = nullptr;
};

}  // namespace Vondra
