#pragma once
// Synth: the small toolkit our sounds are made with. Everything is synthesized in code from
// oscillators, noise, envelopes and one-pole filters into a float mix, then normalised to
// 16-bit PCM, so the game ships no audio files and tests can read every sample.
// - Deterministic: noise comes from a seeded generator, never from the clock or rand().
// - Square, saw and triangle are band-limited (stb_hexwave), so high notes do not alias.
#include <cstdint>
#include <vector>

namespace gr {

inline constexpr int kSynthRate = 44100;

// Mono 16-bit PCM.
struct PcmBuffer {
  int sampleRate = kSynthRate;
  std::vector<int16_t> samples;
  float seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Attack, decay to sustain, hold, release; times in seconds, levels 0..1.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.0f;
  float sustain = 1.0f;
  float release = 0.05f;
  float level(float t, float length) const;
};

inline Envelope pluck(float decay) { return {0.002f, decay, 0.0f, 0.01f}; }

struct Tone {
  Wave wave = Wave::Sine;
  float start = 0.0f;    // seconds
  float length = 0.1f;   // seconds
  float freq = 440.0f;   // Hz at the start...
  float freqEnd = 0.0f;  // ...and at the end (0: constant), swept exponentially
  float gain = 0.5f;
  Envelope env{};
  float vibratoHz = 0.0f;     // pitch wobble
  float vibratoDepth = 0.0f;  // fraction of the pitch
  float lowpass = 0.0f;       // one-pole cutoff in Hz (0: off)
  float highpass = 0.0f;      // one-pole cutoff in Hz (0: off)
  float tremoloHz = 0.0f;     // amplitude wobble (0: off), depth 1
  uint32_t seed = 1;          // noise only
};

class SynthBuffer {
 public:
  explicit SynthBuffer(float seconds, int sampleRate = kSynthRate);

  void add(const Tone& tone);
  // The same tone at a few pitches (a chord or a detuned unison).
  void chord(Tone tone, std::initializer_list<float> freqs);
  // Loops: what rings past the end comes round to the start, so the seam is seamless.
  void setWrap(bool wrap) { wrap_ = wrap; }
  float seconds() const { return static_cast<float>(mix_.size()) / rate_; }
  int sampleRate() const { return rate_; }
  const std::vector<float>& mix() const { return mix_; }
  // Scales the mix so its loudest sample is `peak` of full scale (never clips), with a
  // 2 ms fade at both ends against clicks (not for wrapped loops).
  PcmBuffer toPcm(float peak) const;

 private:
  int rate_;
  bool wrap_ = false;
  std::vector<float> mix_;
  std::vector<float> scratch_;  // one tone's raw oscillator, reused
};

float noteHz(int midiNote);

}  // namespace gr
