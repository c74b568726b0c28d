#pragma once
// IconAdSdk: the audio icon-ad SDK: started once with the application key, it creates icon
// placements that the game shows at chosen moments; an icon ad sits in a corner of the window
// over the game, plays its audio when touched, and may reward the player.
// - start() answers later with onInitialized or onInitializationFailed (never from inside).
// - Placements are shared with the game; one that outlives its SDK answers show() with a
//   failure instead of touching freed memory.
// - The application key and the ids are settings the game passes in; implementations never
//   log them.
// - The run's SDK is in its engine's record (platform::services(engine).iconAdSdk()).
#include <functional>
#include <memory>
#include <string>

#include "platform/audioads/listener_list.h"

namespace platform {

enum class IconAdLogLevel { None, Error, Info, Debug };
enum class IconAdCorner { TopLeft, TopRight, BottomLeft, BottomRight };

struct IconAdSdkListener {
  std::function<void()> onInitialized;
  std::function<void(const std::string& error)> onInitializationFailed;
};

struct IconAdPlacementListener {
  std::function<void(bool available)> onAvailabilityChanged;
  std::function<void()> onShown;
  std::function<void(const std::string& reason)> onShowFailed;
  std::function<void()> onRewardGranted;
};

// Where an icon sits: a corner, offsets from it and the icon's side, in reference pixels of
// the 1920x1080 canvas.
struct IconAdLayout {
  IconAdCorner corner = IconAdCorner::TopRight;
  int offsetX = 10;
  int offsetY = 10;
  int size = 80;
};

class IconAdPlacement {
 public:
  using Subscription = ListenerList<IconAdPlacementListener>::Subscription;

  virtual ~IconAdPlacement();
  [[nodiscard]] virtual Subscription subscribe(IconAdPlacementListener listener) = 0;
  virtual void setLayout(const IconAdLayout& layout) = 0;
  virtual IconAdLayout layout() const = 0;
  virtual void setPublisherUserId(const std::string& id) = 0;
  virtual bool hasPublisherUserId() const = 0;
  // Shows the icon when one is filled: onShown, else onShowFailed with the reason.
  virtual void show() = 0;
  virtual bool isShowing() const = 0;
};

class IconAdSdk {
 public:
  using Subscription = ListenerList<IconAdSdkListener>::Subscription;

  virtual ~IconAdSdk();
  [[nodiscard]] virtual Subscription subscribe(IconAdSdkListener listener) = 0;
  virtual void setLogLevel(IconAdLogLevel level) = 0;
  virtual void start(const std::string& applicationKey) = 0;
  virtual bool isInitialized() const = 0;
  // nullptr before the SDK is initialised.
  virtual std::shared_ptr<IconAdPlacement> createIconPlacement(const std::string& placementId) = 0;
  // The application went to the background (true) or came back (false).
  virtual void onApplicationPause(bool paused) = 0;
};

}  // namespace platform
