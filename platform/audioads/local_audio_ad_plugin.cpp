/*
 * Runs one simulated audio ad at a time through Idle, Requested and Playing. The request delay and
 * the ad's duration are successive timers on the shared clock, both kept in timer_. The state
 * changes before listeners are told, so a listener that hears of a failure or a completion can
 * request the next ad at once.
 */
#include "platform/audioads/local_audio_ad_plugin.h"

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/engine.h"

namespace platform {
namespace {
constexpr const char* kLog = "audio_ads";
constexpr gr::AudioPlayer kAdPlayer = gr::AudioPlayer::Opponent;
}  // namespace

LocalAudioAdPlugin::LocalAudioAdPlugin(gr::Engine& engine, SimClock& clock, AudioAdSimulation& simulation)
    : engine_(engine), clock_(clock), simulation_(simulation), rng_(simulation.seed) {}

// The timer callbacks capture this, so none may stay pending once the plugin is gone.
LocalAudioAdPlugin::~LocalAudioAdPlugin() { clock_.cancel(timer_); }

bool LocalAudioAdPlugin::requestAndPlay() {
  const AudioAdFormat format = format_;
  if (busy()) {
    gr::log::warning(kLog, std::string("Failed to request audio ad '") + toString(format) +
                               "': another audio ad is on its way or playing");
    return false;
  }
  state_ = State::Requested;
  // Fixes the format for this ad: a later selectFormat() affects the next request, not this one's
  // duration or reports.
  playing_ = format;
  timer_ = clock_.after(simulation_.requestDelay, [this, format] {
    // The draw lies in [0, 1), so a fill of 0 never succeeds and a fill of 1 always does.
    const bool filled = std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < simulation_.fill;
    if (filled) return startPlayback();
    state_ = State::Idle;
    listeners_.notify([format](const AudioAdListener& l) {
      if (l.onRequestFailed) l.onRequestFailed(format, "no fill");
    });
  });
  return true;
}

void LocalAudioAdPlugin::startPlayback() {
  state_ = State::Playing;
  ++played_;
  engine_.audio().playMusic(kAdPlayer, simulation_.sound, true);
  timer_ = clock_.after(durationOf(playing_), [this] { completePlayback(); });
  const AudioAdFormat format = playing_;
  listeners_.notify([format](const AudioAdListener& l) {
    if (l.onPlaybackStarted) l.onPlaybackStarted(format);
  });
}

void LocalAudioAdPlugin::completePlayback() {
  if (engine_.audio().current(kAdPlayer) == simulation_.sound) engine_.audio().stop(kAdPlayer);
  state_ = State::Idle;
  // Copied because a listener may request another ad, which overwrites playing_ while the rest are
  // still being told.
  const AudioAdFormat format = playing_;
  listeners_.notify([format](const AudioAdListener& l) {
    if (l.onPlaybackCompleted) l.onPlaybackCompleted(format);
  });
}

bool LocalAudioAdPlugin::finishNow() {
  if (state_ != State::Playing) return false;
  // Without this the duration timer would complete the same ad a second time.
  clock_.cancel(timer_);
  completePlayback();
  return true;
}

double LocalAudioAdPlugin::durationOf(AudioAdFormat format) const {
  return format == AudioAdFormat::Rewarded ? simulation_.rewardedSeconds : simulation_.skippableSeconds;
}

}  // namespace platform
