// Analytics costs the game pays on the main thread (goal: an event under 5 us of its frame).
// Recording only appends to the frame's batch; the frame's end hands the batch to the queue's
// writer thread, which stores it in one transaction. Measured per event for a busy frame of 10
// events, and for the common frame with one.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/automation/context.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "platform/analytics/local_analytics.h"

namespace {

class BenchAnalytics {
 public:
  explicit BenchAnalytics(bool automation) {
    gr::log::setStderr(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "gr-analytics-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir_ = pattern;
    if (automation) context_ = std::make_unique<gr::automation::Context>(engine_);
    platform::AnalyticsOptions options;
    options.dataDir = dir_;
    analytics_ = std::make_unique<platform::LocalAnalytics>(engine_, options);
  }
  ~BenchAnalytics() {
    analytics_.reset();
    context_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    gr::log::setStderr(true);
  }
  platform::LocalAnalytics& get() { return *analytics_; }
  void drainJobs() { engine_.jobs().drain(); }

 private:
  gr::Engine engine_;
  std::string dir_;
  std::unique_ptr<gr::automation::Context> context_;
  std::unique_ptr<platform::LocalAnalytics> analytics_;
};

// A typical event: a name and two parameters, one text and one whole number.
void record(platform::LocalAnalytics& a) {
  a.logEvent(platform::EventKind::Analytics, "training_upgrade",
             {{"zone", std::string("lifting")}, {"upgrade_level", std::int64_t{12}}});
}

void BM_AnalyticsRecordEvent(benchmark::State& state) {
  BenchAnalytics bench(state.range(0) != 0);
  int n = 0;
  for (auto _ : state) {
    record(bench.get());
    if (++n % 1000 == 0) {
      state.PauseTiming();
      bench.get().commit();
      bench.drainJobs();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_AnalyticsRecordEvent)->Arg(0)->Arg(1)->ArgName("automation_log");

void BM_AnalyticsRecordAndCommitPerEvent(benchmark::State& state) {
  BenchAnalytics bench(false);
  constexpr int kEventsPerFrame = 10;
  for (auto _ : state) {
    for (int i = 0; i < kEventsPerFrame; ++i) record(bench.get());
    bench.get().commit();
    bench.drainJobs();
  }
  state.SetItemsProcessed(state.iterations() * kEventsPerFrame);
}
BENCHMARK(BM_AnalyticsRecordAndCommitPerEvent);

// What a frame that records one event pays for it: the record, the frame's commit job.
void BM_AnalyticsFrameWithOneEvent(benchmark::State& state) {
  BenchAnalytics bench(false);
  for (auto _ : state) {
    record(bench.get());
    bench.drainJobs();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnalyticsFrameWithOneEvent);

}  // namespace
