#pragma once
// CanvasManager: the controller of a gym scene and of its HUD, one per gym scene (Instants).
// - When created it loads the stored state into `common` (the gym-start load) and registers
//   the success operations of its reward kinds with the ad policy; when started it prepares the
//   training tables and draws the level bar; when destroyed (scene change, quit) it stores the
//   quit time and the seconds left of the +20 % strength boost.
// - Every frame it runs the gym's clocks in a fixed order (update(): the +20 % boost, the
//   interstitial notice, play time, daily tasks, the map flight, the skate, the crowd, the
//   doubling boosts, the needs, the fight turns). Clocks of features not built yet log once.
// - Panels: every child of "Panels" is a switchable panel (list_UI); onShowUI shows one,
//   offAllUI hides them all.
// - Buttons: every Button below the canvas whose node is named after one of the handlers below
//   ("onTouchShop", "UpdateFreeItem", ...) calls it; "name(true)" / "name(false)" passes the
//   flag of a handler that takes one ("onTouchSetting(false)"). Each press plays the button
//   sound. Unknown names are left to their panel's own controller.
// HUD layout it binds (relative to its node; game/gym/README.md lists every path):
// "TopMain" (coins, strength, tickets, level bar, boost items, needs bars), "MidMain" (the right
// side buttons), "BottomMain", "Panels" (TapLifting, TapRunning, TapSwat, TapBoxing required;
// TutorialUI, TutorialUpdateUI, NoticeThreePerson, NoticeShowAdsInterstitial optional).
// Split by topic: CanvasManager.cpp (life cycle), CanvasManager_clocks.cpp (the frame step),
// CanvasManager_needs.cpp (need meters), CanvasManager_panels.cpp (panels and HUD),
// CanvasManager_buttons.cpp (button handlers, rewards), CanvasManager_tutorial.cpp (speech
// panel, hand hint, the first-toilet and first-meal guides' ends, the first meal's hands),
// CanvasManager_offers.cpp (free upgrade, hats, dates), CanvasManager_boosts.cpp (boost clocks and grants, the skate pickup and ride),
// CanvasManager_offline.cpp (offline income, its panel, the stored quit time),
// CanvasManager_worldtime.cpp (the world-time request, the daily reset, the day's streak and spin
// turn, the daily-task countdown), CanvasManager_fights.cpp (the boxing turn's refill, the fight
// ladder's close), CanvasManager_automation.cpp.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"
#include "game/state/TYPE_ITEM_FLY.h"

namespace gr {
class Button;
class PrefsBatch;
class Image;
class Text;
namespace automation {
class Registry;
}
}  // namespace gr
class TutorialHand;

class CanvasManager : public gr::Behaviour {
 public:
  static inline CanvasManager* Instants = nullptr;

  // -- data model
  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define CANVASMANAGER_FIELDS(X)                                                \
  X(bool, isOpenTab, false)                                                    \
  X(bool, is_holliday, false) /* scene field: this scene is the holiday map */ \
  X(float, time_x2_coin, 0.0f)                                                 \
  X(float, time_x2_energy, 0.0f)                                               \
  X(float, time_x2_dame, 0.0f)                                                 \
  X(float, config_time, 30.0f)                                                 \
  X(float, time_three_person, 0.0f)                                            \
  X(float, max_time_three_person, 600.0f)                                      \
  X(float, time_use_skate, 0.0f)                                               \
  X(float, config_time_skate, 180.0f)                                          \
  X(float, countTimeSkate, 0.0f)                                               \
  X(bool, startCountSkate, false)                                              \
  X(float, maxTimeShowSkate, 60.0f)                                            \
  X(float, countTimeHideSkate, 0.0f)                                           \
  X(bool, startCountHideSkate, false)                                          \
  X(float, maxTimeHideSkate, 30.0f)                                            \
  X(float, count_time_play, 0.0f)                                              \
  X(int, save_day_get, 0)                                                      \
  X(int64_t, timeResetDailyTask, 0)                                            \
  X(int64_t, save_unixtime, 0)                                                 \
  X(bool, hungerFalls, true) /* the meter falls with play time; a meal refills it */
  CANVASMANAGER_FIELDS(GR_DECLARE_FIELD)

  // -- HUD parts (optional ones stay null when the layout lacks them)
  gr::Node* TopMain = nullptr;
  gr::Node* MidMain = nullptr;
  gr::Node* BottomMain = nullptr;
  std::vector<gr::Node*> list_UI;
  gr::Node* TapBoxing = nullptr;
  gr::Node* TapRunning = nullptr;
  gr::Node* TapLifting = nullptr;
  gr::Node* TapSwat = nullptr;
  gr::Node* TutorialUI = nullptr;
  gr::Node* TutorialUpdateUI = nullptr;
  gr::Node* NoticeThreePerson = nullptr;
  gr::Node* NoticeShowAdsInterstitial = nullptr;
  gr::Text* txt_count = nullptr;  // the interstitial notice's countdown
  gr::Node* btn_Shop = nullptr;
  gr::Node* btn_Challenge = nullptr;
  gr::Node* bt_vqmm = nullptr;
  gr::Node* bt_daily_task = nullptr;
  gr::Node* btn_audio_exp = nullptr;  // the audio-ad button of the strength-points reward
  gr::Image* sc_info_level = nullptr;
  gr::Text* cur_lvl = nullptr;
  gr::Text* next_lvl = nullptr;
  gr::Text* coinLabel = nullptr;
  gr::Text* strengthLabel = nullptr;
  // Boost items: the item node and its radial fill.
  gr::Node* item_x2_coin = nullptr;
  gr::Node* item_x2_energy = nullptr;
  gr::Node* item_x2_dame = nullptr;
  gr::Node* item_skate = nullptr;
  gr::Node* item_three_person = nullptr;
  gr::Image* fill_x2_coin = nullptr;
  gr::Image* fill_x2_energy = nullptr;
  gr::Image* fill_x2_dame = nullptr;
  gr::Image* fill_skate = nullptr;
  gr::Image* fill_three_person = nullptr;
  // Needs bars: the mask's height is the meter, the bar's colour goes from green to red.
  gr::Node* mask_hungry = nullptr;
  gr::Image* scroll_hungry = nullptr;
  gr::Node* mask_toilet = nullptr;
  gr::Image* scroll_toilet = nullptr;
  // Tutorial speech panel.
  gr::Text* txt_content = nullptr;
  gr::Text* txt_btn = nullptr;
  gr::Node* hand = nullptr;
  gr::Node* touch = nullptr;

  static constexpr float kNeedBarHeight = 89.0f;  // a full need meter's mask height
  static constexpr float kHatUnlockedCount = 2.0f;

  // -- panel switching
  void onShowUI(gr::Node* panel, bool offOther);
  void onShowUI(const std::string& panelName, bool offOther);  // by the panel's node name
  gr::Node* panel(const std::string& name) const;              // a child of "Panels"
  // True while settings or a full panel is open: a panel of "Panels" whose first child is a
  // backdrop over the whole panel that takes taps ("Dim", "Shade"). The gym is covered then and
  // the character hides its joystick (it would move nothing).
  bool fullPanelOpen() const;
  void offAllUI();
  void showUIMainMenu();
  void offUIMainMenu();
  void setBottomMain(bool show);
  // Shows or hides the right-side buttons; a button gated off (below) stays hidden.
  void showHideButtonRight(bool show);
  void updateScrollInfoLevel(float size);
  void updateShowGirl();
  void ShowAllGirlAround();
  void hideInGameAds();  // every in-game ad board of the scene (InGameAdBoard::hideAll)
  // The worn hat decides the seasonal decoration (the festive hat brings the snow).
  void showSeasonDecoration(bool snow);

  // -- button gates: a button whose feature is not built yet has no place on screen. Each gate
  // names the handler of the button it hides; `built` false keeps that button hidden from the
  // start, whatever shows the HUD, and its handler refuses (logged). Turning a feature on is
  // setting its gate's `built` (game/gym/README.md says what each one waits for).
  struct ButtonGate {
    const char* handler;
    const char* feature;
    bool built;
  };
  static const std::vector<ButtonGate>& buttonGates();
  // Opens (or closes) a gate for the rest of the process: a feature's bring-up and its tests
  // run the built feature through it before its gate flips for good. False for no such gate.
  static bool setGateBuilt(std::string_view handler, bool built);
  // True when the button node `name` ("onTouchShop", "onTouchSetting(false)") is gated off.
  static bool gatedOff(std::string_view name);
  // True when `n` is a gated-off button or a container holding one (the side buttons).
  static bool holdsGatedButton(const gr::Node& n);
  // Hides every gated-off button below the canvas (and its side-button container).
  void applyButtonGates();

  // -- back key (Escape, Android's back, the gamepad's B)
  // The one place that decides what the back key closes: the last open panel of "Panels" (the
  // one drawn on top) that shows a back button (isBackButton). Panels without one (notices, the
  // speech panel) are passed over. Null when no such panel is open.
  gr::Node* topmostPanel() const;
  // The back button of an open panel: an active, interactable Button below it whose node name
  // is a close or back action (isBackButton); null when it has none.
  static gr::Button* backButtonOf(const gr::Node& panel);
  static bool isBackButton(std::string_view nodeName);
  // Presses the topmost panel's back button as a tap would (its close, a station's BackHome);
  // false when nothing was open.
  bool onBackKey();

  // -- tutorial speech panel and hand hint
  void showTutorial(const std::string& content, const std::string& txtBtn, float timeContinous);
  void showbtnCountinousTutorial();
  void HideHandTutorial();
  void HideTutorial();
  bool handHintRunning() const { return handHint_; }
  // The speech panel's continue button: completes a pending first-toilet guide (the floor guide
  // then points at the toilet and the meters run again); a pending first-meal guide hides the
  // panel, puts hand 4 on the shop button and points the floor guide at the food. The
  // tutorial's own steps belong to the tutorial controller.
  void ContinousTutorial();
  // The first-meal guide's hands (TutorialHand): 4 on the HUD's shop button
  // ("MidMain/ButtonRight/btn_Shop/nd_hand4"), 5 over the first food card
  // ("Panels/ShopMall/Food/Box/nd_hand5"). nextStep2TutorialEat starts hand 4;
  // nextStep3TutorialEat (the shop opened for the guide) stops it and starts hand 5. Both stop
  // when the guide completes. A layout without a hand simply has none.
  void nextStep2TutorialEat();
  void nextStep3TutorialEat();
  void HideHandTutorial4();
  void HideHandTutorial5();

  // -- button handlers
  void onTouchShop();
  void onTouchShowIap();
  void onTouchNoads();
  void onTouchChallenge();
  void onTouchLuckySpin();
  // The lucky-spin panel over the gym, the character stopped and the bars hidden; false
  // (nothing changed) without the panel.
  bool openLuckySpin();
  void onTouchSetting(bool show);
  void onTouchGotoCinema(bool show);
  void onTouchGotoBar(bool show);
  void onTouchGotoCoffee(bool show);
  // Sets hat `id`'s count to `reward` and stores the list; false (logged) for no such hat.
  bool OpenHatInList(int id, int reward);
  void saveListMyHat();
  void randowmSkin();
  void randowmSkinInto(gr::PrefsBatch& save);  // the same, the list stored with `save`
  void UpdateFreeItem();
  void onHideTutorialUpdateFree();
  void FlyToChangeMap();
  void onTouchGotoChampion();
  // The champion panel's close: hides it and returns the gym; ignored during a body change.
  void onQuitChampion();
  // The fight ladder's close button: back to the gym from the ladder (or where the character
  // stands when the fight came from the challenge list); ignored during the tutorial and
  // during a body change (the ladder stays up to be closed again).
  void CloseInfoBattle();
  void onShowNoticeThreePerson();
  void onTryThreePersion();
  void onHideNoticeThreePersion();
  void callShowAudioMobAdsStrength();
  void callShowAudioMobAdsExp();
  void onTouchUseSkate();
  void onTouchNotUseSkate();
  void onTouchRewardOfflineInCome();
  void reopenGameHammer();
  void effectClick();
  void testShowPopRate();
  void onTestStopAni();
  // Calls the handler a button node is named after; false for a name no handler has.
  bool runHandler(const std::string& nodeName);
  static std::vector<std::string> handlerNames();

  // -- reward successes (registered with the ad policy)
  void onRewardSuceesGotoCinema(bool show) { enterDate(Date::Cinema, show); }
  void onRewardSuceesGotoBar(bool show) { enterDate(Date::Bar, show); }
  void onRewardSuceesGotoCoffee(bool show) { enterDate(Date::Coffee, show); }
  void onUpdateFreeItemSuccess();
  void onFlyNowSuccess();
  void successGoToChampion();
  void onReceivSkate();

  // -- the free-upgrade offer (the upgrade without coins asks for it, once)
  void showTutorialUpdateFree();

  // -- boosts and skate
  void onShowItemSupport(TYPE_ITEM_FLY type);
  void startCountTimeShowSkate();
  void stoptCountTimeShowSkate();
  void stopCountTimeHideSkate();
  void startCountTimeUsingSkate();

  // -- the first-meal guide (CanvasManager_tutorial.cpp): stored as seen first, then the
  // speech panel hides and the meters run again.
  void completeFirstMealGuide();
  // The shop panel on a tab, the bars hidden; false (nothing changed, logged) without the
  // panel, or on any tab but the food page (1) while the shop's gate is shut.
  bool openShop(int tab);

  // -- offline income (CanvasManager_offline.cpp)
  // The once-per-launch check, from updateInfoPlayer once Unit_InCome is known: runs when
  // isCheckMoneyInCome is set, start-up is over and no tutorial runs, then clears the flag.
  // Pays min(now - quit time, config_max_time_offline minutes) x Unit_InCome; a missing or
  // damaged quit time, or a clock set back before it, pays nothing. A payment opens OfflineIncom.
  void checkMoneyInCome();
  // Credits the offer (five times with isScale) and closes the panel; pays at most once per offer.
  void onClaimOffline(bool isScale);
  bool offlineOfferOpen() const { return offlinePending_; }
  // Device time now, stored under DataKey_Time_Quit_Game: at scene end, every kQuitSaveSeconds
  // of play and when the window goes to the background (once the launch's check has run).
  void storeQuitTime();
  void OnApplicationPause(bool paused);

  // -- world time and the daily clocks (CanvasManager_worldtime.cpp)
  // Where the world time is asked for: scheme://host[:port] (a setting; the app fills it). Empty
  // makes no request at all, the default of headless and automation runs.
  static inline std::string world_time_host;
  static constexpr const char* kPublicWorldTimeHost = "http://worldtimeapi.org";
  static constexpr const char* kWorldTimePath = "/api/timezone/Asia/Bangkok";
  static constexpr double kWorldTimeDeadline = 15.0;  // seconds for one whole request
  static constexpr float kWorldTimeFirstRetry = 1.0f, kWorldTimeLastRetry = 60.0f;
  struct dataReceive {
    std::string unixtime;
  };
  dataReceive data;  // the last answer
  // One request at a time; a failure (no answer, HTTP error, an answer without a whole-number
  // "unixtime", the deadline) is logged and retried after 1 s, doubling up to 60 s.
  void startGet();
  // Applies a world time: the 10-hour reset grid, the day of the month, the win streak and the
  // daily spin turn. False (logged, nothing changed) for a time that is not plausible.
  bool parserData(int64_t unixtime);
  void resetDailyTask();  // "很高兴见到您!", daily progress and collections back to 0
  // The early reset: the next reset 10 h from now. False (nothing done) before a world time.
  bool reset_daily_task_ads();
  bool worldTimeKnown() const { return save_unixtime > 0; }
  void saveReceiveSub();  // the world day of the month under SaveDayReceiveSub
  float worldTimeRetryDelay() const { return worldTimeRetry_; }
  bool worldTimeWaiting() const { return worldTimeRequest_ != 0; }

  // The walking speed the needs ask for (1 / 0.5 on the skate or on foot, 0.5 / 0.2 hungry).
  void updateWalkingSpeed();

  // -- Behaviour
  void deserialize(const nlohmann::json& data) override;
  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  enum class Date { Cinema, Bar, Coffee };
  struct Handler;
  static const std::vector<Handler>& handlers();

  // binding (CanvasManager_panels.cpp)
  void bindHud();
  void bindButtons();
  void refreshHudLabels();
  void showHudCanvas(bool show);
  void checkInGameAds();

  // frame step (CanvasManager_clocks.cpp; the skate and boosts in CanvasManager_boosts.cpp, the
  // fight turns in CanvasManager_fights.cpp)
  void runStrengthBoost(float dt);
  void runInterstitialNotice(float dt);
  void runSkate(float dt);
  void runCrowd(float dt);
  void runBoostClocks(float dt);
  void runFightTurns(float dt);
  void runBackKey();
  void pendingOnce(std::string_view what);
  void runDailyTaskCountdown(float dt);
  void runQuitTime(float dt);

  // offline income and world time
  void refreshOfflineLabels(int64_t elapsed, int64_t away);
  void closeOfflinePanel();
  void worldTimeFailed(uint64_t request, const std::string& why);
  void worldTimeAnswered(uint64_t request, const std::string& body);
  void applyDay(int64_t unixtime);
  // A stored Unix time; nullopt (logged when present) for text that is not one.
  static std::optional<int64_t> storedUnixTime(const std::string& key);

  // needs (CanvasManager_needs.cpp)
  void runNeedMeters(float dt);
  void needsConsequences();
  void drawNeedBar(gr::Node* mask, gr::Image* bar, float fraction);
  void showThinking(bool show);
  void showThinkingPictures(bool eat, bool wc);

  // offers (CanvasManager_offers.cpp)
  void enterDate(Date date, bool show);
  void stopCharacter();
  void requestReward(int kind);
  void registerRewards();

  // tutorial (CanvasManager_tutorial.cpp)
  void runHandHint();
  void completeFirstToiletGuide();
  TutorialHand* tutorialHand(int which) const;  // 4 or 5; null when the layout lacks it

  static constexpr float kBoostSaveSeconds = 5.0f;  // the +20 % boost's time left is stored this often
  float boostUnsaved_ = 0.0f;                       // boost seconds run since it was last stored
  int shownCoins_ = -1;
  int shownStrength_ = -1;
  bool auraPending_ = false;
  bool handHint_ = false;
  gr::InvokeId handStart_ = 0;
  std::set<std::string, std::less<>> pendingLogged_;
  std::vector<gr::Node*> hiddenHud_;  // the canvas layers a date hid
  gr::Node* thinking_ = nullptr;      // the character's thought bubble
  gr::Node* thinkingEat_ = nullptr;
  gr::Node* thinkingWc_ = nullptr;

  static constexpr float kQuitSaveSeconds = 5.0f;  // the quit time is stored this often in play
  float quitUnsaved_ = 0.0f;
  bool offlinePending_ = false;    // an offer is on screen and not paid
  uint64_t worldTimeRequest_ = 0;  // the request waited for; 0: none
  uint64_t worldTimeCount_ = 0;
  float worldTimeRetry_ = kWorldTimeFirstRetry;
  float playAtWorldTime_ = 0.0f;  // count_time_play when save_unixtime arrived
  gr::InvokeId worldTimeRetryCall_ = 0;
  std::shared_ptr<char> alive_ = std::make_shared<char>();  // answers after our end find it gone
};
