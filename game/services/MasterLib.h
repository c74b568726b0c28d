#pragma once
// MasterLib: starts the holder's service modules, one after the other (isInitByOrder) or all at
// once, and calls back when every module has reported its start-up done.
// - A module whose Init throws is logged ("==> Init child lib {0} error: {1} <==") and counts as
//   done in order mode, so the modules after it still start; all at once, the rest go on and
//   the wait for it stays pending.
// - A module that never reports keeps only this wait pending; after kInitWarnSeconds of real
//   time a warning names the modules still out.
// - A module's report may come from any thread; it is carried to the main thread. A second
//   report of the same module counts once.
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/services/Singleton.h"

namespace gr::automation {
class Registry;
}

namespace Vondra {

class IChildLib;
class Vondra3rdLib;

class MasterLib : public Singleton<MasterLib> {
 public:
  static constexpr float kInitWarnSeconds = 30.0f;

  Vondra3rdLib* kolbr3RdLib = nullptr;
  std::vector<IChildLib*> _doneLib;

  void InitChildLib(std::function<void()> onAllInitDone);

  bool allInitDone() const { return allDone_; }
  std::vector<std::string> doneLibNames() const;
  std::vector<std::string> pendingLibNames() const;

  static void registerAutomation(gr::automation::Registry& registry);

 protected:
  void onAwake() override;

 private:
  using Libs = std::vector<std::pair<std::string, IChildLib*>>;
  // The report callback handed to one module in one round.
  std::function<void()> reportFor(std::uint64_t round, std::size_t index);
  void reported(std::uint64_t round, std::size_t index);
  void startNextInOrder(std::uint64_t round);
  bool initOne(std::size_t index, std::function<void()> onDone);
  void finish();
  gr::Routine waitAllInitDone(std::uint64_t round);
  gr::Routine warnIfSlow(std::uint64_t round);

  Libs libs_;
  std::vector<bool> reported_;
  std::size_t nextInOrder_ = 0;
  std::uint64_t round_ = 0;
  bool allDone_ = false;
  std::function<void()> onAllInitDone_;
  std::thread::id mainThread_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Vondra
