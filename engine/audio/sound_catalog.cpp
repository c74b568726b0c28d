/*
 * Holds the table of playable sounds and turns an entry into samples. An entry carries a length
 * and a compose function: synthesize sizes a buffer by the length, lets the function add its
 * tones, then converts the result at the entry's peak. Music entries take their length from the
 * same song data their compose function renders, so tempo changes carry over; effect lengths are
 * typed by hand and must be kept in step with their recipes.
 */
#include "engine/audio/sound_catalog.h"

#include "engine/audio/sound_recipes.h"

namespace gr {

namespace {

// The simulated audio ads' spot: a bright four-bar jingle over a bass pulse, so an ad is
// easy to tell apart from the game's own music.
void audioAdSpot(SynthBuffer& b) {
  // Sixteen beats of 0.25 s fill the 4.0 s given in the catalogue entry; change both together.
  constexpr float kBeat = 0.25f;
  const int melody[] = {72, 76, 79, 84, 83, 79, 76, 79, 77, 81, 84, 81, 79, 76, 72, 0};
  for (int i = 0; i < 16; ++i) {
    if (melody[i] == 0) continue;
    Tone lead{.wave = Wave::Square,
              .start = i * kBeat,
              .length = kBeat * 0.9f,
              .freq = noteHz(melody[i]),
              .gain = 0.3f,
              .env = {0.005f, 0.06f, 0.55f, 0.05f},
              .lowpass = 3500.0f};
    b.add(lead);
  }
  const int bass[] = {48, 48, 53, 55};
  for (int bar = 0; bar < 4; ++bar)
    for (int beat = 0; beat < 4; ++beat)
      b.add({.wave = Wave::Triangle,
             .start = (bar * 4 + beat) * kBeat,
             .length = kBeat * 0.7f,
             .freq = noteHz(bass[bar]),
             .gain = 0.45f,
             .env = pluck(0.18f)});
  // A closing high note over the end of the tune: it starts during the last melody note and ends
  // at 3.95 s, inside the 4 s spot.
  b.add({.wave = Wave::Sine, .start = 3.6f, .length = 0.35f, .freq = noteHz(96), .gain = 0.25f, .env = pluck(0.3f)});
}

}  // namespace

// Built once on first use and constant afterwards, so the pointers findSound returns stay valid
// while the program runs.
const std::vector<SoundSpec>& soundCatalog() {
  using namespace recipes;
  constexpr SoundKind E = SoundKind::Effect;
  constexpr SoundKind M = SoundKind::Music;
  static const std::vector<SoundSpec> catalog = {
      {"clip_button", E, 0.12f, 0.55f, button},
      {"clip_victory", E, 1.4f, 0.8f, victory},
      {"clip_victory2", E, 1.3f, 0.8f, victory2},
      {"clip_victory3", E, 1.3f, 0.8f, victory3},
      {"clip_lose", E, 2.0f, 0.75f, lose},
      {"clip_slap", E, 0.2f, 0.8f, slap},
      {"clip_big_slap", E, 0.45f, 0.9f, bigSlap},
      {"clip_hit", E, 0.25f, 0.8f, hit},
      {"clip_big_hit", E, 0.5f, 0.9f, bigHit},
      {"clip_att_miss", E, 0.32f, 0.6f, attackMiss},
      {"clip_nockout", E, 1.4f, 0.8f, knockout},
      {"clip_finish_him", E, 1.3f, 0.9f, finishHim},
      {"clip_jump", E, 0.25f, 0.55f, jump},
      {"clip_toilet", E, 1.6f, 0.6f, toilet},
      {"clip_lift", E, 0.4f, 0.6f, lift},
      {"clip_squat", E, 0.3f, 0.5f, squat},
      {"clip_punch", E, 0.25f, 0.7f, punch},
      {"clip_punch2", E, 0.25f, 0.7f, punch2},
      {"clip_treadmill", E, 0.42f, 0.45f, treadmill},
      {"clip_coin", E, 0.35f, 0.55f, coin},
      {"clip_upgrade", E, 0.8f, 0.65f, upgrade},
      {"clip_eating", E, 0.55f, 0.6f, eating},
      {"clip_love_protein", E, 0.9f, 0.65f, loveProtein},
      {"clip_footstep", E, 0.1f, 0.35f, footstep},
      {"clip_exit", E, 0.2f, 0.5f, exitBlip},
      {"clip_person_view", E, 0.55f, 0.55f, whistle},
      {"clip_smile", E, 0.45f, 0.55f, smile},
      {"clip_audio_ad", E, 4.0f, 0.6f, audioAdSpot},
      {"clip_background_training", M, trainingSeconds(), 0.6f, training},
      {"clip_background_training2", M, training2Seconds(), 0.6f, training2},
      {"clip_background_fighting", M, fightingSeconds(), 0.65f, fighting},
  };
  return catalog;
}

// Compares text, not pointers, and the first match wins, so a second entry with the same id would
// not be found.
const SoundSpec* findSound(std::string_view id) {
  for (const SoundSpec& spec : soundCatalog())
    if (id == spec.id) return &spec;
  return nullptr;
}

PcmBuffer synthesize(const SoundSpec& spec) {
  SynthBuffer buffer(spec.seconds);
  buffer.setWrap(spec.kind == SoundKind::Music);
  spec.compose(buffer);
  return buffer.toPcm(spec.peak);
}

}  // namespace gr
