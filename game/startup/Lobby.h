#pragma once
// Lobby: the controller of the loading scene (Scenes/Loading), the first scene of every normal
// launch. It asks for consent with game time stopped while the form is up, starts the service
// modules, reads the remote configuration, fills the bar, shows an app-open ad to returning
// players, then loads the gym (Scenes/Swiming).
// - First launch (nothing stored under IS_FIRST_OPEN_GAME): a 2 s bar, the lifting station at
//   level 1. Later launches: a 30 s bar that an app-open ad cuts short (5 s after it loaded).
// - The service objects (content/prefabs/Services.json) are created here once per run and
//   survive every scene change. A return to this scene later in the run (the services are
//   started: is_init_lib) goes straight on to the gym.
// - Every path into the gym goes through one step, so it happens once: is_open_game, the
//   first-banner wait, the scene load.
// - Callbacks from the consent form and the ad networks may arrive after this scene is gone;
//   they are dropped then.
// Scene-file fields: "loadingbar" (path of a fill Image), "txt_loading" (path of a Text),
// "timeScrolling".
#include <memory>
#include <string>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"

namespace gr {
class Image;
class Text;
namespace automation {
class Registry;
}
}  // namespace gr

class Lobby : public gr::Behaviour {
 public:
  static constexpr const char* kSceneName = "Scenes/Loading";
  static constexpr const char* kGymScene = "Scenes/Swiming";
  static constexpr const char* kServicesPrefab = "Services";
  static constexpr const char* kLoadingText = "加载中...";
  static constexpr float kFirstLaunchSeconds = 2.0f;
  static constexpr float kReturningSeconds = 30.0f;
  static constexpr float kAppOpenDelaySeconds = 5.0f;

  static inline Lobby* Instance = nullptr;

  gr::Image* loadingbar = nullptr;
  gr::Text* txt_loading = nullptr;
  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define LOBBY_FIELDS(X)          \
  X(float, timeScrolling, 10.0f) \
  X(float, deltaScrolling, 0.0f) \
  X(bool, isShowLoading, false)  \
  X(bool, is_loading, false)
  LOBBY_FIELDS(GR_DECLARE_FIELD)

  // Loads the loading scene as the first scene of a run (the app's start path): the game's
  // component types, `common` on the engine's store and its automation names, then the scene
  // now, so its awake/onEnable have run when this returns. False when it cannot be loaded.
  static bool enter(gr::Engine& engine);

  void deserialize(const nlohmann::json& data) override;
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  // What the consent step calls back with (public for tests and automation).
  void onConsentDone();
  bool gymRequested() const { return gymRequested_; }

  // Whether ShowAdOpen(0, true, cb) will call cb now: the mediation manager keeps (or answers)
  // the callback in these cases only; in the others the caller must not wait for it.
  static bool appOpenCallsBack();
  // The second network failed to show its app-open ad (it reports that in its status line and
  // never calls back).
  static bool appOpenShowFailed();

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void ensureServices();
  void startServices();
  void firstLaunch();
  void setBar(float seconds);
  void stopBar();
  gr::Routine returningPlayer();
  bool appOpenLoaded() const;
  void showAppOpen();
  void onAppOpenDone();
  void loadGym();

  std::string loadingbarPath_ = "Canvas/Bar/Fill";
  std::string txtLoadingPath_ = "Canvas/Bar/Label";
  bool gymRequested_ = false;
  bool waitingAppOpen_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
