// Start-up of the real binary drawing offscreen, from process start:
// - BM_StartupToLoadingFrame: to the first drawn frame of the loading scene (a player's launch);
// - BM_StartupToGymFrame: to the first drawn frame of the gym (the --scene start);
// - BM_FirstLaunchToGym: a whole first launch (consent answered at once) until the gym is
//   loaded, its scripted 2 s bar running at offscreen speed.
// The time of each run is what the app logs ("drawn N ms after process start"), so the shell
// and the pipe do not count; the wall time of the whole process run is the counter wall_ms.
// The binary: $GYMRISE_BIN, else `gymrise` one folder up (build/gymrise beside build/bench/).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string binary() {
  if (const char* env = std::getenv("GYMRISE_BIN"); env && *env) return env;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  for (const fs::path& dir : {self.parent_path(), self.parent_path().parent_path()})
    if (fs::exists(dir / "gymrise", ec)) return (dir / "gymrise").string();
  return "gymrise";
}

struct Run {
  std::optional<double> ms;  // what the awaited line says, or the wall time to it
  double wallMs = 0.0;
  std::string log;
};

// Runs gymrise offscreen in a fresh data folder until it exits, and reads the stderr log.
// `marker`: the awaited log line; `drawnAt`: read "N ms after process start" from it.
Run runOnce(const std::string& args, const std::string& marker, bool drawnAt) {
  Run run;
  std::string pattern = (fs::temp_directory_path() / "gr-startup-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return run;
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + binary() +
                          "' --offscreen --data-dir '" + pattern + "' " + args + " 2>&1 >/dev/null";
  const auto began = Clock::now();
  if (FILE* pipe = ::popen(cmd.c_str(), "r")) {
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
      run.log += line;
      const std::string text = line;
      if (run.ms || text.find(marker) == std::string::npos) continue;
      const double wall = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
      const size_t drawn = text.find(" drawn ");
      run.ms = drawnAt && drawn != std::string::npos ? std::stod(text.substr(drawn + 7)) : wall;
    }
    ::pclose(pipe);
  }
  run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
  std::error_code ec;
  fs::remove_all(pattern, ec);
  return run;
}

void measure(benchmark::State& state, const std::string& args, const std::string& marker, bool drawnAt) {
  double wall = 0.0;
  int runs = 0;
  for (auto _ : state) {
    const Run run = runOnce(args, marker, drawnAt);
    if (!run.ms) {
      state.SkipWithError(("no '" + marker + "' in the log:\n" + run.log.substr(0, 2000)).c_str());
      return;
    }
    state.SetIterationTime(*run.ms / 1000.0);
    wall += run.wallMs;
    ++runs;
  }
  state.counters["wall_ms"] = runs ? wall / runs : 0.0;
}

void BM_StartupToLoadingFrame(benchmark::State& state) {
  measure(state, "--frames 1", "First frame of 'Scenes/Loading' drawn", true);
}
BENCHMARK(BM_StartupToLoadingFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartupToGymFrame(benchmark::State& state) {
  measure(state, "--frames 1 --scene Scenes/Swiming", "First frame of 'Scenes/Swiming' drawn", true);
}
BENCHMARK(BM_StartupToGymFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstLaunchToGym(benchmark::State& state) {
  // 2 s of bar at 1/60 s frames, then the gym's load: 150 frames are enough.
  measure(state, "--frames 150 --consent accept", "Loaded scene 'Scenes/Swiming'", false);
}
BENCHMARK(BM_FirstLaunchToGym)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
