#pragma once
// STATUS: what the character is doing. Every controller reads it before acting; the zone
// dispatcher, the training cycle and the activities set it, and BackToNormal returns it to WAIT.
enum class STATUS : int {
  WAIT = 0,           // free walking in the gym
  BOXING = 1,         // training at the sandbag
  RUNNING = 2,        // training on the treadmill
  SWAT = 3,           // training squats
  LIFT = 4,           // training with dumbbells
  RUNNING_SPEED = 5,  // treadmill, sped up by a tap
  SWAT_SPEED = 6,     // squats, sped up
  LIFTING_SPEED = 7,  // lifting, sped up
  FIGHTING = 8,       // boxing fight
  SLAPING = 9,        // slap fight
  TALKING = 10,       // talking to a girl
  GOTOTOILET = 11,    // toilet panel open
  EATING = 12,        // food shop open
  BOXING_SPEED = 13,  // sandbag, sped up
  GOTOSCENETALK = 14,
  VIEWGIRL = 15,  // camera turned toward a girl
  OPENTAP = 16,   // a panel is open over the gym
  VIEWTALK = 17,
  CHOOSE_TALKING = 18,
  SWIMMING_POOL = 19,  // in the pool area
  GOTO_SWIM = 20,      // swimming in the pool
  WAIT_BACK_FROM_SWIM = 21,
  PLAY_MINIGAME = 22,  // jump game
  OLYMPIC_SWIM = 23,   // swimming race
  OLYMPIC_SWIMMING = 24,
  OLYMPIC_SWIMMING_BACK = 25,
  OLYMPIC_REWARD = 26,  // swimming race reward screen
  GOTO_BASEBALL = 27,
  DAME_HAMMER = 28,   // hammer strength test
  CHANGE_MAP = 29,    // flying to the other gym map
  BOXING_THREE = 30,  // sandbag with the crowd
  RUNNING_THREE = 31,
  SWAT_THREE = 32,
  LIFT_THREE = 33,
};

inline constexpr int kStatusCount = 34;
