// The skippable and rewarded audio ads of the ad policy over the simulated audio-ad player, in
// the gym test scene: their timers, the blocks and retries, the rewards and the game's sound.
#include <gtest/gtest.h>

#include "engine/ui/button.h"

#include <set>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/services/ad_services_fixture.h"
#include "platform/audioads/local_audio_ads.h"

namespace {

using gr::AudioPlayer;
using Ultility::common;

platform::AudioAdSettings audioSettings() {
  platform::AudioAdSettings s;
  // These times fix the moments checked below: an ad requested at 120 s starts at 120.5 s, and a
  // skippable one ends by itself at 130.5 s.
  s.simulation.requestDelay = 0.5;
  s.simulation.skippableSeconds = 10.0;
  s.simulation.rewardedSeconds = 12.0;
  return s;
}

class AudioMobTest : public gr::test::AdServicesTest {
 protected:
  // Services up and the gym scene loaded: the HUD, the character and the sound manager.
  void SetUp() override {
    createServices();
    ASSERT_TRUE(engine.scene().loadNow("Scenes/GymTest"));
    frames(1);
    ASSERT_NE(CanvasManager::Instants, nullptr);
    ASSERT_FALSE(common::isTutorial);
    // The start is taken after the scene's first frame and in unscaled time, so a change of the
    // game's time scale does not move the targets of until().
    start = engine.time().unscaledTime;
  }
  // Runs until `t` seconds after SetUp.
  void until(double t) { seconds(start + t - engine.time().unscaledTime); }
  int played() { return audio.plugin().played(); }
  gr::Node* expButton() const { return CanvasManager::Instants->btn_audio_exp; }
  // Lets the rewarded timer arm the buttons, then presses the strength button.
  void watchRewarded(int kind) {
    // The flag is set by hand to save the 120 s that the rewarded timer would take.
    policy->canshowAudioMobAdsReward = true;
    policy->callShowAudioMobAdsReward(kind);
    ASSERT_TRUE(runUntil([&] { return audio.plugin().isPlaying(); }, 5.0));
    // The ad is ended at once instead of after its 12 s, so that a test can watch many of them.
    ASSERT_TRUE(audio.plugin().finishNow());
  }

  // Members are initialised before SetUp() runs, so the player is installed before the services
  // are created. The services own it; this is a reference to change its simulation and to end ads.
  platform::LocalAudioAds& audio =
      services.setAudioAds(std::make_unique<platform::LocalAudioAds>(engine, audioSettings()));
  double start = 0.0;
};

// ---------------------------------------------------------------- the skippable timer

TEST_F(AudioMobTest, FirstSkippableAdAfter120SecondsThenEvery30) {
  until(119.9);
  EXPECT_EQ(played(), 0);
  EXPECT_TRUE(common::isFirstShowAudiomMob);
  until(120.7);
  EXPECT_EQ(played(), 1) << "requested at 120 s, playing 0.5 s later";
  EXPECT_FALSE(common::isFirstShowAudiomMob);
  EXPECT_FALSE(policy->canshowAudioMobAds);
  until(149.9);
  EXPECT_EQ(played(), 1);
  until(150.7);
  // The second ad is requested at 150 s and heard at 150.5 s. Counted from the start of the first
  // ad, it would come half a second later.
  EXPECT_EQ(played(), 2) << "the capping counts from the previous request";
  until(180.7);
  EXPECT_EQ(played(), 3);
}

TEST_F(AudioMobTest, SwitchedOffTheTimersStandStill) {
  common::audiomob_on_off = false;
  // The counter is not zero, so the value itself is kept: a timer that was reset would fail the
  // check just like one that went on.
  const float counted = policy->countTimeAudioMob;  // the frames of SetUp
  until(200.0);
  EXPECT_EQ(played(), 0);
  EXPECT_FLOAT_EQ(policy->countTimeAudioMob, counted);
  EXPECT_FALSE(policy->canshowAudioMobAdsReward);
}

// The tutorial and the double-damage boost hold a skippable ad back; it is retried every 2 s
// from the timer's call at 120 s, so the first retry after the block ends plays it.
TEST_F(AudioMobTest, BlockedSkippableAdIsRetriedEveryTwoSeconds) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, so they convert to plain function pointers.
    void (*block)(bool on);
  };
  const Case cases[] = {
      {"tutorial", [](bool on) { common::isTutorial = on; }},
      {"double damage", [](bool on) { CanvasManager::Instants->time_x2_dame = on ? 1000.0f : 0.0f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset makes the next ad a first one again, with the 120 s wait; after the first case it
    // would otherwise be 30 s. The prefs are attached again after it.
    common::resetToDefaults();
    common::attachPrefs(&engine.prefs());
    policy->canshowAudioMobAds = false;
    policy->restartCountAudioMob();
    const int before = played();
    // The start moves to the present, so the times below count from this case and not from
    // SetUp().
    start = engine.time().unscaledTime;
    c.block(true);
    // The timer calls at 120 s and the retries follow at 122, 124 and 126 s. The block ends at 125
    // s, so the ad is requested at 126 s and starts at 126.5 s.
    until(125.0);
    EXPECT_EQ(played(), before);
    EXPECT_TRUE(common::isFirstShowAudiomMob) << "a held-back ad is not the first one yet";
    c.block(false);
    until(125.9);
    EXPECT_EQ(played(), before) << "the next retry is at 126 s";
    until(126.7);
    EXPECT_EQ(played(), before + 1);
    // The ad has to end before the next case starts, or the player would still be busy with it.
    ASSERT_TRUE(runUntil([&] { return !audio.plugin().busy(); }));
  }
}

TEST_F(AudioMobTest, ADoubleDamageBoostRunningOutLetsTheHeldAdPlay) {
  until(115.0);
  CanvasManager::Instants->time_x2_dame = 10.0f;  // counts down to 0 at 125 s
  until(125.9);
  EXPECT_EQ(played(), 0);
  until(126.7);
  EXPECT_EQ(played(), 1);
}

// ---------------------------------------------------------------- playback and sound

TEST_F(AudioMobTest, GameSoundIsMutedWhileAnAdPlaysAndRestoredAfter) {
  gr::AudioDevice& device = engine.audio();
  until(120.7);
  ASSERT_TRUE(audio.plugin().isPlaying());
  EXPECT_TRUE(policy->playingAudioAds);
  // The three players that carry the game's sound go silent. The ad is heard through the Opponent
  // player, which is left out of the loop for that reason.
  for (AudioPlayer p : {AudioPlayer::Effects, AudioPlayer::TrainingMusic, AudioPlayer::FightMusic})
    EXPECT_EQ(device.volume(p), 0.0f) << gr::audioPlayerName(p);
  EXPECT_EQ(device.current(AudioPlayer::Opponent), "clip_audio_ad") << "the ad itself is heard";
  EXPECT_TRUE(log.has("OnAdPlaybackStarted"));

  // The ad started at 120.5 s and lasts 10 s, so it is over at 130.5 s without any help from the
  // test.
  until(131.0);
  EXPECT_FALSE(policy->playingAudioAds);
  EXPECT_TRUE(log.has("OnAdPlaybackCompleted"));
  EXPECT_EQ(device.volume(AudioPlayer::Effects), 1.0f);
  // The music comes back at 0.5 and the effects at 1.0, so each player needs its own earlier
  // volume back, not a common one.
  EXPECT_EQ(device.volume(AudioPlayer::TrainingMusic), 0.5f);
  EXPECT_EQ(device.volume(AudioPlayer::FightMusic), 0.5f);
  EXPECT_EQ(device.current(AudioPlayer::Opponent), "");
}

TEST_F(AudioMobTest, RewardedTimerShowsTheHudButtonsAndASkippableAdHidesThemWhileItPlays) {
  ASSERT_NE(expButton(), nullptr);
  // The button is hidden first, so finding it visible at the end is the work of the policy and not
  // of the scene's layout.
  expButton()->setActive(false);
  until(120.2);
  EXPECT_TRUE(policy->canshowAudioMobAdsReward);
  // The timer goes back to zero and stays stopped while the button is on offer; it starts again
  // when the reward has been used.
  EXPECT_FLOAT_EQ(policy->countTimeAudioMobReward, 0.0f);
  EXPECT_FALSE(policy->startCountAudioMobReward);
  until(120.7);  // the skippable ad of the same moment starts
  ASSERT_TRUE(audio.plugin().isPlaying());
  EXPECT_FALSE(expButton()->activeSelf());
  ASSERT_TRUE(audio.plugin().finishNow());
  frames(1);
  EXPECT_TRUE(expButton()->activeSelf()) << "back once the skippable ad ended";
}

// The HUD's second audio button: shown with the first, and its tap asks for the damage reward.
TEST_F(AudioMobTest, TheDamageButtonShowsWithTheStrengthOneAndItsTapPaysTheDamageBoost) {
  gr::Node* dame = CanvasManager::Instants->node().find("MidMain/ButtonLeft/callShowAudioMobAdsStrength");
  ASSERT_NE(dame, nullptr) << "the layout has the button";
  EXPECT_FALSE(dame->activeSelf());
  until(120.2);
  EXPECT_TRUE(dame->activeSelf());
  EXPECT_TRUE(expButton()->activeSelf());
  // The skippable ad of the same moment plays first; the buttons come back after it.
  ASSERT_TRUE(runUntil([&] { return audio.plugin().isPlaying(); }, 5.0));
  ASSERT_TRUE(audio.plugin().finishNow());
  frames(1);
  ASSERT_TRUE(dame->activeSelf());
  // click() is asserted, so a button that does not take the tap stops the test here and not later
  // in the wait for the ad.
  ASSERT_TRUE(dame->getComponent<gr::Button>()->click());
  ASSERT_TRUE(runUntil([&] { return audio.plugin().isPlaying(); }, 5.0));
  ASSERT_TRUE(audio.plugin().finishNow());
  frames(1);
  EXPECT_TRUE(common::up_20_percent_dame);
  EXPECT_FALSE(common::up_20_percent_exp);
}

// ---------------------------------------------------------------- rewards

TEST_F(AudioMobTest, StrengthRewardStartsTheBoostAndStoresItsTime) {
  common::audio_mob_time_more_exp = 300.0f;
  watchRewarded(policy->TYPE_AUDIO_ADS_20_EXP);
  frames(1);
  EXPECT_TRUE(common::up_20_percent_exp);
  // The frame after the reward already counts the boost down a little, which the tolerance allows
  // for. The stored text keeps the full 300.
  EXPECT_NEAR(common::count_time_20_exp, 300.0f, 0.1f);
  EXPECT_EQ(engine.prefs().getString(common::SAVE_TIME_20_PERCENT_EXP, ""), "300");
  EXPECT_EQ(policy->TYPE_AUDIO_ADS, 0);
  EXPECT_FALSE(policy->canshowAudioMobAdsReward);
  EXPECT_TRUE(policy->startCountAudioMobReward) << "the rewarded timer starts again";
  EXPECT_FALSE(expButton()->activeSelf()) << "a spent button does not stay on screen";
  EXPECT_TRUE(engine.scene().findByName("Effect20Exp")->activeSelf());
}

TEST_F(AudioMobTest, StrengthRewardWhileTheBoostRunsPays100To299CoinsAndKeepsTheBoostTime) {
  common::up_20_percent_exp = true;
  common::count_time_20_exp = 42.0f;
  std::set<int> seen;
  // There are 200 possible amounts, so 40 draws give about 36 different ones on average, far above
  // the 20 asked for. Each round takes a little over half a second, so the boost of 42 s is still
  // running in the last one.
  for (int i = 0; i < 40; ++i) {
    const int before = common::TotalCoin;
    watchRewarded(policy->TYPE_AUDIO_ADS_20_EXP);
    const int paid = common::TotalCoin - before;
    EXPECT_GE(paid, 100);
    EXPECT_LE(paid, 299);
    seen.insert(paid);
  }
  EXPECT_GT(seen.size(), 20u) << "a fresh draw each time";
  EXPECT_LT(common::count_time_20_exp, 42.0f) << "not extended";
}

TEST_F(AudioMobTest, DamageRewardTurnsOnTheDamageBoost) {
  watchRewarded(policy->TYPE_AUDIO_ADS_20_DAME);
  EXPECT_TRUE(common::up_20_percent_dame);
  EXPECT_FALSE(common::up_20_percent_exp);
  EXPECT_TRUE(engine.scene().findByName("SfxSupper")->activeSelf());
}

TEST_F(AudioMobTest, RewardedRequestsNeedTheArmedTimerAndKeepTheKindOfTheAdOnItsWay) {
  // The flag is off at this point, so the request is dropped. One second would have been enough
  // for the request delay of 0.5 s.
  policy->callShowAudioMobAdsReward(policy->TYPE_AUDIO_ADS_20_EXP);
  seconds(1.0);
  EXPECT_EQ(played(), 0) << "the rewarded timer has not armed the buttons";

  policy->canshowAudioMobAdsReward = true;
  policy->callShowAudioMobAdsReward(policy->TYPE_AUDIO_ADS_20_DAME);
  // The first press uses up the flag, so it is set again; otherwise the second press would be
  // turned away for that reason and prove nothing about the kind.
  policy->canshowAudioMobAdsReward = true;
  policy->callShowAudioMobAdsReward(policy->TYPE_AUDIO_ADS_20_EXP);  // a second press meanwhile
  ASSERT_TRUE(runUntil([&] { return audio.plugin().isPlaying(); }, 5.0));
  audio.plugin().finishNow();
  EXPECT_TRUE(common::up_20_percent_dame);
  EXPECT_FALSE(common::up_20_percent_exp) << "the ad on its way pays what it was asked for";
  EXPECT_EQ(played(), 1);
}

TEST_F(AudioMobTest, RewardedRequestDuringTheTutorialIsRetriedWithItsKind) {
  common::isTutorial = true;
  policy->canshowAudioMobAdsReward = true;
  policy->callShowAudioMobAdsReward(policy->TYPE_AUDIO_ADS_20_DAME);
  // A request that went through would play after 0.5 s, so silence for 3 s means that it is being
  // held back. The kind has to survive until the retry.
  seconds(3.0);
  EXPECT_EQ(played(), 0);
  common::isTutorial = false;
  ASSERT_TRUE(runUntil([&] { return audio.plugin().isPlaying(); }, 5.0));
  audio.plugin().finishNow();
  EXPECT_TRUE(common::up_20_percent_dame);
}

// ---------------------------------------------------------------- failures

TEST_F(AudioMobTest, AnUnfilledRequestPlaysNothingAndTheTimerGoesOn) {
  audio.simulation().fill = 0.0;
  policy->canshowAudioMobAdsReward = true;
  policy->callShowAudioMobAdsReward(policy->TYPE_AUDIO_ADS_20_EXP);
  seconds(1.0);
  EXPECT_TRUE(log.has("Failed to play audio ad 'rewarded': no fill"));
  // The kind is cleared after a failure too, so a later ad cannot pay for a request that brought
  // nothing.
  EXPECT_EQ(policy->TYPE_AUDIO_ADS, 0);
  EXPECT_FALSE(policy->playingAudioAds);
  until(120.7);
  EXPECT_TRUE(log.has("Failed to play audio ad 'skippable': no fill"));
  // The skippable request fails at 120.5 s, and the timer must be running by then, or no further
  // ad would ever be asked for.
  EXPECT_TRUE(policy->startCountAudioMob);
  EXPECT_FALSE(common::up_20_percent_exp);
}

TEST(AudioMobWithoutPlayerTest, TimersRunAndRequestsAreLoggedWithoutAPlayer) {
  gr::Engine engine;
  gr::test::TimedLines log(engine);
  registerGameComponents();
  common::resetToDefaults();
  engine.scene().instantiatePrefab("Services", nullptr);
  Advertisements* policy = Advertisements::instant;
  ASSERT_NE(policy, nullptr);
  // 121 × 60 frames of 1/60 s make 121 s, just past the 120 s at which the first skippable ad is
  // requested.
  for (int i = 0; i < 121 * 60; ++i) engine.frame(1.0f / 60.0f);
  EXPECT_TRUE(log.has("Failed to play audio ad 'skippable': no audio ad player is installed"));
  EXPECT_FALSE(policy->canshowAudioMobAds);
  EXPECT_TRUE(policy->startCountAudioMob);
  EXPECT_FALSE(policy->playingAudioAds);
  engine.frame(0.0f);
  engine.shutdown();
  common::resetToDefaults();
}

}  // namespace
