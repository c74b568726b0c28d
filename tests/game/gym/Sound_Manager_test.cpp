#include "game/gym/Sound_Manager.h"

#include <gtest/gtest.h>

#include "engine/audio/null/null_audio.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "game/state/common.h"

namespace {

using Ultility::common;

class SoundTest : public ::testing::Test {
 protected:
  SoundTest() {
    common::resetToDefaults();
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
  EXPECT_EQ(played(gr::AudioPlayer::Effects), std::vector<std::string>{"clip_button"});
}

TEST_F(SoundTest, TheTwoTrainingTracksTakeTurnsAndTheFightTrackStopsThem) {
  engine.frame(1.0f / 60.0f);
  audio->finish(gr::AudioPlayer::TrainingMusic);
  engine.frame(1.0f / 60.0f);
  audio->finish(gr::AudioPlayer::TrainingMusic);
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(played(gr::AudioPlayer::TrainingMusic),
            (std::vector<std::string>{"clip_background_training", "clip_background_training2",
                                      "clip_background_training"}));
  sound->PlayBackgroundFighting();
  EXPECT_EQ(audio->current(gr::AudioPlayer::TrainingMusic), "");
  EXPECT_EQ(audio->current(gr::AudioPlayer::FightMusic), "clip_background_fighting");
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(played(gr::AudioPlayer::TrainingMusic).size(), 3u);  // no training track under a fight
}

TEST_F(SoundTest, MusicOffPlaysNoTrack) {
  common::isMusic = false;
  engine.frame(1.0f / 60.0f);
  sound->PlayBackgroundFighting();
  EXPECT_TRUE(played(gr::AudioPlayer::TrainingMusic).empty());
  EXPECT_TRUE(played(gr::AudioPlayer::FightMusic).empty());
}

}  // namespace
