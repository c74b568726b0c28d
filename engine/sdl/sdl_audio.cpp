/*
 * Plays every player's sound on a mixer channel of its own, from samples synthesized once and kept
 * in the device's format. Opening the device records that format and then starts a worker; the
 * worker and a play request both fill one map of finished sounds under a mutex, and whichever
 * stores a sound first wins. Playing, stopping and asking whether a sound still plays go to the
 * mixer while the device is open, and otherwise to a per-player end time checked against the
 * clock. Closing joins the worker before anything it uses is torn down.
 */
#include "engine/sdl/sdl_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/audio/sound_catalog.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"

namespace gr {

// A sound converted to the device format; the mixer chunk points into `bytes`.
struct SdlAudio::Chunk {
  std::vector<uint8_t> bytes;
  Mix_Chunk* chunk = nullptr;
  // Frees only the mixer's small header: a chunk made by Mix_QuickLoad_RAW does not own its
  // samples. `bytes` is destroyed after this body has run, so the header never outlives them.
  ~Chunk() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

namespace {
// The enum value serves both as mixer channel and as index into silentEnd_, so it must stay below
// kAudioPlayerCount.
int channelOf(AudioPlayer p) { return static_cast<int>(p); }
}  // namespace

SdlAudio::SdlAudio() = default;

SdlAudio::~SdlAudio() { close(); }

// A null driver leaves the choice to SDL and the environment; a named one overwrites
// SDL_AUDIODRIVER, which SDL reads when the subsystem starts.
bool SdlAudio::openWith(const char* driver, std::string* error) {
  if (driver) SDL_setenv("SDL_AUDIODRIVER", driver, 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  subsystem_ = true;
  // Mono: every sound is synthesized mono, and stereo chunks would only double the ~30 MB the
  // music loops take; SDL spreads the one channel over the speakers.
  if (Mix_OpenAudio(kSynthRate, AUDIO_S16SYS, 1, 1024) != 0) {
    *error = Mix_GetError();
    // The subsystem is shut down again so that the next attempt can start it with another driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
  return true;
}

bool SdlAudio::open() {
  if (open_) return true;
  std::string error;
  bool ok = openWith(nullptr, &error);
  if (!ok) {
    const char* current = std::getenv("SDL_AUDIODRIVER");
    log::warning("audio", "Failed to open audio device '" + std::string(current ? current : "default") + "': " + error +
                              "; trying the dummy driver");
    ok = openWith("dummy", &error);
  }
  if (!ok) {
    log::warning("audio", "Failed to open audio device 'dummy': " + error + "; the game carries on silently");
    return false;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  rate_ = frequency, channels_ = channels, format_ = format;
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "";
  Mix_AllocateChannels(kAudioPlayerCount);
  Mix_ReserveChannels(kAudioPlayerCount);  // nothing else may take a player's channel
  // applyVolume does nothing while the device is closed, so levels set before now reach the mixer
  // here.
  for (int i = 0; i < kAudioPlayerCount; ++i) Mix_Volume(i, static_cast<int>(volume(AudioPlayer(i)) * MIX_MAX_VOLUME));
  open_ = true;
  log::info("audio", "Audio open: driver " + driver_ + ", " + std::to_string(rate_) + " Hz, " +
                         std::to_string(channels_) + " channels");
  // Started last, because warm() reads rate_, channels_ and format_ without a lock; they must not
  // change while it runs.
  worker_ = std::thread([this] { warm(); });
  return true;
}

void SdlAudio::close() {
  stopWorker_ = true;
  if (worker_.joinable()) worker_.join();
  if (open_) {
    // Playback stops before the chunks go, since the mixer reads straight from their bytes.
    Mix_HaltChannel(-1);
    {
      std::lock_guard lock(mutex_);
      chunks_.clear();
    }
    Mix_CloseAudio();
    open_ = false;
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

void SdlAudio::waitUntilWarm() {
  if (worker_.joinable()) worker_.join();
}

std::shared_ptr<SdlAudio::Chunk> SdlAudio::convert(const SoundSpec& sound) const {
  const PcmBuffer pcm = synthesize(sound);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, pcm.sampleRate, static_cast<SDL_AudioFormat>(format_),
                        static_cast<Uint8>(channels_), rate_) < 0) {
    log::error("audio", std::string("Failed to convert sound '") + sound.id + "': " + SDL_GetError());
    return nullptr;
  }
  auto chunk = std::make_shared<Chunk>();
  const size_t bytes = pcm.samples.size() * sizeof(int16_t);
  // SDL converts in place, so the buffer must hold the largest intermediate size: 2000 bytes with
  // a len_mult of 2 need 4000. The resize at the end trims it to the converted length.
  chunk->bytes.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(chunk->bytes.data(), pcm.samples.data(), bytes);
  cvt.buf = chunk->bytes.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    log::error("audio", std::string("Failed to convert sound '") + sound.id + "': " + SDL_GetError());
    return nullptr;
  }
  chunk->bytes.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes);
  return chunk;
}

void SdlAudio::warm() {
  for (SoundKind kind : {SoundKind::Effect, SoundKind::Music}) {
    for (const SoundSpec& spec : soundCatalog()) {
      if (stopWorker_) return;
      if (spec.kind != kind) continue;
      {
        std::lock_guard lock(mutex_);
        if (chunks_.count(spec.id)) continue;
      }
      // Synthesis runs outside the lock, so a play request never waits for it. If that request
      // stored the same sound meanwhile, emplace keeps the stored chunk, which may already be
      // playing.
      auto chunk = convert(spec);
      std::lock_guard lock(mutex_);
      chunks_.emplace(spec.id, std::move(chunk));
    }
  }
}

std::shared_ptr<SdlAudio::Chunk> SdlAudio::chunkFor(const SoundSpec& sound) {
  std::shared_ptr<Chunk> chunk;
  {
    std::lock_guard lock(mutex_);
    if (auto it = chunks_.find(sound.id); it != chunks_.end()) chunk = it->second;
  }
  if (!chunk) {
    chunk = convert(sound);
    std::lock_guard lock(mutex_);
    chunk = chunks_.emplace(sound.id, std::move(chunk)).first->second;  // the worker may have won
  }
  // Mixer chunks are made on this thread only; the worker just converts bytes.
  if (chunk && !chunk->chunk)
    chunk->chunk = Mix_QuickLoad_RAW(chunk->bytes.data(), static_cast<Uint32>(chunk->bytes.size()));
  return chunk;
}

void SdlAudio::startSound(AudioPlayer player, const SoundSpec& sound, bool loop) {
  const int i = channelOf(player);
  if (!open_) {
    // A loop never ends by itself; a 2.5 second sound counts as playing until 2.5 seconds from
    // now.
    silentEnd_[i] =
        loop ? std::chrono::steady_clock::time_point::max()
             : std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<float>(sound.seconds));
    return;
  }
  const auto chunk = chunkFor(sound);
  if (!chunk || !chunk->chunk) return;
  Mix_HaltChannel(i);
  if (Mix_PlayChannel(i, chunk->chunk, loop ? -1 : 0) < 0)
    log::warning("audio", std::string("Failed to play sound '") + sound.id + "': " + Mix_GetError());
}

void SdlAudio::stopSound(AudioPlayer player) {
  const int i = channelOf(player);
  if (open_)
    Mix_HaltChannel(i);
  else
    silentEnd_[i] = {};
}

void SdlAudio::applyVolume(AudioPlayer player, float v) {
  // Adding 0.5 rounds to the nearest mixer step: 0.7 of 128 is 89.6 and becomes 90.
  if (open_) Mix_Volume(channelOf(player), static_cast<int>(v * MIX_MAX_VOLUME + 0.5f));
}

bool SdlAudio::soundPlaying(AudioPlayer player) const {
  const int i = channelOf(player);
  if (!open_) return std::chrono::steady_clock::now() < silentEnd_[i];
  return Mix_Playing(i) != 0;
}

}  // namespace gr
