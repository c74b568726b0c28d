#pragma once
// Engine: the context every node reaches through its scene. Owns the clock, the random source,
// the job queue, the scene and every engine system; runs the frame in the documented order:
//   1 input  2 fixed steps (fixedUpdate, physics step, trigger/contact callbacks)  3 update
//   4 routines and delayed calls  5 tweens  6 lateUpdate  7 main-thread jobs
//   8 deferred destroys and scene load  9 render, then end-of-frame waits
// Tests build and destroy engines freely; nothing here is process-global.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/device_clock.h"
#include "engine/core/job_queue.h"
#include "engine/core/locale.h"
#include "engine/core/random.h"
#include "engine/core/service_record.h"
#include "engine/core/time.h"

namespace gr {

class Scene;
class SceneManager;
class TweenManager;
class PhysicsWorld;
class Input;
class EventSystem;
class Prefs;
class HttpClient;
class AnimationLibrary;
class Renderer;
class AudioDevice;

struct EngineConfig {
  uint64_t seed = 1;
  std::string contentDir;  // empty: the build's content folder (or GR_CONTENT_DIR at run time)
  bool headless = true;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Runs one frame of `realDelta` seconds of real time (capped, then scaled by timeScale).
  void frame(float realDelta);
  // Tears the scene down as closing the window does: every onDestroy runs.
  void shutdown();

  // Freezes game time without touching timeScale (a full-screen ad over the game, as a phone
  // pauses an app behind it); unscaled time, tweens that ignore the time scale and realtime
  // waits go on.
  void setPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }

  // Runs after everything else in every frame (after the end-of-frame waits): where a service
  // makes the frame's records durable. Returns an id for removeFrameEndHook.
  int addFrameEndHook(std::function<void()> hook);
  void removeFrameEndHook(int id);

  // Wall time plus an offset (automation `clock`, `--clock-offset`); never the frame time.
  DeviceClock& deviceClock() { return deviceClock_; }
  const DeviceClock& deviceClock() const { return deviceClock_; }
  // The user's preferred languages (locale.h), most preferred first: the environment's unless
  // the window build set the window system's source.
  std::vector<std::string> preferredLocales() const {
    return localeSource_ ? localeSource_() : localesFromEnvironment();
  }
  void setLocaleSource(LocaleSource source) { localeSource_ = std::move(source); }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  JobQueue& jobs() { return jobs_; }
  Scene& scene() { return *scene_; }
  SceneManager& scenes() { return *sceneManager_; }
  TweenManager& tweens() { return *tweens_; }
  PhysicsWorld& physics() { return *physics_; }
  Input& input() { return *input_; }
  EventSystem& ui() { return *ui_; }
  AnimationLibrary& animations() { return *animations_; }
  HttpClient& http();  // created on first use (starts worker threads)

  // Prefs: an in-memory store until the app installs the durable one.
  Prefs& prefs() { return *prefs_; }
  void setPrefs(std::unique_ptr<Prefs> prefs);

  // Presentation: null devices until the app installs real ones.
  Renderer& renderer() { return *renderer_; }
  void setRenderer(std::unique_ptr<Renderer> renderer);
  AudioDevice& audio() { return *audio_; }
  void setAudio(std::unique_ptr<AudioDevice> audio);

  // The outside services of this run (platform::services(engine) is how code reaches them);
  // nullptr until the app or a test hands the engine a record. Replacing the record destroys
  // the old one; setServices(nullptr) closes the services early (the app does, before it
  // flushes the save), and the engine's destructor closes them after the scene's teardown.
  ServiceRecord* services() const { return services_.get(); }
  void setServices(std::unique_ptr<ServiceRecord> services);

  const std::string& contentDir() const { return contentDir_; }
  std::string contentPath(const std::string& relative) const { return contentDir_ + "/" + relative; }

 private:
  void fixedSteps();

  EngineConfig config_;
  std::string contentDir_;
  Time time_;
  DeviceClock deviceClock_;
  LocaleSource localeSource_;
  Random random_;
  JobQueue jobs_;
  double fixedAccumulator_ = 0.0;
  bool shutDown_ = false;
  bool paused_ = false;
  std::vector<std::pair<int, std::function<void()>>> frameEndHooks_;
  int nextHook_ = 1;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<SceneManager> sceneManager_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<EventSystem> ui_;
  std::unique_ptr<AnimationLibrary> animations_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<ServiceRecord> services_;
};

// Registers the engine's own component types ("Animator", "BoxCollider", "Text", ...) with the
// ComponentRegistry. Idempotent; the Engine constructor calls it.
void registerEngineComponents();
// One per subsystem, each defined in its own folder.
void registerAnimComponents();
void registerPhysicsComponents();
void registerNavComponents();
void registerUiComponents();
void registerRenderComponents();
void registerAudioComponents();

}  // namespace gr
