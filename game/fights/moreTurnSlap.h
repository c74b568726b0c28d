#pragma once
// moreTurnSlap: the boss's extra-slap offer ("Panels/Fighting/MoreTurnSlap").
// - show(): the panel with its decline button "nothanks" hidden for 3 s.
// - onTouchMoreTurn(): a TYPE_REWARD_MORETURNSLAP video (its success: Control_Fighting's
//   onMoreTurnSucess). onTouchNoThanks(): Control_Fighting's onMoreTurnFail, the panel hides.
// Binds (below its node): "Box/onTouchMoreTurn", "Box/nothanks" (Buttons).
#include "engine/scene/behaviour.h"

class moreTurnSlap : public gr::Behaviour {
 public:
  static constexpr float kNoThanksDelay = 3.0f;
  gr::Node* nothanks = nullptr;

  void show();
  void onTouchMoreTurn();
  void onTouchNoThanks();

  void awake() override;
};
