/*
 * Runs a Sound_Manager component in a real engine whose audio device is gr::NullAudio, and judges
 * it by the clips that device reports as played or current on its separate players. Static
 * switches in `common` decide whether a request reaches the device, so they are reset before and
 * after a test. Effects are requested by direct calls, while training music is started by
 * engine.frame(), which is why several tests step frames between their checks. One test adds a
 * Sound_Enemy to show that its player is independent of the manager's.
 */
#include "game/gym/Sound_Manager.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/null/null_audio.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/null_vibration.h"
#include "engine/scene/scene.h"
#include "game/gym/Sound_Enemy.h"
#include "game/state/common.h"

namespace {

using Ultility::common;

class SoundTest : public ::testing::Test {
 protected:
  SoundTest() {
    common::resetToDefaults();
    // The raw pointer is taken before the move because the engine then owns the device. It stays
    // usable as long as `engine` does, and the device is in place before the component is created.
    auto device = std::make_unique<gr::NullAudio>();
    audio = device.get();
    engine.setAudio(std::move(device));
    sound = &engine.scene().createNode("Sound").addComponent<Sound_Manager>();
  }
  ~SoundTest() override { common::resetToDefaults(); }
  std::vector<std::string> played(gr::AudioPlayer p) const { return audio->played(p); }

  gr::Engine engine;
  gr::NullAudio* audio = nullptr;
  Sound_Manager* sound = nullptr;
};

TEST_F(SoundTest, EffectsPlayOnlyWhileSoundIsOnAndUnknownIdsAreSkipped) {
  sound->playSoundButton();
  sound->playSound("no_such_clip");
  common::isSound = false;
  sound->playSound(sound->clip_lift);
  // Three requests leave one record: the unknown id adds no entry, and clip_lift is dropped
  // because isSound is already false.
  EXPECT_EQ(played(gr::AudioPlayer::Effects), std::vector<std::string>{"clip_button"});
}

TEST_F(SoundTest, TheTwoTrainingTracksTakeTurnsAndTheFightTrackStopsThem) {
  engine.frame(1.0f / 60.0f);
  // Ending a track does not start the next one by itself; the following frame does. Three frames
  // with two finishes between them therefore give first, second, first.
  audio->finish(gr::AudioPlayer::TrainingMusic);
  engine.frame(1.0f / 60.0f);
  audio->finish(gr::AudioPlayer::TrainingMusic);
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(
      played(gr::AudioPlayer::TrainingMusic),
      (std::vector<std::string>{"clip_background_training", "clip_background_training2", "clip_background_training"}));
  sound->PlayBackgroundFighting();
  EXPECT_EQ(audio->current(gr::AudioPlayer::TrainingMusic), "");
  EXPECT_EQ(audio->current(gr::AudioPlayer::FightMusic), "clip_background_fighting");
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(played(gr::AudioPlayer::TrainingMusic).size(), 3u);  // no training track under a fight
}

TEST_F(SoundTest, MusicOffPlaysNoTrackButAFightStartedMeanwhileIsResumed) {
  common::isMusic = false;
  engine.frame(1.0f / 60.0f);
  sound->PlayBackgroundFighting();
  EXPECT_TRUE(played(gr::AudioPlayer::TrainingMusic).empty());
  EXPECT_TRUE(played(gr::AudioPlayer::FightMusic).empty());
  common::isMusic = true;
  // The fight request made with music off played nothing but still chose the mode, so resuming
  // starts the fight track and not a training one.
  sound->ResumeBackground();
  EXPECT_EQ(played(gr::AudioPlayer::FightMusic), std::vector<std::string>{"clip_background_fighting"});
  EXPECT_TRUE(played(gr::AudioPlayer::TrainingMusic).empty());
}

TEST_F(SoundTest, WithSoundOffTheMusicStillPlays) {
  common::isSound = false;
  engine.frame(1.0f / 60.0f);
  sound->playSoundVictory();
  EXPECT_TRUE(played(gr::AudioPlayer::Effects).empty());
  EXPECT_EQ(audio->current(gr::AudioPlayer::TrainingMusic), "clip_background_training");
}

TEST_F(SoundTest, VictoryPicksAmongItsClipsAndEachEffectCutsThePreviousOne) {
  std::set<std::string> picked;
  // The pick varies from call to call, so the loop draws often enough to see all three: with even
  // odds, 40 draws miss a given clip with a chance of (2/3)^40, about 1 in 10 million.
  for (int i = 0; i < 40; ++i) {
    sound->playSoundVictory();
    picked.insert(audio->current(gr::AudioPlayer::Effects));  // the one playing now, alone
  }
  EXPECT_EQ(picked, (std::set<std::string>{"clip_victory", "clip_victory2", "clip_victory3"}));
  sound->clip_victory.clear();
  sound->playSoundVictory();  // an empty list plays nothing rather than failing
  sound->playSoundLose();
  EXPECT_EQ(audio->current(gr::AudioPlayer::Effects), "clip_lose");
}

TEST_F(SoundTest, VibrationFollowsItsSwitch) {
  auto& buzz = dynamic_cast<gr::NullVibration&>(engine.input().vibration());
  sound->vibration();
  common::isVibration = false;
  sound->vibration();
  EXPECT_EQ(buzz.count(), 1);
}

TEST_F(SoundTest, AudioAdVolumesMuteEveryPlayerAndResumeMusicAtHalf) {
  struct Case {
    gr::AudioPlayer player;
    float muted, resumed;
  };
  // Resuming does not restore one common volume: effects return to 1.0, both music players to 0.5.
  const Case cases[] = {{gr::AudioPlayer::Effects, 0.0f, 1.0f},
                        {gr::AudioPlayer::TrainingMusic, 0.0f, 0.5f},
                        {gr::AudioPlayer::FightMusic, 0.0f, 0.5f}};
  sound->changeVolumnMute();
  for (const Case& c : cases) EXPECT_FLOAT_EQ(audio->volume(c.player), c.muted) << gr::audioPlayerName(c.player);
  sound->changeVolumnResume();
  for (const Case& c : cases) EXPECT_FLOAT_EQ(audio->volume(c.player), c.resumed) << gr::audioPlayerName(c.player);
}

TEST_F(SoundTest, TheMusicSwitchSilencesBothTracksAndResumesTheCurrentMode) {
  sound->PlayBackgroundFighting();
  sound->StopBackground();
  EXPECT_FALSE(audio->isPlaying(gr::AudioPlayer::FightMusic));
  common::isMusic = false;
  engine.frame(1.0f / 60.0f);
  EXPECT_TRUE(played(gr::AudioPlayer::TrainingMusic).empty());  // no track sneaks back while off
  common::isMusic = true;
  sound->ResumeBackground();
  EXPECT_EQ(audio->current(gr::AudioPlayer::FightMusic), "clip_background_fighting");
  sound->PlayBackgroundTraining();
  sound->StopBackground();
  sound->ResumeBackground();
  // The resumed track is the second of the pair, so stopping and resuming does not begin again
  // from the first.
  EXPECT_EQ(audio->current(gr::AudioPlayer::TrainingMusic), "clip_background_training2");
}

TEST_F(SoundTest, TheOpponentHasItsOwnPlayerGatedBySound) {
  auto& enemy = engine.scene().createNode("Sound_Enemy").addComponent<Sound_Enemy>();
  EXPECT_EQ(Sound_Enemy::Instance, &enemy);
  sound->playSound("clip_punch");
  Sound_Enemy::play("clip_slap");
  EXPECT_EQ(audio->current(gr::AudioPlayer::Effects), "clip_punch");  // not cut by the opponent
  EXPECT_EQ(audio->current(gr::AudioPlayer::Opponent), "clip_slap");
  common::isSound = false;
  enemy.playSound("clip_big_slap");
  EXPECT_EQ(played(gr::AudioPlayer::Opponent), std::vector<std::string>{"clip_slap"});
  // The destroy is carried out by the next frame, so Instance is checked only after it.
  enemy.node().destroy();
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(Sound_Enemy::Instance, nullptr);
}

}  // namespace
