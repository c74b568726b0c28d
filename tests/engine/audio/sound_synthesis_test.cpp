/*
 * Synthesizes the catalogue's sounds and measures the samples, so that a broken recipe fails
 * without anybody listening. A sound goes from its id to a SoundSpec through findSound, then
 * through synthesize to a PcmBuffer, which measure reduces to loudness and peak. The
 * catalogue-wide checks run once per spec as parameterized tests. The rest covers repeatability,
 * the music seam, the synth's building blocks and the bank that caches finished sounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_catalog.h"
#include "engine/audio/synth.h"

namespace gr {
namespace {

// Every sound the game's code names must exist in the catalogue.
const char* const kGameSounds[] = {"clip_button",
                                   "clip_victory",
                                   "clip_victory2",
                                   "clip_victory3",
                                   "clip_lose",
                                   "clip_slap",
                                   "clip_big_slap",
                                   "clip_hit",
                                   "clip_big_hit",
                                   "clip_att_miss",
                                   "clip_nockout",
                                   "clip_finish_him",
                                   "clip_jump",
                                   "clip_toilet",
                                   "clip_lift",
                                   "clip_squat",
                                   "clip_punch",
                                   "clip_punch2",
                                   "clip_treadmill",
                                   "clip_coin",
                                   "clip_upgrade",
                                   "clip_eating",
                                   "clip_love_protein",
                                   "clip_footstep",
                                   "clip_exit",
                                   "clip_person_view",
                                   "clip_smile",
                                   "clip_background_training",
                                   "clip_background_training2",
                                   "clip_background_fighting"};

TEST(SoundCatalogTest, HasEveryGameSoundAndThreeMusicLoops) {
  for (const char* id : kGameSounds) EXPECT_NE(findSound(id), nullptr) << id;
  int music = 0;
  // Adds a bool, so it counts the music entries.
  for (const SoundSpec& s : soundCatalog()) music += s.kind == SoundKind::Music;
  EXPECT_EQ(music, 3);
  EXPECT_EQ(findSound("clip_nope"), nullptr);
}

struct Stats {
  double rms = 0;
  int peak = 0;
  size_t atFullScale = 0;
};

// Samples are widened to int before abs, because -32768 has no positive counterpart in 16 bits.
// The squares are summed in double: one can exceed a billion, so an int would overflow after a
// few. An empty buffer gives 0 rather than a division by zero.
Stats measure(const PcmBuffer& pcm) {
  Stats s;
  double sum = 0;
  for (int16_t v : pcm.samples) {
    sum += double(v) * v;
    s.peak = std::max(s.peak, std::abs(int(v)));
    s.atFullScale += std::abs(int(v)) >= 32767;
  }
  s.rms = pcm.samples.empty() ? 0 : std::sqrt(sum / pcm.samples.size());
  return s;
}

class EverySoundTest : public ::testing::TestWithParam<SoundSpec> {};

TEST_P(EverySoundTest, IsAudibleUnclippedAndAsLongAsItsSpec) {
  const SoundSpec& spec = GetParam();
  const PcmBuffer pcm = synthesize(spec);
  const Stats s = measure(pcm);
  EXPECT_NEAR(pcm.seconds(), spec.seconds, 0.01f);
  EXPECT_GT(s.rms, 500.0) << "too quiet to hear";
  // Together with the next check this pins the peak to one step either side of the target: a peak
  // of 0.8 gives 26213, so 26212 to 26214 pass.
  EXPECT_LE(s.peak, int(spec.peak * 32767) + 1);
  EXPECT_GE(s.peak, int(spec.peak * 32767) - 1) << "normalised to its peak";
  // Also a rule for the catalogue: a spec with a peak of 1.0 would reach 32767 and fail here.
  EXPECT_EQ(s.atFullScale, 0u);
  if (spec.kind == SoundKind::Effect) {  // faded ends: no click when it starts or is cut
    EXPECT_LT(std::abs(pcm.samples.front()), 200);
    EXPECT_LT(std::abs(pcm.samples.back()), 200);
  }
}

// Takes its cases from the catalogue, so a new sound is tested without a change here. The id
// becomes part of the test name, so Google Test needs ids that are unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Catalog, EverySoundTest, ::testing::ValuesIn(soundCatalog()),
                         [](const auto& info) { return std::string(info.param.id); });

TEST(SoundSynthesisTest, SameSpecGivesTheSameSamplesAndVariantsDiffer) {
  const PcmBuffer a = synthesize(*findSound("clip_big_slap"));  // noise-heavy: seeds matter
  const PcmBuffer b = synthesize(*findSound("clip_big_slap"));
  EXPECT_EQ(a.samples, b.samples);
  // Neighbouring variants must differ, otherwise choosing between them would make no audible
  // difference.
  const char* const variants[][2] = {{"clip_victory", "clip_victory2"},
                                     {"clip_victory2", "clip_victory3"},
                                     {"clip_punch", "clip_punch2"},
                                     {"clip_background_training", "clip_background_training2"}};
  for (const auto& pair : variants)
    EXPECT_NE(synthesize(*findSound(pair[0])).samples, synthesize(*findSound(pair[1])).samples) << pair[0];
}

// When a loop restarts, the last sample is followed by the first. That jump may be no larger than
// the largest one between neighbours inside the piece, so the limit adapts to the music instead of
// being a fixed number.
TEST(SoundSynthesisTest, MusicLoopsHaveNoStepAtTheSeam) {
  const PcmBuffer pcm = synthesize(*findSound("clip_background_fighting"));
  int largestStep = 0;
  for (size_t i = 1; i < pcm.samples.size(); ++i)
    largestStep = std::max(largestStep, std::abs(pcm.samples[i] - pcm.samples[i - 1]));
  EXPECT_LE(std::abs(pcm.samples.front() - pcm.samples.back()), largestStep);
}

TEST(SynthTest, SineHasItsPitchAndEnvelopeShapesIt) {
  SynthBuffer b(1.0f);
  // No attack, decay or release and full sustain: the level stays constant, leaving the pitch
  // alone to be measured.
  b.add({.wave = Wave::Sine, .length = 1.0f, .freq = 440.0f, .gain = 0.5f, .env = {0.0f, 0.0f, 1.0f, 0.0f}});
  int crossings = 0;
  // A sine changes sign twice per cycle, so 440 Hz over one second gives about 880 changes; the
  // tolerance of 2 is for the two ends.
  for (size_t i = 1; i < b.mix().size(); ++i) crossings += (b.mix()[i - 1] < 0) != (b.mix()[i] < 0);
  EXPECT_NEAR(crossings, 880, 2);
  // Attack 0.1 s, decay 0.2 s, sustain level 0.5, release 0.1 s, on a note of 1 s. At 0.05 the
  // attack is half done: 0.5. At 0.1 it peaks at 1, and by 0.5 it rests at the sustain level. The
  // release starts at 0.9, so at 0.95 half of 0.5 is left: 0.25.
  const Envelope env{0.1f, 0.2f, 0.5f, 0.1f};
  EXPECT_FLOAT_EQ(env.level(0.05f, 1.0f), 0.5f);
  EXPECT_FLOAT_EQ(env.level(0.1f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(env.level(0.5f, 1.0f), 0.5f);
  EXPECT_NEAR(env.level(0.95f, 1.0f), 0.25f, 1e-4f);
  EXPECT_EQ(env.level(1.0f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(noteHz(69), 440.0f);
  // Note 81 is twelve semitones above 69, one octave, so the frequency doubles.
  EXPECT_NEAR(noteHz(81), 880.0f, 1e-3f);
}

// Scaling to a peak divides by the loudest sample, which is 0 in an empty mix.
TEST(SynthTest, SilentMixStaysSilentInsteadOfDividingByZero) {
  const PcmBuffer pcm = SynthBuffer(0.1f).toPcm(0.8f);
  // Without samples the loop below would pass having checked nothing.
  ASSERT_FALSE(pcm.samples.empty());
  for (int16_t v : pcm.samples) ASSERT_EQ(v, 0);
}

TEST(SoundBankTest, MakesEachSoundOnceAndRefusesUnknownIds) {
  SoundBank bank;
  EXPECT_FALSE(bank.ready("clip_coin"));
  const PcmBuffer* coin = bank.get("clip_coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_TRUE(bank.ready("clip_coin"));
  // The same pointer means that the stored sound was returned, not a newly made one.
  EXPECT_EQ(bank.get("clip_coin"), coin);
  EXPECT_EQ(bank.get("clip_missing"), nullptr);
  // Warming is per kind. The music check works because nothing before it asked this bank for that
  // piece.
  bank.warm(SoundKind::Effect);
  EXPECT_TRUE(bank.ready("clip_button"));
  EXPECT_FALSE(bank.ready("clip_background_fighting"));
}

}  // namespace
}  // namespace gr
