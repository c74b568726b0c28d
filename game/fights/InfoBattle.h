#pragma once
// InfoBattle: the fight ladder panel ("TapInfoBattle" under the HUD's "Panels"), one for the slap
// ladder and the boxing ladder. Published in Instants once the panel has been shown.
// - Shown (CharacterScript::gotoSlapFight / gotoBoxingFight show it alone): the ladder is the
//   character's status (FIGHTING boxing, anything else slap). The search runs first: the
//   spinner turns, fight and close buttons are hidden, and after 2 or 3 s (drawn)
//   showButtonFight() brings the opponent's card and the buttons. updateInfoBattle() runs right
//   after the shown step, so it always finds the panel's areas in their shown-state.
// - Opponent: health, damage and prize from the ladder's tables at index min(L - 1, len - 1)
//   of the ladder's health table (the last row repeats past it; the damage and prize rows go
//   with that index), health and damage scaled by rate_hp_boss and
//   rate_attack_boss and truncated; a random name from content/names/OpponentNames.json.
// - touchStartFight(): acts once per opening (a second press, or one during the slide, is
//   ignored). Boxing spends the turn (number_turn_fight - 1, countdown 300 s) and is refused
//   without one (the rewarded button is the way then). Character and camera go to the ring in
//   0.5 s, the background slides up, and at its arrival the fight panel (kFightPanel) is shown
//   alone. Without a fight panel in the scene no fight button is offered: the ladder is closed.
// - The turn text counts down while the ladder shows "mm:ss" with two-digit seconds (01:05).
// - Hidden: the banner comes back instead of the MREC; pending search waits die with the panel.
// Scene-file fields: "list_my_ava", "list_my_enemy", "list_my_enemy_slap" (avatar prefab names,
//   "ui/ladder/Avatar_0"...; a missing or out-of-range entry falls back to entry 0),
//   "names" (the opponent names resource, default "names/OpponentNames").
// Binds (relative to its node): "bgGame", "bgGame/Player1", "bgGame/Player2" (cards: child 0 the
//   name Text, child 1 the damage Text), "bgGame/Player1/Avatar1", "bgGame/Player2/Avatar2",
//   "bgGame/sp_search", "bgGame/bt_fight" (Button "touchStartFight" inside), "bgGame/bt_fight_reward"
//   (Button "onFightReward" inside), "bgGame/bt_close" (Button "CloseInfoBattle", bound by
//   CanvasManager), "bgGame/info_boxing" (with Texts "TurnBox/count_turn_fight", "TimerBox/txt_turn_fight"),
//   "bgGame/info_slap"; optional "bgGame/LevelBox/txt_level".
// Scene nodes used when present: "CameraBattleSearch", "TableSlap", "Enemy_Slap", "Enemy_Boxing".
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"

namespace gr {
class Text;
namespace automation {
class Registry;
}
}  // namespace gr

class InfoBattle : public gr::Behaviour {
 public:
  static inline InfoBattle* Instants = nullptr;

  static constexpr const char* kFightPanel = "Fighting";  // the bout's panel, shown alone
  static constexpr float kTurnSeconds = 300.0f;           // a spent boxing turn comes back after this

  // Opponent tables, filled when constructed. Levels start at 1.
  std::vector<int> list_HP_enemy, list_Dame_enemy, list_HP_enemy_Slap, list_Dame_enemy_Slap, list_reward_win;

  struct Opponent {
    int hp = 0, dame = 0, reward = 0;
  };
  // The table row for `level` (levels below 1 read row 0), factors applied.
  Opponent boxingOpponent(int level) const;
  Opponent slapOpponent(int level) const;
  static size_t tableIndex(int level, size_t length);

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define INFOBATTLE_FIELDS(X)                                                 \
  X(bool, isBoxing, false)     /* the ladder shown is the boxing one */      \
  X(bool, isSearching, false)  /* the search runs; no buttons yet */         \
  X(bool, fightStarted, false) /* the fight button acted for this opening */ \
  X(std::vector<std::string>, list_my_ava, {})                               \
  X(std::vector<std::string>, list_my_enemy, {})                             \
  X(std::vector<std::string>, list_my_enemy_slap, {})                        \
  X(std::string, namesResource, "names/OpponentNames")
  INFOBATTLE_FIELDS(GR_DECLARE_FIELD)

  gr::Node* bgGame = nullptr;
  gr::Node* Player1 = nullptr;
  gr::Node* Player2 = nullptr;
  gr::Node* Avatar1 = nullptr;
  gr::Node* Avatar2 = nullptr;
  gr::Node* sp_search = nullptr;
  gr::Node* bt_fight = nullptr;
  gr::Node* bt_fight_reward = nullptr;
  gr::Node* bt_close = nullptr;
  gr::Node* info_boxing = nullptr;
  gr::Node* info_slap = nullptr;
  gr::Text* count_turn_fight = nullptr;
  gr::Text* txt_turn_fight = nullptr;
  gr::Text* txt_level = nullptr;  // optional: "Lv." and the ladder's level
  glm::vec2 pos_org{0.0f};        // bgGame's place when the panel was first created

  InfoBattle();

  void updateInfoBattle();
  void showButtonFight();
  void touchStartFight();
  void onFightReward();
  void onFightRewardSuccess();
  // The boxing turn's countdown as minutes and seconds, both two digits ("05:00", "01:05").
  static std::string formatTimeShow();
  // The turn line under the boxing ladder: the countdown without a turn, else the free turn.
  static std::string turnText();
  static std::string turnCountText();  // "连胜 " and the turns held
  // A name drawn from the names file; "Boxer" when the file gave none.
  std::string randomName();
  bool fightPanelExists() const;

  void deserialize(const nlohmann::json& data) override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  Opponent opponent(const std::vector<int>& hp, const std::vector<int>& dame, int level) const;
  void shownStep();
  void showSearchingCard();
  void loadNames();
  void fillCard(gr::Node* card, const std::string& nick, int dame);
  void putAvatar(gr::Node* holder, const std::vector<std::string>& list, int index);
  void clearAvatar(gr::Node* holder);
  void placeInRing();
  void arriveInRing();
  gr::Node* sceneNode(const char* name) const;

  std::vector<std::string> names_;
  bool namesLoaded_ = false;
  gr::InvokeId showButtons_ = 0;
};
