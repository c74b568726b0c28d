#pragma once
// IconAdView: what the simulated icon SDK draws: a small round creative with the "广告" tag in
// a corner of the window, on its own canvas above the game's UI and below the full-screen ads
// (sort order 900 < AdOverlay's 1000), so an interstitial always covers it.
// - Node names are stable for automation clicks: "AudioIconAd" (the canvas) with
//   "AudioIconAdIcon" (the clickable icon) while an icon is up.
// - The view lives on a persistent root node; if something destroys it, its owner hears it
//   (onGone) and makes a new one on the next show.
#include <functional>

#include "engine/scene/behaviour.h"
#include "platform/ads/ad_settings.h"
#include "platform/audioads/icon_ad_sdk.h"

namespace platform {

class IconAdView : public gr::Behaviour {
 public:
  static constexpr int kSortOrder = 900;
  static constexpr const char* kNodeName = "AudioIconAd";
  static constexpr const char* kIconName = "AudioIconAdIcon";

  // Creates the view's root node in `scene`.
  static IconAdView& create(gr::Scene& scene);

  void showIcon(const IconAdLayout& layout, const AdCreative& creative, std::function<void()> onClick);
  void hideIcon();
  bool iconShown() const { return icon_ != nullptr; }

  std::function<void()> onGone;

  void onDestroy() override;

 private:
  gr::Node* icon_ = nullptr;
};

}  // namespace platform
