/*
 * Starts the modules listed by the nearest Vondra3rdLib, all at once or one after another, and
 * calls back once when all are through. Each InitChildLib call opens a round, and reports and
 * routines carry its number, so those of an earlier round are ignored. Reports from other threads
 * go through the job queue, so the bookkeeping in reported needs no lock.
 */
#include "game/services/MasterLib.h"

#include <exception>

#include "engine/automation/context.h"
#include "game/services/IChildLib.h"
#include "game/services/Vondra3rdLib.h"
#include "game/services/VondraLog.h"

namespace Vondra {

void MasterLib::onAwake() {
  // The thread that runs awake is taken as the main one; reportFor compares against it.
  mainThread_ = std::this_thread::get_id();
  // Starts at this node and climbs until the first match; a value already set is kept.
  for (gr::Node* n = &node(); n && !kolbr3RdLib; n = n->parent()) kolbr3RdLib = n->getComponent<Vondra3rdLib>();
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void MasterLib::InitChildLib(std::function<void()> onAllInitDone) {
  // Raised before anything else, so a late report from the previous call no longer matches.
  const std::uint64_t round = ++round_;
  stopAllRoutines();
  _doneLib.clear();
  allDone_ = false;
  onAllInitDone_ = std::move(onAllInitDone);
  // Without a parent library the list is empty, both ways of starting finish at once, and the
  // callback still runs.
  libs_ = kolbr3RdLib ? kolbr3RdLib->childLibs() : Libs{};
  if (!kolbr3RdLib) LogError("[3rdLib]==> MasterLib found no Vondra3rdLib among its parents <==");
  // Sized before any Init runs, because a module may report from inside its Init.
  reported_.assign(libs_.size(), false);
  startRoutine(warnIfSlow(round));
  if (kolbr3RdLib && kolbr3RdLib->isInitByOrder) {
    nextInOrder_ = 0;
    startNextInOrder(round);
    return;
  }
  for (std::size_t i = 0; i < libs_.size(); ++i) initOne(i, reportFor(round, i));
  // Reports made during the loop are already counted in _doneLib, so the wait may begin
  // afterwards.
  startRoutine(waitAllInitDone(round));
}

// Returns false only if Init threw; true means started, not finished.
bool MasterLib::initOne(std::size_t index, std::function<void()> onDone) {
  try {
    libs_[index].second->Init(std::move(onDone));
    return true;
  } catch (const std::exception& e) {
    LogError("==> Init child lib " + libs_[index].first + " error: " + e.what() + " <==");
  } catch (...) {
    LogError("==> Init child lib " + libs_[index].first + " error: unknown exception <==");
  }
  return false;
}

std::function<void()> MasterLib::reportFor(std::uint64_t round, std::size_t index) {
  // The report may outlive this object. The weak pointer tells whether it still exists without
  // keeping it alive.
  std::weak_ptr<bool> alive = alive_;
  // Queue and thread id are copied into the lambda, so on another thread it need not touch this
  // object.
  gr::JobQueue* jobs = &engine().jobs();
  const std::thread::id main = mainThread_;
  return [this, alive, jobs, main, round, index] {
    if (std::this_thread::get_id() != main) {
      jobs->post([this, alive, round, index] {
        // Tested when the job runs, not when it is posted, as the object may be destroyed in
        // between.
        if (!alive.expired()) reported(round, index);
      });
      return;
    }
    if (!alive.expired()) reported(round, index);
  };
}

void MasterLib::reported(std::uint64_t round, std::size_t index) {
  if (round != round_ || index >= reported_.size() || reported_[index]) return;  // stale or repeated
  reported_[index] = true;
  _doneLib.push_back(libs_[index].second);
  // In ordered mode each report starts the next module; otherwise waitAllInitDone watches the
  // count.
  if (kolbr3RdLib && kolbr3RdLib->isInitByOrder) startNextInOrder(round);
}

void MasterLib::startNextInOrder(std::uint64_t round) {
  if (nextInOrder_ >= libs_.size()) {
    finish();
    return;
  }
  // Advanced before the call: a module that reports inside Init re-enters this method, which must
  // then see the next index.
  const std::size_t i = nextInOrder_++;
  // Its report starts the next one; a module that threw does not stop the chain.
  if (!initOne(i, reportFor(round, i))) reported(round, i);
}

void MasterLib::finish() {
  if (allDone_) return;
  allDone_ = true;
  // Taken out first, so the callback may call InitChildLib again without its new callback being
  // cleared. The explicit nullptr is needed because a moved-from std::function has no specified
  // content.
  auto done = std::move(onAllInitDone_);
  onAllInitDone_ = nullptr;
  if (!done) return;
  try {
    done();
  } catch (const std::exception& e) {
    LogError(std::string("[3rdLib]==> Init child lib done callback error: ") + e.what() + " <==");
  }
}

gr::Routine MasterLib::waitAllInitDone(std::uint64_t round) {
  co_await gr::waitUntil([this] { return _doneLib.size() >= libs_.size(); });
  // Checked again after the wait, so an old routine cannot finish a newer round.
  if (round == round_) finish();
}

gr::Routine MasterLib::warnIfSlow(std::uint64_t round) {
  co_await gr::waitRealtime(kInitWarnSeconds);
  // Says nothing if the round is over or replaced; the warning itself changes no state.
  if (round != round_ || allDone_) co_return;
  std::string names;
  for (const std::string& n : pendingLibNames()) names += (names.empty() ? "" : ", ") + n;
  LogWarning("[3rdLib]==> Init child lib still waiting for " + names + " after " +
             std::to_string(static_cast<int>(kInitWarnSeconds)) + " s <==");
}

std::vector<std::string> MasterLib::doneLibNames() const {
  std::vector<std::string> out;
  // Both name lists follow the order of libs_, not the order in which the modules reported.
  for (std::size_t i = 0; i < libs_.size(); ++i)
    if (reported_[i]) out.push_back(libs_[i].first);
  return out;
}

std::vector<std::string> MasterLib::pendingLibNames() const {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < libs_.size(); ++i)
    if (!reported_[i]) out.push_back(libs_[i].first);
  return out;
}

void MasterLib::registerAutomation(gr::automation::Registry& registry) {
  auto lib = registry.controller("MasterLib", [] { return MasterLib::registered(); });
  lib.field("_doneLib", [](MasterLib& m) { return m.doneLibNames(); });
  lib.field("pendingLibs", [](MasterLib& m) { return m.pendingLibNames(); });
  lib.field("allInitDone", [](MasterLib& m) { return m.allInitDone(); });
  lib.field("kolbr3RdLib", [](MasterLib& m) { return m.kolbr3RdLib ? m.kolbr3RdLib->node().name() : std::string(); });
  // Starts a new round without a callback; completion is read from allInitDone.
  lib.method("InitChildLib", [](MasterLib& m) { m.InitChildLib({}); });
}

}  // namespace Vondra
