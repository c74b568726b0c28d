#pragma once
// CanvasManager: the controller of a gym scene and of its HUD, one per gym scene (Instants).
// - When created it loads the stored state into `common` (the gym-start load); when started it
//   prepares the training tables and draws the level bar; when destroyed (scene change, quit)
//   it stores the quit time and the seconds left of the +20 % strength boost.
// - Every frame it runs the gym's clocks that are built so far (the +20 % boost, play time, the
//   doubling boosts) and sets the character's walking speed from the needs.
// - Panels: every child of "Panels" is a switchable panel (list_UI); onShowUI shows one,
//   offAllUI hides them all.
// HUD layout it binds (relative to its node): "TopMain" with "TopMain/Coin/Value",
// "TopMain/Strength/Value", "TopMain/sc_info_level" (an Image whose fill is the level bar),
// "TopMain/sc_info_level/cur_lvl", "TopMain/sc_info_level/next_lvl"; "MidMain" with
// "MidMain/ButtonRight/{btn_Shop, btn_Challenge, bt_vqmm, bt_daily_task}"; "BottomMain";
// "Panels" with "TapLifting", "TapRunning", "TapSwat", "TapBoxing".
// Split by topic: CanvasManager.cpp (life cycle, clocks), CanvasManager_panels.cpp (panels and
// HUD), CanvasManager_automation.cpp.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace gr {
class Image;
class Text;
namespace automation {
class Registry;
}
}  // namespace gr

class CanvasManager : public gr::Behaviour {
 public:
  static inline CanvasManager* Instants = nullptr;

  // -- data model
  bool isOpenTab = false;
  bool is_holliday = false;  // scene field: this scene is the holiday map
  float time_x2_coin = 0.0f;
  float time_x2_energy = 0.0f;
  float time_x2_dame = 0.0f;
  float config_time = 30.0f;
  float time_three_person = 0.0f;
  float max_time_three_person = 600.0f;
  float time_use_skate = 0.0f;
  float config_time_skate = 180.0f;
  float countTimeSkate = 0.0f;
  bool startCountSkate = false;
  float maxTimeShowSkate = 60.0f;
  float countTimeHideSkate = 0.0f;
  bool startCountHideSkate = false;
  float maxTimeHideSkate = 30.0f;
  float count_time_play = 0.0f;
  int save_day_get = 0;
  int64_t timeResetDailyTask = 0;
  int64_t save_unixtime = 0;

  // -- HUD parts
  gr::Node* TopMain = nullptr;
  gr::Node* MidMain = nullptr;
  gr::Node* BottomMain = nullptr;
  std::vector<gr::Node*> list_UI;
  gr::Node* TapBoxing = nullptr;
  gr::Node* TapRunning = nullptr;
  gr::Node* TapLifting = nullptr;
  gr::Node* TapSwat = nullptr;
  gr::Node* btn_Shop = nullptr;
  gr::Node* btn_Challenge = nullptr;
  gr::Node* bt_vqmm = nullptr;
  gr::Node* bt_daily_task = nullptr;
  gr::Image* sc_info_level = nullptr;
  gr::Text* cur_lvl = nullptr;
  gr::Text* next_lvl = nullptr;
  gr::Text* coinLabel = nullptr;
  gr::Text* strengthLabel = nullptr;

  // -- panel switching
  void onShowUI(gr::Node* panel, bool offOther);
  void onShowUI(const std::string& panelName, bool offOther);  // by the panel's node name
  gr::Node* panel(const std::string& name) const;               // a child of "Panels"
  void offAllUI();
  void showUIMainMenu();
  void offUIMainMenu();
  void setBottomMain(bool show);
  void showHideButtonRight(bool show);
  void updateScrollInfoLevel(float size);
  // The worn hat decides the seasonal decoration (the festive hat brings the snow).
  void showSeasonDecoration(bool snow);

  // The walking speed the needs ask for (1 / 0.5 on the skate or on foot, 0.5 / 0.2 hungry).
  void updateWalkingSpeed();

  // -- Behaviour
  void deserialize(const nlohmann::json& data) override;
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void bindHud();
  void refreshHudLabels();
  void runBoostClocks(float dt);

  int shownCoins_ = -1;
  int shownStrength_ = -1;
  bool auraPending_ = false;
};
