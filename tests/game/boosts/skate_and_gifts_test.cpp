// The skate pickup and ride, the gift box and the balloons, the station extra rewards.
#include <cmath>
#include <set>
#include "boosts_fixture.h"

#include "game/gym/BtnMoreBottom.h"
#include "game/services/Advertisements.h"

namespace boosts::test {
namespace {

// ---------------------------------------------------------------- skate

TEST_F(Boosts, TheSkatePickupAppearsAtTheNearestSpotAwayFromTheCharacter) {
  // The pickup waits 60 seconds before it first shows; the extra 0.1 s below steps just past that
  // limit without depending on the exact frame.
  EXPECT_FALSE(skate().shown());
  seconds(60.1f);
  ASSERT_TRUE(skate().shown());
  const glm::vec3 from = character()->node().position();
  bool found = false;
  // The expected spot is worked out again from the character's position. This matches the pickup
  // only because the character has not moved since the pickup was placed.
  const glm::vec3 spot = skate().spotFor(from, found);
  ASSERT_TRUE(found);
  EXPECT_EQ(skate().node().position(), spot);
  // Distance is measured on the floor plane, x and z only, so a height difference between
  // character and spot does not count.
  const float gap = glm::distance(glm::vec2(spot.x, spot.z), glm::vec2(from.x, from.z));
  EXPECT_GT(gap, ItemSkate::kMinSpotDistance);
  for (gr::Node* other : skate().spots()) {
    const glm::vec3 p = other->position();
    const float d = glm::distance(glm::vec2(p.x, p.z), glm::vec2(from.x, from.z));
    // Spots within the minimum distance are not eligible and may well be closer than the chosen
    // one, so they are skipped. The small tolerance absorbs float rounding when the chosen spot is
    // compared with itself.
    if (d > ItemSkate::kMinSpotDistance) {
      EXPECT_GE(d, gap - 1e-4f);
    }
  }
  // The pickup owns four board models and exactly one may be active at a time.
  int boards = 0;
  for (gr::Node* b : skate().boards()) boards += b->activeSelf() ? 1 : 0;
  EXPECT_EQ(boards, 1);
  EXPECT_EQ(skate().boards().size(), 4u);
}

// Every spot is moved onto the character, so each distance is 0 and none exceeds the minimum.
// Placement is called directly instead of waiting out the 60 seconds; the pickup must still show,
// at the world origin.
TEST_F(Boosts, TheSkateGoesToTheOriginWhenNoSpotIsFarEnough) {
  gr::Node* list = engine.scene().findByName("position_item_skate");
  for (gr::Node* spot : list->children()) spot->setPosition(character()->node().position());
  character()->calculatorPosEnableItemSkate();
  EXPECT_TRUE(skate().shown());
  EXPECT_EQ(skate().node().position(), glm::vec3(0.0f));
}

// The trigger callback is invoked directly, without physics. While the offer is open the wait for
// the next pickup stands still but the hide countdown keeps going; declining restarts the wait
// from zero.
TEST_F(Boosts, WalkingIntoThePickupOffersTheRideAndItsLifetimeRunsOn) {
  seconds(60.1f);
  ASSERT_TRUE(skate().shown());
  walkInto(skate());
  EXPECT_FALSE(skate().shown());
  EXPECT_TRUE(panelShown("TapSkate"));
  EXPECT_FALSE(canvas().startCountSkate);
  EXPECT_TRUE(canvas().startCountHideSkate);
  canvas().onTouchNotUseSkate();  // declined: the 60-second wait starts again at once
  EXPECT_FALSE(panelShown("TapSkate"));
  EXPECT_TRUE(canvas().startCountSkate);
  EXPECT_EQ(canvas().countTimeSkate, 0.0f);
}

// The pickup comes back on the spot the character still stands at the edge of (declined, then
// idle): the reappearing trigger offers the ride without a step out and in.
TEST_F(Boosts, APickupReappearingAroundTheStandingCharacterOffersTheRide) {
  gr::Node* list = engine.scene().findByName("position_item_skate");
  const glm::vec3 spot = list->children().front()->position();
  // With all spots on one point, the second appearance has to land where the first did, whichever
  // spot is picked.
  for (gr::Node* other : list->children()) other->setPosition(spot);
  // Inside the 0.6 m trigger's corner, yet farther than the nearest spot a pickup may take.
  const glm::vec3 edge(spot.x + 0.37f, character()->node().position().y, spot.z + 0.37f);
  // An offset of 0.37 on both axes gives a distance of about 0.523, which must stay above the
  // minimum or the spot would be rejected and the pickup would go to the origin.
  ASSERT_GT(glm::distance(glm::vec2(edge.x, edge.z), glm::vec2(spot.x, spot.z)), ItemSkate::kMinSpotDistance);
  character()->node().setPosition(edge);
  frames(3);
  seconds(60.1f);
  ASSERT_EQ(skate().node().position(), spot);
  // Nothing calls the trigger by hand here, so the offer proves that the physics reported the
  // overlap.
  ASSERT_TRUE(panelShown("TapSkate")) << "the character at the edge does not reach the trigger";
  canvas().onTouchNotUseSkate();
  frames(3);
  // The next one, on the same spot: the character never moved.
  for (int i = 0; i < 150 * 60 && !skate().shown() && !panelShown("TapSkate"); ++i) frames(1);
  // The loop also ends when the pickup merely shows, so a few more frames let its trigger report
  // the character.
  frames(3);
  EXPECT_EQ(skate().node().position(), spot);
  EXPECT_TRUE(panelShown("TapSkate")) << "the pickup came back under the character and offered nothing";
  EXPECT_FALSE(skate().shown());
}

// Bought late in the pickup's lifetime, the ride still lasts its full 180 s.
TEST_F(Boosts, ARideBoughtWithAVideoLastsItsFullTimeAfterThePickupsLifetime) {
  seconds(60.1f);
  seconds(25.0f);  // 5 s of the pickup's 30 left
  walkInto(skate());
  // Receiving the ride must stop the pickup's hide countdown, which would otherwise run out about
  // 5 s into the ride.
  canvas().onReceivSkate();
  EXPECT_TRUE(common::is_use_skate);
  EXPECT_FALSE(canvas().startCountHideSkate);
  seconds(60.0f);  // well past the pickup's lifetime
  EXPECT_TRUE(common::is_use_skate);
  EXPECT_FALSE(canvas().startCountSkate);
  EXPECT_EQ(character()->speed, 1.0f);
  // 60 + 119.8 = 179.8 s into the ride, just short of its 180; the next 0.4 s carries it to 180.2.
  seconds(119.8f);
  EXPECT_TRUE(common::is_use_skate);
  seconds(0.4f);
  EXPECT_FALSE(common::is_use_skate);
  EXPECT_TRUE(canvas().startCountSkate) << "the next pickup is on its way";
}

// ---------------------------------------------------------------- gifts

TEST_F(Boosts, TheGiftBoxPaysThreeToTenCoinsAndBlocksBothGiftsForFiveSeconds) {
  std::set<int> paid;
  for (int visit = 0; visit < 30; ++visit) {
    const int before = common::TotalCoin;
    walkInto(*Chest::Instant);
    const int got = common::TotalCoin - before;
    EXPECT_GE(got, 3);   // trunc(0.8 x 4)
    EXPECT_LE(got, 10);  // trunc(2.5 x 4)
    paid.insert(got);
    EXPECT_FALSE(character()->canTriggerGift);
    EXPECT_FALSE(Chest::Instant->noticesShown());
    const int blocked = common::TotalCoin;
    walkInto(*Chest::Instant);
    walkInto(*Balloon::listBallons().front());
    EXPECT_EQ(common::TotalCoin, blocked);
    // Outlasts the 5-second block; otherwise the next visit would be refused and its payment would
    // read 0.
    seconds(5.1f);
    EXPECT_TRUE(character()->canTriggerGift);
    EXPECT_TRUE(Chest::Instant->noticesShown());
  }
  EXPECT_GT(paid.size(), 2u) << "the amount is drawn each time";
}

TEST_F(Boosts, ABalloonPopsAndEveryBalloonComesBackAfterFiveSeconds) {
  Balloon& b = *Balloon::listBallons()[1];
  const int before = common::TotalCoin;
  walkInto(b);
  EXPECT_GE(common::TotalCoin - before, 3);
  seconds(Balloon::kPopSeconds + 0.1f);
  EXPECT_NEAR(b.body()->localScale().x, 0.0f, 1e-4f);
  walkInto(*Chest::Instant);  // shared block
  EXPECT_LE(common::TotalCoin - before, 10) << "the gift box is blocked too";
  seconds(5.0f);
  EXPECT_TRUE(character()->canTriggerGift);
  seconds(1.2f);  // grown back, the wobble done
  for (Balloon* each : Balloon::listBallons()) EXPECT_NEAR(each->body()->localScale().x, Balloon::kScale, 1e-3f);
}

// ---------------------------------------------------------------- station extra rewards

struct StationCase {
  STATUS status;
  // Points to the live count of extra coin rewards left at this station, not to an amount of
  // coins, so it can be read again after each payment.
  int* coins;
  int* muscle;
};

TEST_F(Boosts, ExtraCoinsAndStrengthPayUntilTheStationsCountsAreUsed) {
  const StationCase cases[] = {
      {STATUS::LIFT, &common::number_can_coin_each_open_lifting, &common::number_can_muscle_each_open_lifting},
      {STATUS::RUNNING, &common::number_can_coin_each_open_running, &common::number_can_muscle_each_open_running},
      {STATUS::SWAT, &common::number_can_coin_each_open_swaping, &common::number_can_muscle_each_open_swaping},
      {STATUS::BOXING, &common::number_can_coin_each_open_boxing, &common::number_can_muscle_each_open_boxing},
  };
  CharacterScript& c = *character();
  for (const StationCase& s : cases) {
    SCOPED_TRACE(static_cast<int>(s.status));
    // The status selects the station whose counts the rewards below use up.
    c._status = s.status;
    c.getCoinCanAddMore();
    c.getMuscleCanAddMore();
    // With an amount of zero, the payment checks below would pass although nothing was paid.
    ASSERT_GT(c.coin_can_get_more, 0.0f);
    for (int video = 0; video < 2; ++video) {
      const int coins = common::TotalCoin;
      const float exp = common::save_current_exp;
      c.onTouchMoreCoinSuccess();
      c.onTouchMoreMuscleSuccess();
      // Fractions are dropped, not rounded: an amount of 7.9 would pay 7. Strength is truncated
      // the same way.
      EXPECT_EQ(common::TotalCoin, coins + static_cast<int>(c.coin_can_get_more));
      EXPECT_FLOAT_EQ(common::save_current_exp, exp + std::trunc(c.muscle_can_get_more));
    }
    // Two videos use up each count, so both end at exactly 0.
    EXPECT_EQ(*s.coins, 0);
    EXPECT_EQ(*s.muscle, 0);
    c.onTouchMoreCoinSuccess();  // a late report of an old video never makes a count negative
    EXPECT_EQ(*s.coins, 0);
  }
  c._status = STATUS::WAIT;
}

// ---------------------------------------------------------------- auto-training

TEST_F(Boosts, AutoTrainingLastsFiveSecondsForAVideoAndThreeInTheTutorialsStep) {
  struct Case {
    bool tutorial;
    float seconds;
  };
  for (const Case& c : {Case{false, CharacterScript::kAutoClickSeconds}, Case{true, 3.0f}}) {
    SCOPED_TRACE(c.tutorial ? "tutorial" : "video");
    common::isTutorial = c.tutorial;
    // The step is set in both cases, so only the tutorial flag tells them apart.
    common::stepTutorial = CharacterScript::kAutoClickTutorialStep;
    if (c.tutorial)
      character()->onTouchAutoClick();  // no video in the tutorial
    else
      character()->onTouchAutoClickSuccess();
    EXPECT_TRUE(common::is_autoClick);
    // Checks both sides of the limit: in the tutorial case it is still on at 2.9 s and off at 3.1
    // s.
    seconds(c.seconds - 0.1f);
    EXPECT_TRUE(common::is_autoClick);
    seconds(0.2f);
    EXPECT_FALSE(common::is_autoClick);
  }
  // The flag is static and outlives this test, so it is cleared here.
  common::isTutorial = false;
}

TEST_F(Boosts, AutoTrainingBoughtAgainRestartsItsTime) {
  EXPECT_TRUE(Advertisements::hasReward(Advertisements::TYPE_REWARD_AUTO_CLICK));
  character()->onTouchAutoClickSuccess();
  seconds(4.0f);
  character()->onTouchAutoClickSuccess();
  // Now 8 s after the first purchase, past its 5, but only 4 s into the second; the 1.1 s below
  // brings the second to 5.1 and ends it.
  seconds(4.0f);
  EXPECT_TRUE(common::is_autoClick) << "the first purchase's end does not cut the second short";
  seconds(1.1f);
  EXPECT_FALSE(common::is_autoClick);
  character()->onTouchAutoClick();  // outside the tutorial it asks for a video
  EXPECT_TRUE(logs.has("Failed to show the rewarded video for auto-training"));
  EXPECT_FALSE(common::is_autoClick);
}

}  // namespace
}  // namespace boosts::test
