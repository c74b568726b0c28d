#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/anim/animation_library.h"
#include "engine/audio/null/null_audio.h"
#include "engine/http/http_client.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/null/null_renderer.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/event_system.h"

namespace gr {

namespace {

// Whatever game code or automation wrote into timeScale, the scaled step stays bounded, so the
// fixed steps of one frame always end (1e30 would never leave the loop).
float boundedTimeScale(float scale) {
  if (!(scale > 0.0f)) return 0.0f;  // negative and NaN freeze
  return std::min(scale, kMaxTimeScale);
}

// The configured folder wins, then the environment variable, then the compiled-in path. A variable
// set to an empty string counts as unset.
std::string resolveContentDir(const std::string& configured) {
  if (!configured.empty()) return configured;
  if (const char* env = std::getenv("GR_CONTENT_DIR"); env && *env) return env;
  return GR_CONTENT_DIR;
}
}  // namespace

// `config` has been moved from by the time contentDir_ is initialized, so that reads config_,
// which is declared before it.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)), contentDir_(resolveContentDir(config_.contentDir)), random_(config_.seed) {
  registerEngineComponents();
  prefs_ = std::make_unique<MemoryPrefs>();
  tweens_ = std::make_unique<TweenManager>(*this);
  physics_ = std::make_unique<PhysicsWorld>(*this);
  input_ = std::make_unique<Input>();
  ui_ = std::make_unique<EventSystem>(*this);
  animations_ = std::make_unique<AnimationLibrary>(contentDir_ + "/anim");
  renderer_ = std::make_unique<NullRenderer>();
  audio_ = std::make_unique<NullAudio>();
  scene_ = std::make_unique<Scene>(*this);
  sceneManager_ = std::make_unique<SceneManager>(*scene_);
}

Engine::~Engine() {
  shutdown();
  // Services close after the scene's onDestroy calls and before the systems they still use.
  setServices(nullptr);
  // The scene goes first: its onDestroy calls may still reach every system.
  sceneManager_.reset();
  scene_.reset();
  http_.reset();
}

void Engine::shutdown() {
  // The destructor calls this again after an explicit shutdown, so the scene is cleared only once.
  if (shutDown_) return;
  shutDown_ = true;
  scene_->clear(false);
}

HttpClient& Engine::http() {
  if (!http_) http_ = std::make_unique<HttpClient>(jobs_);
  return *http_;
}

void Engine::setPrefs(std::unique_ptr<Prefs> prefs) { prefs_ = std::move(prefs); }
void Engine::setRenderer(std::unique_ptr<Renderer> renderer) { renderer_ = std::move(renderer); }
void Engine::setAudio(std::unique_ptr<AudioDevice> audio) { audio_ = std::move(audio); }

void Engine::setServices(std::unique_ptr<ServiceRecord> services) {
  // The old record closes while the slot is empty, so a service closing cannot reach itself
  // through the engine; whatever a closing service puts there goes with it.
  std::unique_ptr<ServiceRecord> old = std::move(services_);
  old.reset();
  services_ = std::move(services);
}

void Engine::fixedSteps() {
  fixedAccumulator_ += time_.deltaTime;
  const float step = std::max(0.001f, time_.fixedDeltaTime);  // a zero (or NaN) step would never end
  const float savedDelta = time_.deltaTime;
  time_.inFixedStep = true;
  time_.deltaTime = step;
  // Within 1e-6 counts as a whole step, so 0.02 s frames never drift into skipped steps.
  while (fixedAccumulator_ + 1e-6 >= step) {
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    scene_->runFixedUpdate();
    physics_->step(step);
    physics_->dispatchCallbacks();
    input_->endFixedStep();
  }
  time_.inFixedStep = false;
  time_.deltaTime = savedDelta;
}

void Engine::frame(float realDelta) {
  if (shutDown_) return;
  time_.unscaledDeltaTime = std::isfinite(realDelta) ? std::clamp(realDelta, 0.0f, time_.maximumDeltaTime) : 0.0f;
  time_.deltaTime = paused_ ? 0.0f : time_.unscaledDeltaTime * boundedTimeScale(time_.timeScale);
  time_.unscaledTime += time_.unscaledDeltaTime;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  input_->beginFrame();  // 1
  ui_->processInput();
  scene_->runStarts();
  fixedSteps();                                               // 2
  scene_->runUpdate();                                        // 3
  scene_->runRoutines(false);                                 // 4
  tweens_->update(time_.deltaTime, time_.unscaledDeltaTime);  // 5
  scene_->runLateUpdate();                                    // 6
  jobs_.drain();                                              // 7
  scene_->flushDestroys();                                    // 8
  sceneManager_->applyPending();
  audio_->update();
  renderer_->render(*scene_);  // 9
  scene_->runRoutines(true);
  for (size_t i = 0; i < frameEndHooks_.size(); ++i) frameEndHooks_[i].second();
}

int Engine::addFrameEndHook(std::function<void()> hook) {
  frameEndHooks_.emplace_back(nextHook_, std::move(hook));
  return nextHook_++;
}

void Engine::removeFrameEndHook(int id) {
  std::erase_if(frameEndHooks_, [id](const auto& h) { return h.first == id; });
}

void registerEngineComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  registerAnimComponents();
  registerPhysicsComponents();
  registerNavComponents();
  registerUiComponents();
  registerRenderComponents();
  registerAudioComponents();
}

}  // namespace gr
