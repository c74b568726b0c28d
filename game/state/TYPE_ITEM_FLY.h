#pragma once

// Kind of a flying pickup (and of the boost a pickup grants).
enum class TYPE_ITEM_FLY : int {
  NOT_HAVE = -1,  // no reward pending
  GOLD = 0,       // a coin bag: 5 x Unit_InCome at once
  GOLD_X2 = 1,    // double coins per loop for a while
  ENERGY = 2,     // double strength per loop
  DAME = 3,       // double damage in fights
};
