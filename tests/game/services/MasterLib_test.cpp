/*
 * Tests the start-up of service modules and the worker that carries jobs to the main thread. A
 * fake module reports in the way its mode says, and the fixture builds a holder with such modules
 * as children and counts how often the overall done callback runs. By order, a report starts the
 * next module directly; all at once, a routine waits for the reports and ends on a frame. Tests
 * therefore step frames only where a routine or a job from another thread is involved.
 */
#include "game/services/MasterLib.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/engine.h"
#include "game/platform/log_capture.h"
#include "game/services/IChildLib.h"
#include "game/services/MainThreadWorker.h"
#include "game/services/Vondra3rdLib.h"

namespace Vondra {
namespace {

using gr::test::LogCapture;

// A service module that reports its start-up the way a test asks.
class FakeLib : public gr::Behaviour, public IChildLib {
 public:
  enum class Mode { Immediate, Later, Never, Throws, OffThread, Twice };
  Mode mode = Mode::Immediate;
  std::vector<std::string>* started = nullptr;
  std::function<void()> report;

  void Init(std::function<void()> onInitDone) override {
    // Recorded before the mode is acted on, so a module that throws or stays silent still counts
    // as started. The pointer has to be set before Init runs.
    started->push_back(node().name());
    switch (mode) {
      case Mode::Immediate: onInitDone(); break;
      // Keeps the callback for the test to call. A second Init replaces it, so a test that needs
      // the earlier one must copy it first.
      case Mode::Later: report = std::move(onInitDone); break;
      case Mode::Never: break;
      case Mode::Throws: throw std::runtime_error("no network");
      // Joining makes the outcome repeatable: the report has been made from the other thread by
      // the time Init returns.
      case Mode::OffThread: std::thread([done = std::move(onInitDone)] { done(); }).join(); break;
      case Mode::Twice:
        onInitDone();
        onInitDone();
        break;
    }
  }
};

class MasterLibTest : public ::testing::Test {
 protected:
  // The holder with MasterLib on it and one module child per mode, in order.
  void build(std::vector<FakeLib::Mode> modes, bool byOrder) {
    gr::Node& root = engine.scene().createNode("Vondra3rdLib");
    // The tree is put together while inactive and switched on at the end, when the settings and
    // the module children are in place.
    root.setActive(false);
    holder = &root.addComponent<Vondra3rdLib>();
    holder->isInitByOrder = byOrder;
    master = &root.addComponent<MasterLib>();
    for (size_t i = 0; i < modes.size(); ++i) {
      gr::Node& child = root.createChild("Lib" + std::to_string(i));
      FakeLib& lib = child.addComponent<FakeLib>();
      lib.mode = modes[i];
      lib.started = &started;
      libs.push_back(&lib);
    }
    root.setActive(true);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
  }
  void initAll() {
    master->InitChildLib([this] { ++allDone; });
  }

  LogCapture log;
  gr::Engine engine;
  Vondra3rdLib* holder = nullptr;
  MasterLib* master = nullptr;
  std::vector<FakeLib*> libs;
  std::vector<std::string> started;
  int allDone = 0;
};

using M = FakeLib::Mode;

TEST_F(MasterLibTest, FindsTheHolderAndItsModulesInChildOrder) {
  build({M::Immediate, M::Immediate}, false);
  EXPECT_EQ(master->kolbr3RdLib, holder);
  EXPECT_EQ(MasterLib::Instant(), master);
  ASSERT_EQ(holder->ChildLibs.size(), 2u);
  EXPECT_EQ(holder->ChildLibs[1]->name(), "Lib1");
}

TEST_F(MasterLibTest, InOrderStartsEachModuleWhenThePreviousReports) {
  build({M::Later, M::Later, M::Later}, true);
  initAll();
  EXPECT_EQ(started, std::vector<std::string>{"Lib0"});
  // No frame runs in this test. Each report starts the next module within the call, and the last
  // one completes the round the same way.
  libs[0]->report();
  EXPECT_EQ(started, (std::vector<std::string>{"Lib0", "Lib1"}));
  libs[1]->report();
  libs[2]->report();
  EXPECT_EQ(allDone, 1);
  EXPECT_EQ(master->_doneLib.size(), 3u);
}

TEST_F(MasterLibTest, AllAtOnceStartsEveryModuleThenWaitsForEveryReport) {
  build({M::Later, M::Immediate, M::Later}, false);
  initAll();
  EXPECT_EQ(started.size(), 3u);
  frames(2);
  EXPECT_EQ(allDone, 0);
  libs[2]->report();
  libs[0]->report();
  EXPECT_EQ(allDone, 0) << "the wait is a routine: it ends at the next frame";
  frames(1);
  EXPECT_EQ(allDone, 1);
  // The modules reported as Lib1, Lib2, Lib0, yet the names come back in child order.
  EXPECT_EQ(master->doneLibNames(), (std::vector<std::string>{"Lib0", "Lib1", "Lib2"}));
}

TEST_F(MasterLibTest, AThrowingModuleIsLoggedAndTheRestGoOn) {
  for (bool byOrder : {false, true}) {
    SCOPED_TRACE(byOrder ? "in order" : "all at once");
    // Both passes share one fixture. The old module pointers are dropped and the scene is emptied
    // before building again, otherwise the second pass would count leftovers of the first.
    libs.clear();
    started.clear();
    log.clear();
    allDone = 0;
    engine.scene().clear(false);
    build({M::Throws, M::Immediate, M::Immediate}, byOrder);
    initAll();
    frames(1);
    EXPECT_EQ(started.size(), 3u);
    EXPECT_TRUE(log.has("==> Init child lib Lib0 error: no network <=="));
    // In order, the module that threw does not block the chain; all at once its wait stays.
    EXPECT_EQ(allDone, byOrder ? 1 : 0);
    EXPECT_EQ(master->pendingLibNames(), byOrder ? std::vector<std::string>{} : std::vector<std::string>{"Lib0"});
  }
}

TEST_F(MasterLibTest, AModuleThatNeverReportsKeepsOnlyItsWaitAndIsWarnedAbout) {
  build({M::Immediate, M::Never}, false);
  initAll();
  // 1740 frames are 29 s, just short of the 30 s limit; the next 120 reach 31 s. The warning must
  // then appear once, not on each further frame, and the wait goes on.
  frames(60 * 29);
  EXPECT_FALSE(log.has("still waiting"));
  frames(60 * 2);
  EXPECT_EQ(allDone, 0);
  EXPECT_EQ(log.count("[3rdLib]==> Init child lib still waiting for Lib1 after 30 s <=="), 1);
  EXPECT_EQ(master->pendingLibNames(), std::vector<std::string>{"Lib1"});
}

TEST_F(MasterLibTest, AReportFromAnotherThreadArrivesOnTheMainThreadAndARepeatCountsOnce) {
  build({M::OffThread, M::Twice}, false);
  initAll();
  // The other thread has already finished, but its report is counted only when a frame runs on the
  // main thread. The double report leaves one entry in _doneLib, not two.
  EXPECT_EQ(master->_doneLib.size(), 1u) << "only the main-thread report is in so far";
  frames(2);
  EXPECT_EQ(master->_doneLib.size(), 2u);
  EXPECT_EQ(allDone, 1);
}

TEST_F(MasterLibTest, ASecondRoundIgnoresLateReportsOfTheFirst) {
  build({M::Later}, false);
  initAll();
  // A copy, because the second initAll overwrites report. Calling the old one must not complete
  // the new round, and the first round's done callback does not run either: the final count is 1.
  auto firstReport = libs[0]->report;
  initAll();
  firstReport();
  frames(1);
  EXPECT_EQ(allDone, 0);
  libs[0]->report();
  frames(1);
  EXPECT_EQ(allDone, 1);
}

TEST_F(MasterLibTest, NoModulesMeansDoneAtTheNextFrame) {
  build({}, false);
  // With nothing to wait for, completion still comes through a frame and not inside the call.
  initAll();
  frames(1);
  EXPECT_EQ(allDone, 1);
}

TEST(MainThreadWorker, JobsFromAnyThreadRunInOrderOnTheMainThreadAndAThrowIsContained) {
  LogCapture log;
  gr::Engine engine;
  MainThreadWorker& worker = engine.scene().createNode("Worker").addComponent<MainThreadWorker>();
  EXPECT_EQ(MainThreadWorker::wkr, &worker);
  const auto main = std::this_thread::get_id();
  std::vector<int> ran;
  std::vector<std::thread::id> where;
  // The thread is joined before the frame runs, so the three jobs are queued in a known order. The
  // jobs themselves run on the main thread, which is why the vectors need no lock. The second one
  // throws and must not keep the third from running.
  std::thread([&] {
    worker.AddJob([&] { ran.push_back(1), where.push_back(std::this_thread::get_id()); });
    worker.AddJob([] { throw std::runtime_error("boom"); });
    worker.AddJob([&] { ran.push_back(3), where.push_back(std::this_thread::get_id()); });
  }).join();
  EXPECT_TRUE(ran.empty());
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  EXPECT_EQ(where, (std::vector<std::thread::id>{main, main}));
  EXPECT_TRUE(log.has("boom"));
}

}  // namespace
}  // namespace Vondra
