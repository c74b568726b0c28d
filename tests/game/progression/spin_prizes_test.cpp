// The lucky wheel's prize table: which draw gives which sector, where the wheel stops, and what
// a coin sector pays.
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "game/progression/Control_dayly.h"

namespace progression::test {
namespace {

using G = Control_dayly::Grant;

// The 18 draws take both ends of each sector's range, so an edge moved by one shows up, as with 29
// giving sector 6 and 30 giving sector 0.
TEST(SpinPrizes, EachDrawGivesItsSectorAndAngleAtTheBoundaries) {
  struct Case {
    int r, index;
    float angle;
  } cases[] = {
      {0, 6, 0.0f},    {29, 6, 0.0f},   {30, 0, 135.0f},  {49, 0, 135.0f}, {50, 3, -90.0f},
      {54, 3, -90.0f}, {55, 4, 45.0f},  {74, 4, 45.0f},   {75, 1, 180.0f}, {84, 1, 180.0f},
      {85, 5, -45.0f}, {86, 5, -45.0f}, {87, 7, 90.0f},   {89, 7, 90.0f},  {90, 2, 225.0f},
      {99, 2, 225.0f}, {-1, 6, 0.0f},   {100, 2, 225.0f},  // outside the draw: the nearest end
  };
  for (const Case& c : cases) {
    const Control_dayly::Prize& p = Control_dayly::prizeFor(c.r);
    EXPECT_EQ(p.index, c.index) << "r " << c.r;
    EXPECT_FLOAT_EQ(p.angle, c.angle) << "r " << c.r;
    // Both lookups must return the very same entry, since the addresses are compared and a copy
    // would fail.
    EXPECT_EQ(Control_dayly::prizeByIndex(c.index), &p) << "r " << c.r;
  }
  std::map<int, int> chances;
  // Running through all 100 draws makes each sector's count its chance in percent; the eight
  // counts add up to 100.
  for (int r = 0; r < 100; ++r) ++chances[Control_dayly::prizeFor(r).index];
  EXPECT_EQ(chances, (std::map<int, int>{{6, 30}, {0, 20}, {3, 5}, {4, 20}, {1, 10}, {5, 2}, {7, 3}, {2, 10}}));
  EXPECT_EQ(Control_dayly::prizeByIndex(8), nullptr);
  EXPECT_EQ(Control_dayly::prizeByIndex(-1), nullptr);
}

TEST(SpinPrizes, WhatEachSectorGrantsAndItsCaption) {
  struct Case {
    int index;
    G grant;
    int amount;
    const char* caption;  // with 1234 coins
  } cases[] = {
      {6, G::Coins, 5, "1,23K 硬币"}, {0, G::Coins, 15, "1,23K 硬币"},   {3, G::Coins, 45, "1,23K 硬币"},
      {4, G::Tickets, 1, "1张门票"},  {1, G::Tickets, 3, "3 Tickets"},   {5, G::Tickets, 5, "5 Tickets"},
      {7, G::Skin, 0, "Random Skin"}, {2, G::Meal, 0, "充满能量的食物"},
  };
  for (const Case& c : cases) {
    const Control_dayly::Prize* p = Control_dayly::prizeByIndex(c.index);
    ASSERT_NE(p, nullptr) << c.index;
    EXPECT_EQ(p->grant, c.grant) << c.index;
    EXPECT_EQ(p->amount, c.amount) << c.index;
    // A coin sector's caption shows the coins passed in, not the multiplier, so all three read the
    // same for 1234. The other sectors ignore that figure.
    EXPECT_EQ(Control_dayly::captionOf(*p, 1234), c.caption) << c.index;
  }
}

TEST(SpinPrizes, ACoinSectorPaysItsMultipleOfTheIncomeTruncated) {
  const Control_dayly::Prize& five = *Control_dayly::prizeByIndex(6);
  const Control_dayly::Prize& big = *Control_dayly::prizeByIndex(3);
  // 33.7 times 5 is 168.5, and the fraction is dropped rather than rounded up.
  EXPECT_EQ(Control_dayly::coinsOf(five, 33.7f), 168);  // 168.5
  EXPECT_EQ(Control_dayly::coinsOf(big, 100.0f), 4500);
  // 45 times 1e9 is 4.5e10, far above INT_MAX (2147483647). Converting such a float to int is
  // undefined in C++, so the limit has to apply before the conversion.
  EXPECT_EQ(Control_dayly::coinsOf(big, 1e9f), INT_MAX) << "held to the store's int";
  EXPECT_EQ(Control_dayly::coinsOf(five, -3.0f), 0) << "a damaged income pays nothing, never a charge";
  // Sector 4 holds 1 ticket; were its amount taken as a multiplier, this would pay 100 coins.
  EXPECT_EQ(Control_dayly::coinsOf(*Control_dayly::prizeByIndex(4), 100.0f), 0) << "not a coin sector";
}

}  // namespace
}  // namespace progression::test
