#pragma once
// STATUS_ATTACK: the fight move the character is playing (slap and boxing fights).
enum class STATUS_ATTACK : int {
  IDLE = 0,
  JAB = 1,
  BODY_JAB = 2,
  HEAD = 3,
  BODYHEAD = 4,
  KICK = 5,
  SUPERKICK = 6,
  SUPERKICKTHROW = 7,
  COMBOFINISH = 8,
  FLIPKICK = 9,
  DIE = 10,
};
