/*
 * Renders tones into a float mix and turns that mix into 16-bit samples. SynthBuffer::add writes
 * the raw oscillator into scratch_, then a second pass filters it, applies the gain and sums it
 * into mix_. Pitch and gain are refreshed per block of kBlock samples. toPcm rescales the whole
 * mix, so only the balance between tones reaches the output. Both add and toPcm read wrap_, so
 * setWrap belongs before the first add.
 */
#include "engine/audio/synth.h"

// stb_hexwave declares its C functions without extern "C".
extern "C" {
#include <stb_hexwave.h>
}

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace gr {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr int kBlepWidth = 32;
constexpr int kBlepOversample = 16;
constexpr int kBlock = 32;  // samples between pitch and gain updates

// hexwave keeps its step tables in library globals; they are filled once, never change after,
// and live in this static buffer so the library allocates nothing.
void initHexwave() {
  static std::array<float, 4 * kBlepWidth*(kBlepOversample + 1)> tables;
  static std::once_flag once;
  std::call_once(once, [] { hexwave_init(kBlepWidth, kBlepOversample, tables.data()); });
}

// A zero state would stay zero through every shift, so add swaps seed 0 for 1. Dividing by 2^31
// and subtracting 1 maps the state onto -1 to 1.
struct NoiseSource {
  uint32_t state;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// Each step moves value a fixed share towards the input: at 44100 Hz a 1000 Hz cutoff gives about
// 0.13. A cutoff of 0 leaves the output at 0, so add tests the cutoff before filtering.
struct OnePole {
  float coefficient = 0.0f;
  float value = 0.0f;
  OnePole(float cutoff, int rate) {
    if (cutoff > 0.0f) coefficient = 1.0f - std::exp(-kTwoPi * cutoff / rate);
  }
  float lowpass(float x) { return value += coefficient * (x - value); }
};

}  // namespace

float Envelope::level(float t, float length) const {
  if (t < 0.0f || t >= length) return 0.0f;
  float a = 1.0f;
  if (t < attack) {
    a = t / attack;
  } else if (t < attack + decay) {
    // With attack 0.1, decay 0.2 and sustain 0.5, t = 0.2 gives k = 0.5 and a level of 1 - 0.5 *
    // 0.75 = 0.625.
    const float k = (t - attack) / decay;
    a = 1.0f + (sustain - 1.0f) * (1.0f - (1.0f - k) * (1.0f - k));  // fast start, soft landing
  } else {
    a = sustain;
  }
  // Release counts back from the end and multiplies what the earlier phases gave, so a tone
  // shorter than its attack still fades out.
  const float untilEnd = length - t;
  if (release > 0.0f && untilEnd < release) a *= untilEnd / release;
  return a;
}

float noteHz(int midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f); }

SynthBuffer::SynthBuffer(float seconds, int sampleRate)
    : rate_(sampleRate), mix_(static_cast<size_t>(std::max(0.0f, seconds) * sampleRate), 0.0f) {}

void SynthBuffer::add(const Tone& tone) {
  const int size = static_cast<int>(mix_.size());
  const int first = static_cast<int>(tone.start * rate_);
  int count = static_cast<int>(tone.length * rate_);
  // With wrap the count may exceed the buffer; the mixing loop then goes round more than once.
  if (!wrap_) count = std::min(count, size - first);
  if (first < 0 || first >= size || count <= 0 || tone.freq <= 0.0f) return;

  // Render the raw oscillator in blocks so sweeps and vibrato stay smooth.
  if (scratch_.size() < static_cast<size_t>(count)) scratch_.resize(count);
  float* raw = scratch_.data();
  // In log space, equal times give equal pitch ratios: 440 to 880 Hz passes 622 Hz halfway.
  const float sweep = tone.freqEnd > 0.0f ? std::log(tone.freqEnd / tone.freq) : 0.0f;
  auto freqAt = [&](int i) {
    float f = tone.freq;
    if (sweep != 0.0f) f *= std::exp(sweep * (static_cast<float>(i) / count));
    if (tone.vibratoHz > 0.0f) f *= 1.0f + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * i / rate_);
    return f;
  };
  if (tone.wave == Wave::Sine) {
    // Pitch is refreshed per block; inside a block the phasor is rotated, keeping sin/exp off
    // the per-sample path.
    double phase = 0.0;
    for (int i = 0; i < count; i += kBlock) {
      const double step = kTwoPi * double(freqAt(i)) / rate_;
      double c = std::cos(phase), sn = std::sin(phase);
      const double rc = std::cos(step), rs = std::sin(step);
      const int end = std::min(count, i + kBlock);
      for (int k = i; k < end; ++k) {
        raw[k] = static_cast<float>(sn);
        const double nc = c * rc - sn * rs;
        sn = sn * rc + c * rs;
        c = nc;
      }
      // Advancing the phase from step, not from the rotated pair, keeps rounding error from
      // building up across blocks.
      phase = std::fmod(phase + step * (end - i), double(kTwoPi));
    }
  } else if (tone.wave == Wave::Noise) {
    NoiseSource noise{tone.seed ? tone.seed : 1u};
    for (int i = 0; i < count; ++i) raw[i] = noise.next();
  } else {
    initHexwave();
    HexWave osc;
    switch (tone.wave) {
      case Wave::Square: hexwave_create(&osc, 1, 0.0f, 1.0f, 0.0f); break;
      case Wave::Saw: hexwave_create(&osc, 1, 0.0f, 0.0f, 0.0f); break;
      default: hexwave_create(&osc, 1, 0.5f, 0.0f, 0.0f); break;
    }
    for (int i = 0; i < count; i += kBlock) {
      const int n = std::min(kBlock, count - i);
      hexwave_generate_samples(raw + i, n, &osc, freqAt(i) / rate_);
    }
  }

  OnePole low(tone.lowpass, rate_), high(tone.highpass, rate_);
  // Taken from the trimmed count, so a tone cut by the buffer's end still gets its release.
  const float length = static_cast<float>(count) / rate_;
  auto gainAt = [&](int i) {
    const float t = static_cast<float>(i) / rate_;
    float g = tone.gain * tone.env.level(t, length);
    if (tone.tremoloHz > 0.0f) g *= 0.5f + 0.5f * std::sin(kTwoPi * tone.tremoloHz * t);
    return g;
  };
  // The gain is exact at block edges and linear in between: inaudible, and cheap.
  float g0 = gainAt(0);
  int out = first;
  for (int i = 0; i < count; i += kBlock) {
    const int end = std::min(count, i + kBlock);
    // At index count the envelope is already 0, so the last block aims at the last sample's gain.
    const float g1 = gainAt(end == count ? count - 1 : end);
    const float dg = (g1 - g0) / kBlock;
    float g = g0;
    for (int k = i; k < end; ++k, g += dg) {
      float x = raw[k];
      if (tone.lowpass > 0.0f) x = low.lowpass(x);
      if (tone.highpass > 0.0f) x -= high.lowpass(x);
      mix_[out] += x * g;
      if (++out == size) out = 0;
    }
    g0 = g1;
  }
}

void SynthBuffer::chord(Tone tone, std::initializer_list<float> freqs) {
  const float f0 = tone.freq, end = tone.freqEnd;
  for (float f : freqs) {
    tone.freq = f;
    // Keeps the sweep's ratio: 440 to 880 becomes 660 to 1320.
    tone.freqEnd = end > 0.0f ? end * f / f0 : 0.0f;
    add(tone);
    ++tone.seed;
  }
}

PcmBuffer SynthBuffer::toPcm(float peak) const {
  PcmBuffer pcm;
  pcm.sampleRate = rate_;
  pcm.samples.resize(mix_.size());
  float loudest = 0.0f;
  for (float x : mix_) loudest = std::max(loudest, std::fabs(x));
  const float gain = loudest > 0.0f ? std::clamp(peak, 0.0f, 1.0f) * 32767.0f / loudest : 0.0f;
  // At 44100 Hz the fade is 88 samples; a buffer under twice that uses half its size, so the two
  // fades do not overlap.
  const size_t fade = wrap_ ? 0 : std::min(mix_.size() / 2, static_cast<size_t>(rate_ / 500));
  for (size_t i = 0; i < mix_.size(); ++i) {
    float x = mix_[i] * gain;
    if (i < fade) x *= static_cast<float>(i) / fade;
    if (mix_.size() - i <= fade) x *= static_cast<float>(mix_.size() - i - 1) / fade;
    pcm.samples[i] = static_cast<int16_t>(std::lround(std::clamp(x, -32767.0f, 32767.0f)));
  }
  return pcm;
}

}  // namespace gr
