#pragma once
// Control_dayly: the lucky-spin panel ("TaySpinDaily" under the HUD's "Panels"), a wheel of
// eight prizes. Published in Instant from awake.
// - Shown (onEnable): coin_can_have takes Unit_InCome, the coin sectors show 5, 15 and 45 times
//   it, the turn label reads "你有 N 幸运旋转", the collapsible banner is asked for (option 1)
//   and the audio-ad icon shown; the panel's ChangeBannerMrec puts the MREC in the banner's place.
// - onTouchSpin(): ignored while a spin runs (is_rotate) and when there is neither a turn nor a
//   ticket. It spends a turn, or kTicketPrice tickets once the turns are gone, and stores the
//   drawn prize (index and coins) beside the spent turn in ONE transaction. The wheel turns 2 s
//   (in-out circular) to the prize's angle plus 8 or 9 full turns, the notice pops (1.05, 1,
//   then 0 after 3 s); then is_rotate clears and the prize is granted.
// - A grant clears the stored prize in the same transaction as the values it changes, so a
//   prize is granted exactly once: a kill before it leaves the stored prize, which
//   grantStoredPrize() pays at the next gym start; a panel hidden mid-spin pays it at once.
// - onCloseDayly(): ignored while a spin runs (the wheel turns or the notice shows); otherwise
//   hides the panel and gives the gym back.
// - Turns and tickets never go below 0.
// Binds (relative to its node): "Box/Wheel/Rotate_Circle" (the turning wheel),
//   "Box/Notice" with "Box/Notice/txt_content" (the result), "Box/Side/TurnBox/txt_turn",
//   "txt_coin_1".."_3" (the coin sectors) and "txt_ticket" (found anywhere below), the buttons
//   "onTouchSpin" (with optional children "Free" and "Cost", shown when a turn / a ticket pays)
//   and "onCloseDayly".
#include <glm/glm.hpp>
#include <string>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"
#include "game/state/common.h"

namespace gr {
class Button;
class Image;
class Engine;
class PrefsBatch;
class Text;
namespace automation {
class Registry;
}
}  // namespace gr
class CanvasManager;

class Control_dayly : public gr::Behaviour {
 public:
  static inline Control_dayly* Instant = nullptr;

  // The drawn prize, stored until it is granted: its index (-1 or absent: none) and its coins.
  static inline const std::string Save_Spin_Prize = Ultility::common::GameKey + "Save_Spin_Prize";
  static inline const std::string Save_Spin_Prize_Coin = Ultility::common::GameKey + "Save_Spin_Prize_Coin";
  static constexpr int kTicketPrice = 1;  // a spin once the day's turns are spent
  static constexpr float kSpinSeconds = 2.0f;

  enum class Grant { Coins, Tickets, Skin, Meal };
  struct Prize {
    int index;    // the sector
    int below;    // drawn when r (0..99) is below this and not below the previous row's
    float angle;  // the wheel's turn (degrees about z) that brings the sector under the pointer
    Grant grant;
    int amount;           // income multiple (coins) or tickets
    const char* key;      // translation of the caption
    const char* caption;  // the caption as the game shows it ("{n}" is the coin amount)
  };
  // The prize of a draw r in 0..99 (outside: held to the nearest end).
  static const Prize& prizeFor(int r);
  // The prize of a sector index; nullptr for no such sector.
  static const Prize* prizeByIndex(int index);
  // The coins a coin prize pays for `income` (truncated, held to the int's range); 0 otherwise.
  static int coinsOf(const Prize& prize, float income);
  static std::string captionOf(const Prize& prize, int coins);

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define CONTROL_DAYLY_FIELDS(X)                                                         \
  X(bool, is_rotate, false)      /* a spin runs: the wheel turns or the notice shows */ \
  X(int, save_reward, -1)        /* the prize of the running spin */                    \
  X(std::string, sReward, "")    /* its caption */                                      \
  X(float, coin_can_have, -1.0f) /* the income per tap when the panel opened */         \
  X(float, targetAngle, 0.0f)    /* the running spin's end angle */
  CONTROL_DAYLY_FIELDS(GR_DECLARE_FIELD)

  gr::Node* Rotate_Circle = nullptr;
  gr::Node* Notice = nullptr;
  gr::Text* txt_content = nullptr;
  gr::Text* txt_turn = nullptr;
  gr::Text* txt_coin_1 = nullptr;
  gr::Text* txt_coin_2 = nullptr;
  gr::Text* txt_coin_3 = nullptr;
  gr::Text* txt_ticket = nullptr;  // the tickets owned

  // True when a spin started (see above).
  bool onTouchSpin();
  // True when the panel closed.
  bool onCloseDayly();
  void refreshLabels();
  // A spin can start now: none runs and a turn or a ticket pays for it.
  bool canSpin() const;
  float wheelAngle() const;   // the wheel's turn about z now, in (-180, 180]
  float noticeScale() const;  // 0: the notice is not shown

  // The gym start: grants a prize a kill left stored, once. False when none was stored.
  static bool grantStoredPrize();
  // A new day added a turn: the panel opens now if the character is free, else as soon as it
  // is (within this gym scene).
  static void openOnNewDay(CanvasManager& canvas);
  // The character walks freely under no panel: a new day's panel may come up.
  static bool characterFree(const CanvasManager& canvas);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void finishSpin();
  void stopTweens();
  // Grants the prize and clears the stored one, together; false (kept stored) when it cannot.
  static bool grant(int index, int coins, bool visible);
  int spinCoins_ = 0;  // the running spin's coins, as stored with it
  gr::Button* spinButton_ = nullptr;
  gr::Image* spinFace_ = nullptr;  // greyed while nothing can pay for a spin
  glm::vec4 faceColor_{1.0f}, faceGradient_{0.0f};
  gr::Node* free_ = nullptr;
  gr::Node* cost_ = nullptr;
};
