/*
 * Checks the NullAudio device through its play state, its volumes and the history it records. Time
 * passes only through update(), which the tests count as 1/60 s, so sound lengths are checked
 * without waiting on a real clock. The fixture turns off stderr logging and captures messages of
 * warning level and above, which lets a test count them. The last test needs no device and covers
 * the names of the players.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/null/null_audio.h"
#include "engine/audio/sound_catalog.h"
#include "engine/core/log.h"

namespace gr {
namespace {

class NullAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setStderr(false);
    log::setCapture([this](log::Level level, std::string_view, std::string_view message) {
      if (level >= log::Level::Warning) warnings.emplace_back(message);
    });
  }
  void TearDown() override {
    // The capture holds a pointer to this fixture, so it must be removed before the fixture is
    // destroyed, or a later log message would write into freed memory.
    log::setCapture(nullptr);
    log::setStderr(true);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) audio.update();
  }

  NullAudio audio;
  std::vector<std::string> warnings;
};

TEST_F(NullAudioTest, EffectPlaysForItsLengthThenFallsSilent) {
  ASSERT_TRUE(audio.play(AudioPlayer::Effects, "clip_coin"));
  EXPECT_TRUE(audio.isPlaying(AudioPlayer::Effects));
  EXPECT_EQ(audio.current(AudioPlayer::Effects), "clip_coin");
  // Rounds up to whole updates: a 0.51 s sound takes 30.6, so 31. The checks sit one update before
  // and one after that count, which leaves room for rounding on the last one.
  const int frameCount = int(std::ceil(findSound("clip_coin")->seconds * 60.0f));
  frames(frameCount - 1);
  EXPECT_TRUE(audio.isPlaying(AudioPlayer::Effects));
  frames(2);
  EXPECT_FALSE(audio.isPlaying(AudioPlayer::Effects));
  EXPECT_EQ(audio.current(AudioPlayer::Effects), "");
}

TEST_F(NullAudioTest, LoopedMusicPlaysUntilStoppedAndPlayersAreIndependent) {
  audio.playMusic(AudioPlayer::TrainingMusic, "clip_background_training", true);
  audio.play(AudioPlayer::Opponent, "clip_hit");
  // 40 s of updates, during which the one-shot hit must end while the looped track keeps playing.
  frames(60 * 40);
  EXPECT_TRUE(audio.looping(AudioPlayer::TrainingMusic));
  EXPECT_FALSE(audio.isPlaying(AudioPlayer::Opponent));
  audio.stop(AudioPlayer::TrainingMusic);
  EXPECT_FALSE(audio.isPlaying(AudioPlayer::TrainingMusic));
  audio.playMusic(AudioPlayer::TrainingMusic, "clip_background_training2", false);
  audio.finish(AudioPlayer::TrainingMusic);  // a track that ends lets the game pick the next
  EXPECT_FALSE(audio.isPlaying(AudioPlayer::TrainingMusic));
}

TEST_F(NullAudioTest, NewSoundCutsThePreviousOneOnItsPlayerAndHistoryKeepsBoth) {
  audio.play(AudioPlayer::Effects, "clip_victory");
  audio.play(AudioPlayer::Effects, "clip_button");
  EXPECT_EQ(audio.current(AudioPlayer::Effects), "clip_button");
  EXPECT_EQ(audio.played(AudioPlayer::Effects), (std::vector<std::string>{"clip_victory", "clip_button"}));
  EXPECT_TRUE(audio.played(AudioPlayer::Opponent).empty());
}

TEST_F(NullAudioTest, UnknownIdIsIgnoredAndWarnedOnce) {
  audio.play(AudioPlayer::Effects, "clip_coin");
  EXPECT_FALSE(audio.play(AudioPlayer::Effects, "clip_typo"));
  EXPECT_FALSE(audio.playMusic(AudioPlayer::Effects, "clip_typo", true));
  EXPECT_EQ(audio.current(AudioPlayer::Effects), "clip_coin") << "a bad id must not cut the playing sound";
  // Two failed calls with the same id must leave one warning, so a bad id used every frame cannot
  // flood the log.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Failed to play sound 'clip_typo': unknown sound id");
}

TEST_F(NullAudioTest, VolumeIsPerPlayerClampedAndRecorded) {
  audio.setVolume(AudioPlayer::FightMusic, 0.5f);
  audio.setVolume(AudioPlayer::Effects, 3.0f);
  // NaN compares false with everything, so an ordinary range clamp can let it through. It has to
  // come out as silence.
  audio.setVolume(AudioPlayer::Opponent, std::nanf(""));
  EXPECT_EQ(audio.volume(AudioPlayer::FightMusic), 0.5f);
  EXPECT_EQ(audio.volume(AudioPlayer::Effects), 1.0f);
  EXPECT_EQ(audio.volume(AudioPlayer::Opponent), 0.0f);
  EXPECT_EQ(audio.volume(AudioPlayer::TrainingMusic), 1.0f);
  // Only the three setVolume calls are recorded; reading a volume adds nothing.
  ASSERT_EQ(audio.history().size(), 3u);
  EXPECT_EQ(audio.history()[0].kind, AudioEvent::Kind::Volume);
  EXPECT_EQ(audio.history()[0].volume, 0.5f);
}

TEST(AudioPlayerNameTest, RoundTripsAndRejectsUnknownNames) {
  // Covers the players by index, so one added without a name that parses back to it fails here.
  for (int i = 0; i < kAudioPlayerCount; ++i) {
    AudioPlayer p{};
    ASSERT_TRUE(parseAudioPlayer(audioPlayerName(AudioPlayer(i)), p));
    EXPECT_EQ(p, AudioPlayer(i));
  }
  AudioPlayer p = AudioPlayer::Effects;
  EXPECT_FALSE(parseAudioPlayer("music", p));
}

}  // namespace
}  // namespace gr
