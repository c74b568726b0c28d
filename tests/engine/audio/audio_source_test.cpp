/*
 * Drives AudioSource components inside a real Engine and reads the effect back from the null audio
 * backend, which records what was asked of it instead of being listened to. One test sets up a
 * source in code and follows its player through play, volume, one-shot and stop. The other builds
 * sources from scene JSON, once with valid fields and once with a player name that does not exist.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/audio/null/null_audio.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace gr {
namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  // The cast is to a reference, so an engine running another backend throws std::bad_cast here
  // instead of giving a null pointer.
  NullAudio& audio() { return dynamic_cast<NullAudio&>(engine.audio()); }
  Engine engine;
};

TEST_F(AudioSourceTest, PlaysItsClipOnItsPlayerAtItsVolumeThroughTheEngine) {
  Node& node = engine.scene().createNode("Sound_Manager");
  auto& music = node.addComponent<AudioSource>();
  music.clip = "clip_background_training";
  music.player = AudioPlayer::TrainingMusic;
  music.loop = true;
  music.setVolume(0.5f);
  music.play();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(audio().looping(AudioPlayer::TrainingMusic));
  EXPECT_EQ(audio().volume(AudioPlayer::TrainingMusic), 0.5f);
  music.setVolume(0.0f);  // muting around an audio ad reaches a playing player at once
  EXPECT_EQ(audio().volume(AudioPlayer::TrainingMusic), 0.0f);
  // The one-shot goes to the same player and replaces the music there, so the source stops
  // counting as playing although its player is busy. Its own `clip` stays, which lets the next
  // play() bring the music back.
  music.playOneShot("clip_button");
  EXPECT_FALSE(music.isPlaying()) << "another clip now plays on its player";
  EXPECT_EQ(music.clip, "clip_background_training");
  music.play();
  music.stop();
  EXPECT_FALSE(audio().isPlaying(AudioPlayer::TrainingMusic));
}

TEST_F(AudioSourceTest, SceneFileEntryPlaysOnAwakeAndRejectsAnUnknownPlayer) {
  std::vector<std::string> errors;
  // The extra pair of braces makes "components" an array holding one object; nlohmann::json would
  // otherwise read the pairs as the object itself.
  const nlohmann::json desc = {{"name", "Enemy"},
                               {"components",
                                {{{"type", "AudioSource"},
                                  {"clip", "clip_hit"},
                                  {"player", "opponent"},
                                  {"volume", 0.8},
                                  {"playOnAwake", true}}}}};
  ASSERT_NE(engine.scene().instantiate(desc, nullptr, "test.json", &errors), nullptr);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(audio().played(AudioPlayer::Opponent), std::vector<std::string>{"clip_hit"});
  EXPECT_FLOAT_EQ(audio().volume(AudioPlayer::Opponent), 0.8f);

  // The bad entry is expected to log, so stderr is muted around it and turned on again before the
  // ASSERT, which could leave the test early.
  log::setStderr(false);
  const nlohmann::json bad = {{"name", "Bad"}, {"components", {{{"type", "AudioSource"}, {"player", "music"}}}}};
  engine.scene().instantiate(bad, nullptr, "test.json", &errors);
  log::setStderr(true);
  // The list is the one found empty above, so the single entry comes from the bad node.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("unknown player 'music'"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace gr
