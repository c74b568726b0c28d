// Effect recipes: short, bright and cartoonish, to sit on top of the music.
#include <initializer_list>

#include "engine/audio/sound_recipes.h"

namespace gr::recipes {

namespace {

// C major scale notes used by the jingles (MIDI numbers).
constexpr int C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83, C6 = 84, E6 = 88, G6 = 91;
// Four neighbouring semitones, 67 down to 64, for the slide in lose; Fs4 lies outside the C major
// scale.
constexpr int G4 = 67, Fs4 = 66, F4 = 65, E4 = 64;

// Covers the common fields and leaves filters, vibrato and glide at the Tone defaults; callers
// that need them set them on the result before adding it.
Tone note(Wave wave, float start, float length, int midi, float gain, Envelope env) {
  return Tone{.wave = wave, .start = start, .length = length, .freq = noteHz(midi), .gain = gain, .env = env};
}

// A low, pitch-dropping sine: the body of every hit and thump.
Tone thump(float start, float length, float from, float to, float gain) {
  // The envelope time follows the length, so a 0.2 s thump gets pluck(0.16) and callers tune one
  // number.
  return Tone{.wave = Wave::Sine,
              .start = start,
              .length = length,
              .freq = from,
              .freqEnd = to,
              .gain = gain,
              .env = pluck(length * 0.8f)};
}

// Lowpass comes before highpass, and swapping the two floats would still compile. Each noise layer
// in these recipes has its own seed (3 to 23, and 30 to 32 for crunches), so layers and bites do
// not repeat one another; give a new layer an unused one.
Tone noise(float start, float length, float gain, Envelope env, float lowpass, float highpass, uint32_t seed) {
  return Tone{.wave = Wave::Noise,
              .start = start,
              .length = length,
              .freq = 1.0f,
              .gain = gain,
              .env = env,
              .lowpass = lowpass,
              .highpass = highpass,
              .seed = seed};
}

// A square lead and a triangle an octave down: the brassy voice of the jingles.
void jingleNote(SynthBuffer& b, float start, float length, int midi, float gain) {
  Tone lead = note(Wave::Square, start, length, midi, gain, {0.005f, 0.08f, 0.6f, 0.06f});
  lead.lowpass = 4000.0f;
  b.add(lead);
  // Twelve semitones down halves the frequency, adding body below the lead at 0.8 of its gain.
  b.add(note(Wave::Triangle, start, length, midi - 12, gain * 0.8f, {0.005f, 0.1f, 0.7f, 0.06f}));
}

void arpeggio(SynthBuffer& b, float start, float step, std::initializer_list<int> notes, float gain) {
  float t = start;
  for (int n : notes) {
    // Notes last 1.6 steps, so each runs into the next: with a step of 0.11 s a note is 0.176 s
    // long.
    jingleNote(b, t, step * 1.6f, n, gain);
    t += step;
  }
}

void bell(SynthBuffer& b, float start, float freq, float gain) {
  // Rows are frequency ratio, gain and decay time. The ratios are not whole numbers, which gives
  // the metallic colour, and higher partials are quieter and shorter. At 880 Hz the second one is
  // 880 * 2.76 = 2429 Hz.
  const float partials[][3] = {{1.0f, 0.6f, 0.9f}, {2.76f, 0.25f, 0.45f}, {5.4f, 0.12f, 0.22f}};
  for (const auto& p : partials)
    b.add({.wave = Wave::Sine,
           .start = start,
           .length = p[2] + 0.05f,
           .freq = freq * p[0],
           .gain = gain * p[1],
           .env = pluck(p[2])});
}

void crunch(SynthBuffer& b, float start, uint32_t seed) {
  b.add(noise(start, 0.09f, 0.7f, pluck(0.07f), 2500.0f, 300.0f, seed));
  b.add(thump(start, 0.06f, 180.0f, 90.0f, 0.3f));
}

}  // namespace

void button(SynthBuffer& b) {
  b.add({.wave = Wave::Sine, .length = 0.1f, .freq = 1100.0f, .freqEnd = 700.0f, .gain = 0.8f, .env = pluck(0.08f)});
  b.add(noise(0.0f, 0.015f, 0.3f, pluck(0.012f), 0.0f, 3000.0f, 7));
}

void victory(SynthBuffer& b) {
  arpeggio(b, 0.0f, 0.11f, {G4, C5, E5, G5}, 0.3f);
  // The chord lands on the next arpeggio step, 4 * 0.11 = 0.44 s, and ends at 1.34 s of the 1.4 s
  // entry.
  for (int n : {C5, E5, G5, C6}) jingleNote(b, 0.44f, 0.9f, n, 0.16f);
  b.add(noise(0.44f, 0.8f, 0.15f, pluck(0.7f), 0.0f, 5000.0f, 11));  // cymbal
}

void victory2(SynthBuffer& b) {
  arpeggio(b, 0.0f, 0.09f, {C5, C5, C5}, 0.3f);
  for (int n : {G4, C5, E5, G5}) jingleNote(b, 0.3f, 0.95f, n, 0.18f);
  b.add(thump(0.3f, 0.3f, 120.0f, 50.0f, 0.5f));
}

void victory3(SynthBuffer& b) {
  arpeggio(b, 0.0f, 0.05f, {C5, D5, E5, F5, G5, A5, B5, C6}, 0.25f);
  // Eight steps of 0.05 s end at 0.40, so the chord follows almost at once while the last run note
  // is still sounding.
  for (int n : {E5, G5, C6, E6}) jingleNote(b, 0.42f, 0.85f, n, 0.15f);
  b.add(noise(0.42f, 0.8f, 0.18f, pluck(0.6f), 0.0f, 4500.0f, 13));
}

void lose(SynthBuffer& b) {  // the sad trombone: wah, wah, wah, waaah
  const int notes[] = {G4, Fs4, F4, E4};
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    Tone t = note(Wave::Saw, i * 0.36f, last ? 1.2f : 0.33f, notes[i], 0.35f, {0.04f, 0.1f, 0.8f, last ? 0.4f : 0.08f});
    t.lowpass = 1100.0f;
    // Vibrato goes on the long final note alone; the three short ones stay straight.
    if (last) t.vibratoHz = 5.5f, t.vibratoDepth = 0.025f;
    b.add(t);
  }
}

void slap(SynthBuffer& b) {
  b.add(noise(0.0f, 0.12f, 1.0f, pluck(0.06f), 0.0f, 1500.0f, 3));
  b.add(noise(0.0f, 0.05f, 0.6f, pluck(0.02f), 6000.0f, 0.0f, 4));
}

// Heavier than slap: the noise reaches down to 1000 Hz instead of 1500, a thump adds weight, and a
// quiet tail runs from 0.03 to 0.43 s.
void bigSlap(SynthBuffer& b) {
  b.add(noise(0.0f, 0.18f, 1.0f, pluck(0.1f), 0.0f, 1000.0f, 5));
  b.add(thump(0.0f, 0.2f, 160.0f, 70.0f, 0.8f));
  b.add(noise(0.03f, 0.4f, 0.25f, pluck(0.3f), 2500.0f, 200.0f, 6));
}

void hit(SynthBuffer& b) {
  b.add(thump(0.0f, 0.22f, 130.0f, 45.0f, 1.0f));
  b.add(noise(0.0f, 0.08f, 0.6f, pluck(0.06f), 1800.0f, 0.0f, 8));
}

void bigHit(SynthBuffer& b) {
  b.add(thump(0.0f, 0.45f, 110.0f, 35.0f, 1.0f));
  b.add(noise(0.0f, 0.25f, 0.7f, pluck(0.2f), 1200.0f, 0.0f, 9));
  Tone crunchy = note(Wave::Square, 0.0f, 0.18f, 40, 0.3f, pluck(0.15f));
  crunchy.lowpass = 400.0f;
  b.add(crunchy);
}

void attackMiss(SynthBuffer& b) {  // a whoosh through the air
  b.add(noise(0.0f, 0.3f, 0.8f, {0.12f, 0.15f, 0.0f, 0.02f}, 2500.0f, 400.0f, 10));
  // The brighter layer enters 0.05 s late and both end at 0.3 s, so the whoosh opens up as it
  // passes.
  b.add(noise(0.05f, 0.25f, 0.4f, {0.1f, 0.12f, 0.0f, 0.02f}, 5000.0f, 1500.0f, 12));
}

void knockout(SynthBuffer& b) {  // the ring bell, twice
  bell(b, 0.0f, 880.0f, 1.0f);
  // The first strike's lowest partial is 0.95 s long, so it still rings under the second. The last
  // tone ends at 0.35 + 0.95 = 1.3 s, inside the 1.4 s entry.
  bell(b, 0.35f, 880.0f, 1.0f);
}

void finishHim(SynthBuffer& b) {  // a dark brass stab and a big drum
  Tone brass = note(Wave::Saw, 0.0f, 1.1f, 45, 0.25f, {0.01f, 0.3f, 0.6f, 0.35f});
  brass.lowpass = 900.0f;
  brass.freqEnd = noteHz(44);
  // The last pitch is note 57 again, 0.6% sharp. The pair beats slowly, about 1.3 times a second
  // at 220 Hz, which thickens the stab.
  b.chord(brass, {noteHz(45), noteHz(52), noteHz(57), noteHz(57) * 1.006f});
  b.add(thump(0.0f, 0.5f, 90.0f, 40.0f, 1.0f));
  b.add(noise(0.0f, 0.9f, 0.2f, pluck(0.6f), 0.0f, 5000.0f, 14));
}

void jump(SynthBuffer& b) {
  // The pitch triples from 220 to 660 Hz, and this rise is what makes the boing.
  Tone boing{.wave = Wave::Square,
             .length = 0.22f,
             .freq = 220.0f,
             .freqEnd = 660.0f,
             .gain = 0.5f,
             .env = {0.005f, 0.18f, 0.0f, 0.02f}};
  boing.lowpass = 3000.0f;
  b.add(boing);
}

void toilet(SynthBuffer& b) {  // a flush: rushing water with a gurgle
  b.add(noise(0.0f, 1.6f, 0.8f, {0.3f, 0.5f, 0.5f, 0.7f}, 900.0f, 80.0f, 15));
  Tone gurgle = noise(0.2f, 1.2f, 0.5f, {0.2f, 0.3f, 0.6f, 0.5f}, 400.0f, 0.0f, 16);
  // Tremolo pulses the low noise into bubbles. The gurgle and the rising sine both end at 1.4 s,
  // leaving the rush alone for the last 0.2 s.
  gurgle.tremoloHz = 9.0f;
  b.add(gurgle);
  b.add({.wave = Wave::Sine,
         .start = 0.9f,
         .length = 0.5f,
         .freq = 200.0f,
         .freqEnd = 500.0f,
         .gain = 0.15f,
         .env = {0.05f, 0.3f, 0.2f, 0.1f},
         .tremoloHz = 14.0f});
}

void lift(SynthBuffer& b) {  // plates clanking on the bar
  // Unlike the table in bell, the first column is in Hz, not a ratio, and the third is again the
  // decay time.
  const float partials[][3] = {{520.0f, 0.5f, 0.25f}, {1390.0f, 0.3f, 0.12f}, {2730.0f, 0.2f, 0.07f}};
  for (const auto& p : partials)
    b.add({.wave = Wave::Sine, .length = p[2] + 0.05f, .freq = p[0], .gain = p[1], .env = pluck(p[2])});
  b.add(thump(0.0f, 0.15f, 90.0f, 50.0f, 0.6f));
  b.add(noise(0.0f, 0.02f, 0.3f, pluck(0.015f), 0.0f, 2000.0f, 17));
}

void squat(SynthBuffer& b) {  // a short "hup" of effort
  Tone voice{.wave = Wave::Saw,
             .length = 0.25f,
             .freq = 140.0f,
             .freqEnd = 185.0f,
             .gain = 0.6f,
             .env = {0.02f, 0.2f, 0.0f, 0.03f}};
  voice.lowpass = 700.0f;
  b.add(voice);
  // The same glide is added again with a higher cutoff and a third of the gain, so a little
  // brightness sits over the dark voice.
  voice.lowpass = 1600.0f;
  voice.gain = 0.2f;
  b.add(voice);
}

void punch(SynthBuffer& b) {  // a fist into the sandbag
  b.add(thump(0.0f, 0.2f, 95.0f, 55.0f, 1.0f));
  b.add(noise(0.0f, 0.1f, 0.6f, pluck(0.08f), 900.0f, 0.0f, 18));
}

// A lower, slightly longer thump than punch, so the two differ when mixed in play.
void punch2(SynthBuffer& b) {
  b.add(thump(0.0f, 0.22f, 80.0f, 48.0f, 1.0f));
  b.add(noise(0.0f, 0.12f, 0.5f, pluck(0.09f), 1400.0f, 0.0f, 19));
  b.add(noise(0.0f, 0.03f, 0.35f, pluck(0.02f), 0.0f, 2000.0f, 20));  // leather
}

void treadmill(SynthBuffer& b) {  // belt whirr under two soft strides
  b.add(noise(0.0f, 0.42f, 0.35f, {0.03f, 0.0f, 1.0f, 0.08f}, 300.0f, 40.0f, 21));
  Tone motor = note(Wave::Square, 0.0f, 0.42f, 45, 0.08f, {0.03f, 0.0f, 1.0f, 0.08f});
  motor.lowpass = 300.0f;
  b.add(motor);
  b.add(thump(0.0f, 0.08f, 70.0f, 45.0f, 0.7f));
  // The second stride falls at half of the 0.42 s clip, so back-to-back plays keep an even 0.21 s
  // pace.
  b.add(thump(0.21f, 0.08f, 70.0f, 45.0f, 0.6f));
}

void coin(SynthBuffer& b) {
  b.add(note(Wave::Square, 0.0f, 0.07f, B5, 0.35f, {0.002f, 0.0f, 1.0f, 0.005f}));
  // Starts exactly where the first note ends and fills the entry to 0.07 + 0.28 = 0.35 s.
  b.add(note(Wave::Square, 0.07f, 0.28f, E6, 0.35f, pluck(0.26f)));
  b.add(note(Wave::Sine, 0.07f, 0.28f, E6 + 12, 0.15f, pluck(0.2f)));
}

void upgrade(SynthBuffer& b) {
  float t = 0.0f;
  for (int n : {C5, E5, G5, C6, E6}) {
    b.add(note(Wave::Triangle, t, 0.3f, n, 0.4f, pluck(0.25f)));
    b.add(note(Wave::Square, t, 0.12f, n + 12, 0.08f, pluck(0.1f)));
    t += 0.06f;
  }
  // Five steps of 0.06 s bring the run to 0.3 s, where this chord takes over and ends at 0.8 s,
  // the full entry length.
  for (int n : {C6, E6, G6}) b.add(note(Wave::Sine, 0.3f, 0.5f, n, 0.2f, {0.01f, 0.4f, 0.0f, 0.05f}));
}

void eating(SynthBuffer& b) {
  // The bites start at 0, 0.17 and 0.34 s; the last is over by 0.43 s, which loveProtein counts on
  // when its sparkle enters at 0.45 s.
  for (int i = 0; i < 3; ++i) crunch(b, i * 0.17f, 30 + i);
}

void loveProtein(SynthBuffer& b) {
  eating(b);
  const int sparkle[] = {E6, G6, C6 + 12};
  for (int i = 0; i < 3; ++i) b.add(note(Wave::Sine, 0.45f + i * 0.08f, 0.4f, sparkle[i], 0.3f, pluck(0.35f)));
}

void footstep(SynthBuffer& b) {
  b.add(noise(0.0f, 0.07f, 0.6f, pluck(0.05f), 700.0f, 0.0f, 22));
  b.add(thump(0.0f, 0.06f, 100.0f, 60.0f, 0.5f));
}

void exitBlip(SynthBuffer& b) {
  b.add(note(Wave::Sine, 0.0f, 0.07f, B5, 0.6f, pluck(0.06f)));
  // Falls seven semitones, where coin rises, so leaving sounds unlike a reward.
  b.add(note(Wave::Sine, 0.07f, 0.12f, E5, 0.6f, pluck(0.1f)));
}

void whistle(SynthBuffer& b) {  // the referee's whistle
  // At 30 Hz the vibrato is too quick to hear as a wobble and comes across as a trill.
  b.add({.wave = Wave::Sine,
         .length = 0.5f,
         .freq = 2900.0f,
         .gain = 0.6f,
         .env = {0.01f, 0.0f, 1.0f, 0.08f},
         .vibratoHz = 30.0f,
         .vibratoDepth = 0.03f});
  b.add(noise(0.0f, 0.5f, 0.1f, {0.01f, 0.0f, 1.0f, 0.08f}, 0.0f, 4000.0f, 23));
}

void smile(SynthBuffer& b) {
  b.add({.wave = Wave::Sine,
         .length = 0.2f,
         .freq = noteHz(C6),
         .gain = 0.5f,
         .env = pluck(0.18f),
         .vibratoHz = 12.0f,
         .vibratoDepth = 0.01f});
  // Enters at 0.15 s while the first note lasts until 0.2 s, so the two chirps join into one
  // rising gesture.
  b.add({.wave = Wave::Sine,
         .start = 0.15f,
         .length = 0.28f,
         .freq = noteHz(E6),
         .gain = 0.5f,
         .env = pluck(0.25f),
         .vibratoHz = 12.0f,
         .vibratoDepth = 0.01f});
}

}  // namespace gr::recipes
