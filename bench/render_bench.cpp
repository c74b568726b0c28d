// Frame cost of the GL renderer at 1280x720 on an offscreen EGL surface (Mesa's software
// rasterizer on CI), as a ratio to an empty clear-and-present loop timed in the same run.
// Counters: x_empty (goal: under 3), p95_ms (goal: under 16.7), max_ms (floor: 100), fps,
// mean_ms, first_frame_ms (mesh building and upload), startup_ms (window and renderer creation),
// cpu_ms (CPU time of all threads per frame: steadier than wall time on a busy machine).
// Frames are timed with glFinish (Window::swap does that offscreen), so the GPU work counts.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_services.h"
#include "app/options.h"
#include "engine/anim/animator.h"
#include "engine/automation/context.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/gles3/gles_renderer.h"
#include "engine/render/gles3/label_pass.h"
#include "engine/render/gles3/ui_overlay_pass.h"
#include "engine/render/humanoid_visual.h"
#include "engine/render/light.h"
#include "engine/render/mesh/mesh_library.h"
#include "engine/render/mesh_visual.h"
#include "engine/render/scene_collector.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/sdl/window.h"
#include "game/register_game_components.h"
#include "game/services/QuickStart.h"
#include "platform/services.h"

namespace {

using namespace gr;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.0f / 60.0f;

// One window for every render benchmark: creating GL contexts is slow and not what we measure.
struct Surface {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlesRenderer> renderer;
  std::string error;
  double startupMs = 0.0;

  static Surface& get() {
    static Surface s;
    return s;
  }

 private:
  Surface() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto t0 = Clock::now();
    WindowOptions options;
    options.offscreen = true;
    window = Window::create(options, &error);
    if (window) renderer = createGlesRenderer(*window, &error);
    // Labels and the UI as the game wires them (a scene without canvases draws none).
    std::unique_ptr<UiOverlayPass> ui = renderer ? UiOverlayPass::create(&error) : nullptr;
    if (ui) {
      renderer->addOverlay(std::make_unique<LabelPass>(ui->painter()));
      renderer->addOverlay(std::move(ui));
    } else {
      renderer.reset();
    }
    startupMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
};

// CPU time of every thread of the process (the rasterizer's workers included): the work a
// frame costs, which wall time on a shared machine only shows through the noise of others.
double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Milliseconds per frame of clearing and presenting nothing.
double emptyFrameMs(Surface& s, int frames) {
  Engine engine;  // a scene without a camera: the renderer only clears
  const auto t0 = Clock::now();
  for (int i = 0; i < frames; ++i) {
    s.renderer->render(engine.scene());
    s.window->swap();
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / frames;
}

void runFrames(benchmark::State& state, Engine& engine) {
  Surface& s = Surface::get();
  const auto first = Clock::now();
  engine.frame(kDt);  // the first frame builds and uploads meshes: reported on its own
  s.renderer->render(engine.scene());
  s.window->swap();
  state.counters["first_frame_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - first).count();
  const double empty = emptyFrameMs(s, 120);
  std::vector<double> frames;
  const double cpu0 = processCpuMs();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    engine.frame(kDt);
    s.renderer->render(engine.scene());
    s.window->swap();
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  const double cpuPerFrame = (processCpuMs() - cpu0) / static_cast<double>(std::max<size_t>(frames.size(), 1));
  std::sort(frames.begin(), frames.end());
  double total = 0.0;
  for (double f : frames) total += f;
  const double mean = total / static_cast<double>(frames.size());
  state.counters["empty_ms"] = empty;
  state.counters["x_empty"] = mean / empty;
  state.counters["p95_ms"] = frames[static_cast<size_t>(0.95 * static_cast<double>(frames.size() - 1))];
  state.counters["max_ms"] = frames.back();
  state.counters["fps"] = 1000.0 / mean;
  state.counters["mean_ms"] = mean;
  state.counters["cpu_ms"] = cpuPerFrame;
  const RenderStats stats = s.renderer->stats();
  state.counters["draws"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["tris"] = stats.triangles;
}

bool ready(benchmark::State& state) {
  Surface& s = Surface::get();
  if (!s.renderer) {
    state.SkipWithError(("no GL context: " + s.error).c_str());
    return false;
  }
  return true;
}

void BM_RenderEmptyClearAndPresent(benchmark::State& state) {
  if (!ready(state)) return;
  Surface& s = Surface::get();
  Engine engine;
  for (auto _ : state) {
    s.renderer->render(engine.scene());
    s.window->swap();
  }
  state.counters["startup_ms"] = s.startupMs;
}
BENCHMARK(BM_RenderEmptyClearAndPresent)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_RenderShowroom(benchmark::State& state) {
  if (!ready(state)) return;
  Engine engine;
  if (!engine.scene().loadNow("Scenes/Showroom")) {
    state.SkipWithError("Scenes/Showroom did not load");
    return;
  }
  runFrames(state, engine);
}
BENCHMARK(BM_RenderShowroom)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// 200 props of the gym on a floor, seen by a camera that takes in most of them, with one
// animated character among them (so the shadow map is redrawn every frame, as in the game).
void BM_Render200Props(benchmark::State& state) {
  if (!ready(state)) return;
  Engine engine;
  Scene& scene = engine.scene();
  Node& cam = scene.createNode("Camera");
  cam.addComponent<Camera>();
  cam.setLocalPosition({0, 14, 26});
  cam.lookAt({0, 0, -2});
  Node& sun = scene.createNode("Sun");
  sun.addComponent<Light>();
  sun.setEulerAngles({52.7f, 145.0f, 0.0f});
  for (int x = -2; x <= 2; ++x)
    for (int z = -2; z <= 1; ++z) {
      Node& floor = scene.createNode("Floor");
      floor.addComponent<MeshVisual>("prop/floor").castShadows = false;
      floor.setLocalPosition({10.0f * static_cast<float>(x), 0, 10.0f * static_cast<float>(z)});
    }
  const char* kinds[] = {"prop/bench",   "prop/dumbbell", "prop/barbell", "prop/treadmill",    "prop/squat_rack",
                         "prop/sandbag", "prop/plant",    "prop/mat",     "prop/shop_counter", "prop/coin"};
  for (int i = 0; i < 200; ++i) {
    Node& n = scene.createNode("Prop" + std::to_string(i));
    n.addComponent<MeshVisual>(kinds[i % 10]);
    n.setLocalPosition({-19.0f + 2.0f * static_cast<float>(i % 20), 0.0f, -18.0f + 2.4f * static_cast<float>(i / 20)});
  }
  Node& player = scene.createNode("Player");
  player.addComponent<HumanoidVisual>().build = 3;
  player.addComponent<Animator>("Character");
  player.setLocalPosition({0, 0, 4});
  runFrames(state, engine);
}
BENCHMARK(BM_Render200Props)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The real gym map with its HUD, as a player first sees it there: the services of a run
// started, the character standing at the start with the camera behind, the HUD's buttons, bars
// and counters over it.
class GymWithHud {
 public:
  GymWithHud() {
    log::setMinLevel(log::Level::Error);
    std::string pattern = (std::filesystem::temp_directory_path() / "gr-render-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir_ = pattern;
    EngineConfig config;
    config.seed = 1;
    config.headless = false;  // as an offscreen run of the game
    engine_ = std::make_unique<Engine>(config);
    context_ = std::make_unique<automation::Context>(*engine_);
    registerGameComponents();
    app::Options options;
    options.offscreen = true;
    options.remoteConfig = "off";
    std::unique_ptr<platform::Services> services = app::buildServices(*engine_, options, dir_, &error_);
    if (!services) return;
    engine_->setServices(std::move(services));
    app::registerServiceAutomation(*context_);
    QuickStartOptions start;
    start.scene = "Scenes/Swiming";
    if (!quickStart(*engine_, start)) error_ = "Scenes/Swiming did not load";
    for (int i = 0; i < 120 && error_.empty(); ++i) engine_->frame(kDt);  // the HUD settles in
  }
  ~GymWithHud() {
    engine_->shutdown();
    engine_->setServices(nullptr);
    context_.reset();
    engine_.reset();
    log::setMinLevel(log::Level::Info);
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  const std::string& error() const { return error_; }
  Engine& engine() { return *engine_; }

 private:
  std::string dir_, error_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<automation::Context> context_;
};

// Argument: the render scale in percent; 0 is the renderer's own choice, as the game runs.
void BM_RenderGymWithHud(benchmark::State& state) {
  if (!ready(state)) return;
  GymWithHud gym;
  if (!gym.error().empty()) {
    state.SkipWithError(gym.error().c_str());
    return;
  }
  GlesRenderer& renderer = *Surface::get().renderer;
  renderer.setRenderScale(static_cast<float>(state.range(0)) / 100.0f);
  state.counters["scale"] = renderer.renderScale();
  runFrames(state, gym.engine());
  renderer.setRenderScale(0.0f);
}
BENCHMARK(BM_RenderGymWithHud)->ArgName("scale_pct")->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The renderer's CPU side alone, headless: walking the showroom, culling and batching.
void BM_CollectShowroom(benchmark::State& state) {
  Engine engine;
  if (!engine.scene().loadNow("Scenes/Showroom")) {
    state.SkipWithError("Scenes/Showroom did not load");
    return;
  }
  engine.frame(kDt);
  MeshLibrary library;
  SceneCollector collector;
  FrameData frame;
  CollectOptions options;
  for (auto _ : state) {
    collector.collect(engine.scene(), library, options, frame);
    benchmark::DoNotOptimize(frame.instances.data());
  }
  state.counters["instances"] = frame.stats.instances;
}
BENCHMARK(BM_CollectShowroom)->Unit(benchmark::kMicrosecond);

}  // namespace
