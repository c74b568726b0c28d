#pragma once
// AudioAdPlugin: the audio-ad player as the ad policy drives it: pick a format, request an ad
// and play it as soon as it is filled; the game hears when playback starts and ends.
// - Audio ads play beside the game: nothing pauses, the game mutes its own sound while one
//   plays (the started notification) and restores it after (completed).
// - One ad at a time: a request while one is on its way or playing is refused (false).
// - Every notification arrives on the main thread, later than the call that caused it.
// - The run's player is in its engine's record (platform::services(engine).audioAdPlugin()).
#include <functional>
#include <string>

#include "platform/audioads/listener_list.h"

namespace platform {

enum class AudioAdFormat { Skippable, Rewarded };
const char* toString(AudioAdFormat format);  // "skippable", "rewarded"

// Unset members are simply not called.
struct AudioAdListener {
  std::function<void(AudioAdFormat)> onPlaybackStarted;
  std::function<void(AudioAdFormat)> onPlaybackCompleted;
  std::function<void(AudioAdFormat)> onPlaybackPaused;
  std::function<void(AudioAdFormat)> onPlaybackResumed;
  // No ad came (no fill, no network); nothing was played.
  std::function<void(AudioAdFormat, const std::string& reason)> onRequestFailed;
};

class AudioAdPlugin {
 public:
  using Subscription = ListenerList<AudioAdListener>::Subscription;

  virtual ~AudioAdPlugin();
  [[nodiscard]] virtual Subscription subscribe(AudioAdListener listener) = 0;
  // The format the next request asks for.
  virtual void selectFormat(AudioAdFormat format) = 0;
  virtual AudioAdFormat selectedFormat() const = 0;
  virtual bool requestAndPlay() = 0;
  // An ad is on its way or playing.
  virtual bool busy() const = 0;
  virtual bool isPlaying() const = 0;
};

}  // namespace platform
