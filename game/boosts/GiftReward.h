#pragma once
// The free coins of the gift box and the balloons: one payment of trunc(r x Unit_InCome) coins,
// r uniform in [kLow, kHigh], after the first interstitial placement may show. Both share the
// character's canTriggerGift, so collecting either blocks both for kResetSeconds.
namespace gr {
class Engine;
}
class CharacterScript;

namespace boosts {

inline constexpr float kGiftLow = 0.8f;
inline constexpr float kGiftHigh = 2.5f;
inline constexpr float kGiftResetSeconds = 5.0f;

// The coins a draw r pays (never below 0).
int giftCoins(float r, int income);
// The character's pickup of a gift, when canTriggerGift allows it: the interstitial, the
// standing pose, the coins, canTriggerGift cleared. False (nothing done) when blocked.
bool collectGift(gr::Engine& engine, CharacterScript& character);

}  // namespace boosts
