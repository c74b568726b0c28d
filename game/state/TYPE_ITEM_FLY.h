#pragma once

// Kind of a flying pickup; the boosts and pickups add their kinds here.
enum class TYPE_ITEM_FLY : int {
  NOT_HAVE = -1,
};
