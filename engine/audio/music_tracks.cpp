// Music loops: a tiny step sequencer. Each song is data: tempo, one chord per bar, a melody
// in eighth notes, and sixteen-step patterns for drums, bass and arpeggio.
#include <string_view>
#include <vector>

#include "engine/audio/sound_recipes.h"

namespace gr::recipes {

namespace {

struct Voice {
  Wave wave;
  float gain;
  Envelope env;
  float lowpass;
};

// Songs are filled by position, so field order is part of their format: swapping kick and snare
// here would still compile and play the wrong parts. Chords and melody must not be empty, since
// bar numbers are taken modulo their sizes.
struct Song {
  float bpm;
  int bars;
  std::vector<std::string_view> chords;  // "C", "F#m", one per bar, cycled
  std::vector<std::string_view> melody;  // per bar: 8 tokens "E5", "-" (hold) or "." (rest)
  std::string_view kick, snare, hat;     // 16 steps: 'x' hit, 'o' accent, '.' rest
  std::string_view bass;                 // 16 steps: '1' root, '5' fifth, '8' octave, '.' rest
  std::string_view arp;                  // 16 steps: '1' '3' '5' '8' chord tones, '.' rest
  Voice lead, bassVoice, arpVoice;
};

// Four beats per bar at 60 / bpm seconds each: the fight song gives 8 * 4 * 60 / 150 = 12.8. The
// catalogue takes the loop length from this, so it has to agree with the bar length in render.
float seconds(const Song& s) { return s.bars * 4 * 60.0f / s.bpm; }

// Counts from C because octave numbers change at C: A4 is 9 + 60 = 69 and the C above it, C5, is
// 72. Other characters count as C.
int semitone(char letter) {
  constexpr int table[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  return letter >= 'A' && letter <= 'G' ? table[letter - 'A'] : 0;
}

// "F#5" -> MIDI number; 0 for anything else.
int parseNote(std::string_view token) {
  // The one-character tokens "-" and "." leave here as 0, which melody reads as no new note.
  if (token.size() < 2) return 0;
  int n = semitone(token[0]);
  size_t i = 1;
  if (token[i] == '#')
    ++n, ++i;
  else if (token[i] == 'b')
    --n, ++i;
  if (i >= token.size() || token[i] < '0' || token[i] > '9') return 0;
  // Octave -1 starts at MIDI 0, hence the + 1: F#5 is 5 + 1 + 12 * 6 = 78.
  return n + 12 * (token[i] - '0' + 1);
}

struct Chord {
  int root;  // pitch class
  bool minor;
  // Am has root 9, so in octave 4 '1' is 69, '3' is 72 and '5' is 76. An unknown degree plays the
  // root.
  int tone(char degree, int octave) const {
    const int base = root + 12 * (octave + 1);
    switch (degree) {
      case '3': return base + (minor ? 3 : 4);
      case '5': return base + 7;
      case '8': return base + 12;
      default: return base;
    }
  }
};

Chord parseChord(std::string_view name) {
  Chord c{name.empty() ? 0 : semitone(name[0]), false};
  size_t i = 1;
  if (i < name.size() && name[i] == '#')
    ++c.root, ++i;
  else if (i < name.size() && name[i] == 'b')
    --c.root, ++i;
  c.minor = i < name.size() && name[i] == 'm';
  // Accidentals can leave the range 0..11: Cb gives -1 and wraps to 11, B# gives 12 and wraps to
  // 0. Adding 12 first keeps the remainder from being negative.
  c.root = (c.root + 12) % 12;
  return c;
}

std::vector<std::string_view> tokens(std::string_view bar) {
  std::vector<std::string_view> out;
  size_t pos = 0;
  while (pos < bar.size()) {
    while (pos < bar.size() && bar[pos] == ' ') ++pos;
    const size_t end = bar.find(' ', pos);
    // When no space follows, end is npos and substr clips the oversized count to the rest of the
    // bar. The size check avoids an empty token after trailing spaces.
    if (pos < bar.size()) out.push_back(bar.substr(pos, end - pos));
    pos = end == std::string_view::npos ? bar.size() : end;
  }
  return out;
}

void addNote(SynthBuffer& b, const Voice& v, float start, float length, int midi, float gainScale = 1.0f) {
  Tone t{.wave = v.wave,
         .start = start,
         .length = length,
         .freq = noteHz(midi),
         .gain = v.gain * gainScale,
         .env = v.env,
         .lowpass = v.lowpass};
  b.add(t);
}

void drums(SynthBuffer& b, const Song& s, float barStart, float step, uint32_t seed) {
  for (int i = 0; i < 16; ++i) {
    const float t = barStart + i * step;
    // Differs for each bar and step, since i stays below 31, so noise hits vary within a song
    // while their seeds are the same on every render. First bar, step 4: 31 + 4 = 35.
    const uint32_t n = seed * 31 + i;
    if (i < int(s.kick.size()) && s.kick[i] != '.')
      b.add({.wave = Wave::Sine,
             .start = t,
             .length = 0.2f,
             .freq = 150.0f,
             .freqEnd = 45.0f,
             .gain = 0.9f,
             .env = pluck(0.16f)});
    if (i < int(s.snare.size()) && s.snare[i] != '.') {
      b.add({.wave = Wave::Noise,
             .start = t,
             .length = 0.16f,
             .freq = 1.0f,
             .gain = 0.4f,
             .env = pluck(0.12f),
             .lowpass = 7000.0f,
             .highpass = 800.0f,
             .seed = n});
      b.add({.wave = Wave::Triangle, .start = t, .length = 0.06f, .freq = 190.0f, .gain = 0.25f, .env = pluck(0.05f)});
    }
    if (i < int(s.hat.size()) && s.hat[i] != '.') {
      const bool accent = s.hat[i] == 'o';
      b.add({.wave = Wave::Noise,
             .start = t,
             .length = accent ? 0.12f : 0.04f,
             .freq = 1.0f,
             .gain = accent ? 0.14f : 0.09f,
             .env = pluck(accent ? 0.1f : 0.03f),
             .highpass = 7000.0f,
             .seed = n + 7});
    }
  }
}

void patternVoice(SynthBuffer& b, std::string_view pattern, const Voice& v, const Chord& chord, int octave,
                  float barStart, float step) {
  for (int i = 0; i < int(pattern.size()) && i < 16; ++i) {
    const char c = pattern[i];
    if (c == '.' || c == '-') continue;
    // A '-' after a note holds it, up to the end of the pattern but not into the next bar; after a
    // '.' it is silent.
    int length = 1;
    while (i + length < int(pattern.size()) && pattern[i + length] == '-') ++length;
    addNote(b, v, barStart + i * step, length * step * 0.95f, chord.tone(c, octave));
  }
}

void melody(SynthBuffer& b, const Song& s, int bar, float barStart, float eighth) {
  const std::vector<std::string_view> notes = tokens(s.melody[bar % s.melody.size()]);
  for (size_t i = 0; i < notes.size(); ++i) {
    const int midi = parseNote(notes[i]);
    if (midi == 0) continue;
    // In "E5 - D5 C5" the E5 fills two eighths and is given a length of 2 * 0.92 = 1.84 of them, a
    // little short of where D5 starts.
    size_t length = 1;
    while (i + length < notes.size() && notes[i + length] == "-") ++length;
    addNote(b, s.lead, barStart + i * eighth, length * eighth * 0.92f, midi);
    // A quiet echo an eighth later widens the lead without a reverb.
    addNote(b, s.lead, barStart + (i + 1.5f) * eighth, length * eighth * 0.8f, midi, 0.25f);
  }
}

void render(SynthBuffer& b, const Song& s) {
  const float beat = 60.0f / s.bpm;
  // A step is a sixteenth note: at 150 bpm a beat is 0.4 s, a step 0.1 s and a bar 1.6 s.
  const float step = beat / 4.0f;
  for (int bar = 0; bar < s.bars; ++bar) {
    const float start = bar * 4 * beat;
    const Chord chord = parseChord(s.chords[bar % s.chords.size()]);
    drums(b, s, start, step, static_cast<uint32_t>(bar + 1));
    patternVoice(b, s.bass, s.bassVoice, chord, 2, start, step);
    patternVoice(b, s.arp, s.arpVoice, chord, 4, start, step);
    melody(b, s, bar, start, beat / 2.0f);
  }
}

// The static is built on the first call, which C++ makes thread-safe, and its views point at
// string literals, so they stay valid. Four chords cycle twice under eight melody bars.
const Song& trainingSong() {
  static const Song song{
      118.0f,
      8,
      {"C", "G", "Am", "F"},
      {"E5 G5 C6 G5 E5 G5 A5 G5", "D5 G5 B5 G5 D5 G5 A5 B5", "C6 B5 A5 E5 C5 E5 A5 -", "A5 G5 F5 C5 F5 A5 G5 -",
       "E5 - G5 E5 C6 - B5 A5", "B5 - D6 B5 G5 - A5 B5", "C6 - B5 A5 E5 - D5 C5", "D5 - E5 F5 G5 - - ."},
      "x.......x.x.....",
      "....x.......x...",
      "x.x.x.x.x.x.x.o.",
      "1.1.5.5.1.1.5.8.",
      "1358135813581358",
      {Wave::Square, 0.16f, {0.005f, 0.1f, 0.55f, 0.05f}, 3500.0f},
      {Wave::Triangle, 0.45f, {0.005f, 0.12f, 0.6f, 0.03f}, 0.0f},
      {Wave::Sine, 0.07f, pluck(0.1f), 0.0f}};
  return song;
}

const Song& training2Song() {
  static const Song song{
      126.0f,
      8,
      {"G", "Em", "C", "D"},
      {"G5 . B5 D6 . B5 G5 .", "E5 . G5 B5 . G5 E5 .", "C5 E5 G5 C6 - B5 A5 G5", "F#5 - A5 - D6 - C6 B5",
       "D6 . B5 G5 . B5 D6 G6", "E6 - D6 B5 G5 - E5 -", "E5 G5 C6 E6 D6 C6 B5 A5", "A5 - F#5 - D5 - . ."},
      "x.....x...x.....",
      "....x.......x..x",
      "..x...x...x...o.",
      "1..1..5.1..1..8.",
      "8.5.3.5.8.5.3.5.",
      {Wave::Triangle, 0.3f, {0.005f, 0.12f, 0.5f, 0.05f}, 0.0f},
      {Wave::Square, 0.18f, {0.005f, 0.1f, 0.5f, 0.03f}, 600.0f},
      {Wave::Square, 0.05f, pluck(0.08f), 2500.0f}};
  return song;
}

// Neither the bass nor the arpeggio has a '3', so the minor in Am changes no note here; the melody
// alone sets major or minor.
const Song& fightingSong() {
  static const Song song{
      150.0f,
      8,
      {"Am", "F", "G", "E"},
      {"A4 A4 C5 A4 E5 - D5 C5", "A4 A4 C5 A4 F5 - E5 C5", "B4 B4 D5 B4 G5 - F5 D5", "G#4 B4 E5 G#4 B5 - G#5 E5",
       "A5 - E5 A5 C6 - B5 A5", "A5 - F5 A5 C6 - A5 F5", "G5 - D5 G5 B5 - A5 G5", "G#5 - E5 G#5 B5 - E6 ."},
      "x...x...x...x...",
      "....x.......x...",
      "xxoxxxoxxxoxxxox",
      "1.1.1.1.1.1.8.5.",
      "1...5...8...5...",
      {Wave::Saw, 0.14f, {0.005f, 0.08f, 0.6f, 0.04f}, 2800.0f},
      {Wave::Saw, 0.3f, {0.003f, 0.08f, 0.5f, 0.02f}, 700.0f},
      {Wave::Square, 0.05f, {0.01f, 0.15f, 0.3f, 0.05f}, 1800.0f}};
  return song;
}

}  // namespace

float trainingSeconds() { return seconds(trainingSong()); }
float training2Seconds() { return seconds(training2Song()); }
float fightingSeconds() { return seconds(fightingSong()); }
void training(SynthBuffer& b) { render(b, trainingSong()); }
void training2(SynthBuffer& b) { render(b, training2Song()); }
void fighting(SynthBuffer& b) { render(b, fightingSong()); }

}  // namespace gr::recipes
