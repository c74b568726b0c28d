#pragma once
// LoadingScreen: the loading overlay, a variant of the loading scene's controller that covers a
// scene instead of being one. It asks for consent, starts the service modules and a 30 s bar,
// and shows the first app-open ad 0.2 s after one loaded; when the ad closes, or when the bar
// fills first, the game opens, the banner shows and the overlay hides itself.
// - It ends once: the ad's callback, the bar and a failed show cannot end it twice.
// - A show the mediation manager will not call back ends it at once (nothing would end it).
// - It does not read the remote configuration: the host scene does (loadRemoteConfig), and the
//   app-open units start loading when that says so; until then only the bar can end it.
// Scene-file fields: "loadingBar" (path of a Scrollbar whose size is the fill), "btnDebugMode"
// (path of a Button that opens the mediation SDK's debugging screen; optional), "timeLoading".
#include <memory>
#include <string>

#include "engine/scene/behaviour.h"

namespace gr {
class Scrollbar;
class Button;
}  // namespace gr

class LoadingScreen : public gr::Behaviour {
 public:
  static constexpr float kBarSeconds = 30.0f;
  static constexpr float kAppOpenDelaySeconds = 0.2f;

  static inline LoadingScreen* Instance = nullptr;

  gr::Scrollbar* loadingBar = nullptr;
  gr::Button* btnDebugMode = nullptr;
  float timeLoading = kBarSeconds;
  float countLoading = 0.0f;
  bool isLoading = false;

  void deserialize(const nlohmann::json& data) override;
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  void onConsentDone();
  bool finished() const { return finished_; }

 private:
  gr::Routine showFirstAppOpen();
  void finish(bool afterAd);

  std::string loadingBarPath_ = "Bar";
  std::string debugButtonPath_ = "btnDebugMode";
  bool consentDone_ = false;
  bool waitingAd_ = false;
  bool finished_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
