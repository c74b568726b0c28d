#pragma once
// AdOverlay: what the simulated ad networks draw: a canvas above the game (sort order 1000)
// holding the banner and MREC views and the full-screen creative of the ad being shown.
// - A full-screen ad covers the screen and takes every touch. While it is up the engine is
//   paused (game time stands still, timeScale untouched), as a phone pauses a game behind an
//   ad; closing it restores the pause state it found.
// - The full-screen ad counts its duration in unscaled time. At the end it reports finished;
//   an interstitial's close button works from then on, a rewarded one's at any time (before
//   the end it forfeits the reward). With auto-close the finished ad closes by itself after an
//   end card of kEndCardSeconds, so a reward granted at the end lands while the ad is up.
// - Node names are stable for automation clicks: "AdFullScreen" with "AdCreative" (the
//   clickable creative) and "AdCloseButton"; views carry the name they were created with, and
//   a collapsible view has "AdCollapseButton".
// - The overlay also drives the network's clock from its update (unscaled time).
// - Layout rule, kept every frame (and at once when a view shows or expands):
//   - a full-screen ad is topmost and alone: banner and MREC views leave the screen while it
//     is up and come back after;
//   - a banner or MREC never covers an interactive control (an active, interactable Selectable
//     with a raycast-target Graphic) of the game's canvases below the overlay: a view whose
//     rect would overlap one waits off screen until that control has moved or gone;
//   - an expanded collapsible view that would cover a control is collapsed, as the player's
//     collapse button does.
//   viewVisible() is what the SDK asked for; viewOnScreen() what the rule lets through.
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_rect.h"

namespace gr {
class Canvas;
}
#include "platform/ads/ad_settings.h"
#include "platform/ads/ad_types.h"

namespace gr {
class Text;
class Image;
}  // namespace gr

namespace platform {

class LocalAdNetwork;

class AdOverlay : public gr::Behaviour {
 public:
  static constexpr int kSortOrder = 1000;
  static constexpr const char* kNodeName = "AdsOverlay";
  static constexpr double kEndCardSeconds = 1.0;

  struct FullScreen {
    AdFormat format = AdFormat::Interstitial;
    AdCreative creative;
    std::string network;
    double duration = 5.0;
    bool autoClose = true;
    std::function<void()> onClicked;
    std::function<void()> onFinished;             // the countdown reached its end
    std::function<void(bool finished)> onClosed;  // the ad left the screen
  };

  struct ViewLayout {
    std::string name;                // node name
    glm::vec2 size{720.0f, 112.0f};  // reference pixels
    glm::vec2 expandedSize{0.0f};    // a collapsible view's expanded size
    BannerPosition position = BannerPosition::BottomCenter;
    AdCreative creative;
    std::string caption;  // small text beside the title
  };

  // -- full-screen ad (one at a time; a second show while one is up is refused: false)
  bool showFullScreen(FullScreen ad);
  bool fullScreenShowing() const { return fullScreen_ != nullptr; }
  AdFormat fullScreenFormat() const;
  double fullScreenElapsed() const { return elapsed_; }
  bool fullScreenFinished() const { return finished_; }
  // The player's close button (refused for an interstitial before its end).
  bool pressClose();
  // Closes whatever its state (a network that ends the ad itself).
  void closeFullScreen();
  void clickFullScreen();

  // -- banner views
  int createView(const ViewLayout& layout, std::function<void()> onClicked, std::function<void()> onCollapse);
  void setViewVisible(int id, bool visible);
  void setViewCreative(int id, const AdCreative& creative);
  void setViewExpanded(int id, bool expanded);
  void destroyView(int id);
  bool hasView(int id) const { return views_.count(id) != 0; }
  // A node of the game's canvases that can take a tap (a selectable with a graphic).
  struct Control {
    gr::Node* node;
    const gr::Selectable* control;
    const gr::Graphic* graphic;
  };
  bool viewVisible(int id) const;
  bool viewOnScreen(int id) const;
  bool viewExpanded(int id) const;
  gr::Node* viewNode(int id) const;

  void attach(LocalAdNetwork* network) { network_ = network; }
  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  struct View {
    gr::Node* node = nullptr;
    ViewLayout layout;
    bool expanded = false;
    bool wanted = false;  // the SDK asked for it on screen
    std::function<void()> onClicked;
    std::function<void()> onCollapse;
    gr::UiRect rect;  // on screen, valid for rectScreen until laid out again
    glm::vec2 rectScreen{0.0f};
    bool rectValid = false;
  };

  void buildFullScreen();
  void refreshCountdown();
  void endFullScreen(bool pressedByPlayer);
  void buildViewContent(int id, View& view);
  void layoutView(View& view);
  // The layout rule for one view against the controls it must leave free.
  void guardView(View& view, const std::vector<gr::UiRect>& controls);
  void guardViews();
  gr::UiRect viewRect(View& view);
  std::vector<gr::UiRect> gameControls();
  void retire(gr::Node* node);

  LocalAdNetwork* network_ = nullptr;
  std::unique_ptr<FullScreen> fullScreen_;
  gr::Node* fullScreenNode_ = nullptr;
  gr::Text* countdown_ = nullptr;
  gr::Node* closeButton_ = nullptr;
  double elapsed_ = 0.0;
  bool finished_ = false;
  bool pausedBefore_ = false;
  std::map<int, View> views_;
  int nextView_ = 1;
  // The game's possible controls, found again when the scene's tree version moves.
  std::vector<Control> controls_;
  const gr::Scene* controlsScene_ = nullptr;
  uint64_t controlsStructure_ = 0;
  std::vector<gr::Canvas*> controlsCanvases_;
  bool controlsValid_ = false;
};

}  // namespace platform
