#pragma once
// Control_Fighting: the fight panel ("Panels/Fighting"), shared by the slap duel and the boxing
// bout. Published in Instants from awake.
// - The ladder sets the opponent (common::HP_Enemy, dame_enemy, reward_win_enemy, nick_enemy,
//   health_when_fight), places character and camera, sets the character's status (SLAPING or
//   FIGHTING) and shows this panel alone; showing it starts the bout of that status.
// - Slap: the arrow sweeps -158..+158; a slap deals (2 - |x| / 158) x save_dame, doubled by the
//   double-damage boost and +20 % (truncated) with the audio-ad bonus. The slider shows exactly
//   what the slap deals (the boosts count once). A regular opponent whose damage arrives as 0
//   (slap levels past the table) hits with kLastSlapDamage x rate_attack_boss.
// - Boss levels (save_enemy_slap divisible by 5): three slaps, a fourth for a video
//   (moreTurnSlap); the slap that breaks the boss is a plain slap, and the win runs once.
// - Win: the ladder step and the prize owed are stored in one transaction; the prize is paid
//   once, by the first claim (continue or the doubled video), or at the next start of the gym
//   when the game was killed on the win panel (payOwedPrize). A loss changes nothing stored;
//   so does a bout left by quitting the game.
// - Input: the slap / attack buttons, or Space / the gamepad's south button (A).
// Scene-file fields: "list_my_ava", "list_my_enemy", "list_my_enemy_slap" (avatar prefabs). Binds (below its node): "TopHeadBatter" with "Player1", "Player2"
//   (Player_Fighting), "SliderHit" with "arrow" and "txt_x_dame", "btn_TapHit", "bt_hit"
//   (radialImage), "btn_Tap_Attack", "btn_moredame", "btn_moreheal" with "txt_hp_recovery",
//   "TextEffect", "UI_Win" with "lb_money_win", "lb_money_winX2", "UI_Lose", "MoreTurnSlap";
//   optional "AudioAdsButton". Scene nodes found by name (optional): "List_enemy_slap",
//   "TableSlap", "Point_Target", "FightArena", "Main_Camera".
//
// Split by topic: Control_Fighting.cpp (life cycle, binding, the shared pieces: cards, heal and
// damage, input, automation), Control_Fighting_slap.cpp (the slap duel, bosses, the finale),
// Control_Fighting_boxing.cpp (the bout's start and its hits), Control_Fighting_result.cpp (win,
// lose, the prize and the way back), Control_Fighting_feel.cpp (shake, particles, slow motion,
// spectators).
#include <string>
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"

namespace gr {
class Animator;
class Button;
class Image;
class Text;
namespace automation {
class Registry;
}
}  // namespace gr

class Player_Fighting;
class BossSlap;
class radialImage;
class moreTurnSlap;

class Control_Fighting : public gr::Behaviour {
 public:
  static inline Control_Fighting* Instants = nullptr;

  static constexpr float kArrowEnd = 158.0f;        // the arrow's horizontal reach either side
  static constexpr int kLastSlapDamage = 300000;    // the last regular row of the slap table
  static constexpr float kRatingFantastic = 17.0f;  // |x| up to these rates the slap
  static constexpr float kRatingPerfect = 52.0f;
  static constexpr float kRatingGreat = 88.0f;
  static constexpr int kBossTurns = 3;  // free slaps at a boss level (the video adds one)
  static inline const std::string kPrizeOwedKey = "PelmaquorinFight_Prize_Owed";

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define CONTROL_FIGHTING_FIELDS(X)                                       \
  X(bool, isMeFight, true)                                               \
  X(bool, isGameSlap, true)                                              \
  X(bool, isWinGame, false)                                              \
  X(bool, isPinata, false)                                               \
  X(int, CountTurnPinata, 0)                                             \
  X(bool, winStarted, false)  /* the win sequence ran for this fight */  \
  X(bool, loseStarted, false) /* the lose sequence ran for this fight */ \
  X(bool, prizeOwed, false)   /* a won prize waits for its claim */      \
  X(int, lastSlapDame, 0)     /* what the last slap dealt */             \
  X(float, slowMotion, 0.0f)  /* seconds of the knock-out's slow motion left */
  CONTROL_FIGHTING_FIELDS(GR_DECLARE_FIELD)

  // -- scene references
  Player_Fighting* Player1 = nullptr;
  Player_Fighting* Player2 = nullptr;
  gr::Node* TopHeadBatter = nullptr;
  gr::Node* SliderHit = nullptr;
  gr::Node* arrow = nullptr;
  gr::Text* txt_x_dame = nullptr;
  gr::Node* btn_TapHit = nullptr;
  gr::Node* bt_hit = nullptr;
  gr::Node* btn_Tap_Attack = nullptr;
  gr::Node* btn_moredame = nullptr;
  gr::Node* btn_moreheal = nullptr;
  gr::Text* txt_hp_recovery = nullptr;
  gr::Node* AudioAdsButton = nullptr;
  gr::Node* TextEffect = nullptr;
  gr::Node* UI_Win = nullptr;
  gr::Node* UI_Lose = nullptr;
  gr::Text* lb_money_win = nullptr;
  gr::Text* lb_money_winX2 = nullptr;
  moreTurnSlap* MoreTurnSlap = nullptr;
  gr::Node* List_enemy_slap = nullptr;
  gr::Node* TableSlap = nullptr;
  gr::Node* Point_Target = nullptr;
  gr::Node* FightArena = nullptr;
  gr::Animator* ani_enemy = nullptr;
  BossSlap* bossPinata = nullptr;
  gr::Node* Avatar1 = nullptr;  // the cards' avatar holders ("Player1/Avatar/Face", ...)
  gr::Node* Avatar2 = nullptr;
  // Avatar prefabs by index: the player's by save_avatar, the opponents' by ladder level (an
  // index past a list shows entry 0), as the ladder panel shows them.
  std::vector<std::string> list_my_ava, list_my_enemy, list_my_enemy_slap;

  // -- damage (pure: the tests pin them)
  // What a slap stopped at x deals, shown on the slider the same: (2 - |x|/158) x dame, x2 with
  // the boost, +20 % (truncated) with the bonus; x beyond the ends counts as the end.
  static int slapDame(float x, int dame, bool boosted, bool bonus);
  static int boxingDame(int dame, bool boosted, bool bonus);  // one landed boxing hit
  // "sf_fantasic", "sf_perfect", "sf_great" or "" for the arrow's position.
  static std::string slapRating(float x);
  // The damage a slap opponent hits with: its table damage, or the last regular row's when a
  // regular level's row says 0 (levels past the table).
  static int slapEnemyDame(int level, int tableDame);

  // -- shared pieces (Control_Fighting.cpp)
  void onTouchButtonHeal();
  void onTouchButtonDame();
  void onReceiveHealSuccess();
  void onReceiveDameSuccess();
  bool boostRunning() const;  // the double-damage boost (CanvasManager::time_x2_dame > 0)
  void showTextEffect(const std::string& sprite);
  void updatePlayerCard();  // the player's card after a change of health
  int CalculateDame();

  // -- slap duel (Control_Fighting_slap.cpp)
  void startSlap();
  void playSlapHit();
  void changeTurnFight();
  void checkShowSlider();
  void checkShowEnemySlap(int id);
  void startArrowRun();
  void repearArrow();
  void StopArrowAndGetDame();
  void enemyBigHead();
  void aniSlapHead();
  void enemyBigHeadToDie();
  void throwoutGround();
  void CheckChangeTurnPinata();
  void onMoreTurnSucess();
  void onMoreTurnFail();
  float GetTimeAnimationEnemy(const std::string& clip) const;
  float arrowX() const;

  // -- boxing bout (Control_Fighting_boxing.cpp)
  void startBoxing();
  void onTouchHit();  // the attack button (the stamina ring decides)
  // A fist or foot touched a fighter: "hand_Player" on the opponent, "hand_enemy_boxing" on
  // the player. Each fighter loses health at most once a second.
  void playerHandHit(const glm::vec3& point);
  void enemyHandHit(const glm::vec3& point);

  // -- win, lose, claim (Control_Fighting_result.cpp)
  void startWin();  // the character's victory pose, then the win panel: once per fight
  void showUIWin();
  void showUILose();
  void startLose(float delay);  // the lose sequence, once per fight
  void touchContinous();
  void X2ClamContinous();
  void OnClamX2Success();
  // Pays a prize owed by a fight whose win panel was never claimed (the game was killed).
  static void payOwedPrize();
  // What the ladder's fight button does once the opponent is set: the character stops in the
  // ring (status SLAPING or FIGHTING), the camera frames it and this panel shows alone. For
  // tools and tests that start a bout without the ladder; false without a character or panel.
  static bool enterRing(bool slap);

  // -- feel and spectators (Control_Fighting_feel.cpp)
  void shakeCamera(float strength);
  void hitParticles(const glm::vec3& worldPoint);
  void startSlowMotion(float seconds);
  static void callSpectators(bool fightStarts, bool slap);
  void clearRing(bool fightOn);  // hides what stands in the ring for the bout, and brings it back

  // -- Behaviour
  void deserialize(const nlohmann::json& data) override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void bindPanel();
  void putAvatar(gr::Node* holder, const std::vector<std::string>& list, int index);
  void resetShared();
  void readInput();
  void bossTurn();
  void finaleStep(int phase);
  void storeWin();
  void returnToGym();
  void applySlowMotion(float dt);
  gr::Routine enemyAttack();
  gr::Routine knockOutFinale();
  gr::Routine afterHeadSlap(bool spin);

  bool claimed_ = false;    // the prize of this win was paid
  float arrowRest_ = 0.0f;  // where the arrow stopped
  bool arrowRunning_ = false;
  std::vector<gr::Node*> clearedForRing_;
};
