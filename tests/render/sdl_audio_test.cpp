// The SDL2_mixer backend with SDL's dummy driver (no sound card needed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"

#include "engine/sdl/sdl_audio.h"

namespace gr {
namespace {

// Runs the SDL audio backend without sound hardware by naming SDL's audio driver in the
// environment before open() is called. The fixture gives each of its tests a fresh SdlAudio on the
// dummy driver and skips when even that cannot open. The fallback test builds its own instance
// instead, because it needs a driver name that does not exist. Playback, current clip and volume
// are checked per AudioPlayer.
class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!audio.open()) GTEST_SKIP() << "SDL audio could not open even the dummy driver";
  }
  SdlAudio audio;
};

TEST_F(SdlAudioTest, PlaysLoopsStopsAndKeepsVolumesPerPlayer) {
  EXPECT_EQ(audio.driver(), "dummy");
  ASSERT_TRUE(audio.playMusic(AudioPlayer::FightMusic, "clip_background_fighting", true));
  EXPECT_TRUE(audio.isPlaying(AudioPlayer::FightMusic));
  EXPECT_TRUE(audio.looping(AudioPlayer::FightMusic));
  // Loops, so nothing here depends on how fast the dummy device drains a short sound.
  ASSERT_TRUE(audio.playMusic(AudioPlayer::Effects, "clip_button", true));
  EXPECT_EQ(audio.current(AudioPlayer::Effects), "clip_button");
  ASSERT_TRUE(audio.playMusic(AudioPlayer::Effects, "clip_coin", true));
  EXPECT_EQ(audio.current(AudioPlayer::Effects), "clip_coin") << "a new sound cuts the player's last one";
  EXPECT_TRUE(audio.isPlaying(AudioPlayer::FightMusic)) << "players are independent";
  audio.setVolume(AudioPlayer::FightMusic, 0.5f);
  // Exact comparison works here because 0.5 has an exact float representation.
  EXPECT_EQ(audio.volume(AudioPlayer::FightMusic), 0.5f);
  audio.stop(AudioPlayer::FightMusic);
  EXPECT_FALSE(audio.isPlaying(AudioPlayer::FightMusic));
  // An unknown clip name is an ordinary failure: play() returns false.
  EXPECT_FALSE(audio.play(AudioPlayer::Opponent, "clip_unknown"));
  audio.waitUntilWarm();
  EXPECT_TRUE(audio.play(AudioPlayer::Opponent, "clip_big_hit"));
}

TEST(SdlAudioFallbackTest, UnusableDriverFallsBackToDummyWithAWarning) {
  setenv("SDL_AUDIODRIVER", "no_such_sound_card", 1);
  std::vector<std::string> warnings;
  log::setStderr(false);
  log::setCapture([&](log::Level level, std::string_view, std::string_view message) {
    if (level == log::Level::Warning) warnings.emplace_back(message);
  });
  {
    SdlAudio audio;
    const bool opened = audio.open();
    // The capture lambda holds a reference to the local vector, so it is removed as soon as open()
    // returns, ahead of the skip below that can leave the test early.
    log::setCapture(nullptr);
    log::setStderr(true);
    if (!opened) GTEST_SKIP() << "SDL audio could not open even the dummy driver";
    EXPECT_EQ(audio.driver(), "dummy");
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("Failed to open audio device 'no_such_sound_card'"), std::string::npos) << warnings[0];
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace gr
