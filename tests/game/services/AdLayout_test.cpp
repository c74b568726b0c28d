// The ad overlay's layout rule in the gym: no banner or MREC over a control the player must
// press, and a full-screen ad alone on top.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_layout.h"
#include "game/gym/CanvasManager.h"
#include "game/services/ad_services_fixture.h"
#include "platform/ads/ad_overlay.h"

namespace {

using Ultility::common;

enum class Mode { Plain, Adaptive, Collapsible };
const char* modeName(Mode m) { return m == Mode::Plain ? "plain" : m == Mode::Adaptive ? "adaptive" : "collapsible"; }

bool inAdOverlay(const gr::Node* node) {
  for (; node; node = node->parent())
    if (node->name() == platform::AdOverlay::kNodeName) return true;
  return false;
}

bool within(const gr::Node* node, const gr::Node& root) {
  for (; node; node = node->parent())
    if (node == &root) return true;
  return false;
}

class AdLayoutTest : public gr::test::AdServicesTest, public ::testing::WithParamInterface<Mode> {
 protected:
  // The gym with every ad format on: banner of the mode, MREC swaps, collapsible placements.
  void SetUp() override {
    engine.prefs().setInt("LAN", 0);
    common::config_banner_adaptive = GetParam() == Mode::Adaptive;
    common::showCollapsibleBanner = GetParam() == Mode::Collapsible;
    common::Mrec_Max_On_Off = true;
    common::banner_CB1_on_off = common::banner_CB2_on_off = common::banner_CB3_on_off = true;
    common::list_collap_check = {1, 2, 3};
    common::is_open_game = true;
    sim().autoClose = false;  // an expanded banner stays expanded until something collapses it
    startSdk();
    manager->InitializeBannerAds();
    manager->InitializeMrecAds();
    ads.second().initialize({});
    ASSERT_TRUE(engine.scene().loadNow("Scenes/GymTest"));
    frames(1);
    ASSERT_NE(CanvasManager::Instants, nullptr);
    ASSERT_TRUE(runUntil([&] { return manager->_isBannerInitDone && manager->_isMrecInitDone; }));
    policy->canShowBannerFirst = true;
    policy->ShowBanner();
    seconds(2.0);
  }
  CanvasManager& canvas() { return *CanvasManager::Instants; }
  // Every placement asks for its banner, and the MREC comes as after an upgrade.
  void everyAdAsksForTheScreen(bool mrec) {
    for (int opt : {1, 2, 3}) policy->showCollapBannerWithOption(opt);
    policy->ShowBanner();
    if (mrec) policy->changeToShowMrecHideBanner();
    seconds(2.5);
  }
  // The controls of `root` that a tap at their centre must reach; fails name the ones an ad took.
  void expectEveryButtonTakesItsTap(const gr::Node& root, const std::string& where) {
    engine.ui().updateLayout();
    const glm::vec2 screen = engine.ui().screenSize();
    int checked = 0;
    forEachButton(root, [&](const gr::Node& button) {
      const gr::UiRect r = gr::screenRectOf(button);
      const glm::vec2 centre = r.min + r.size * 0.5f;
      if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y) return;
      ++checked;
      gr::Node* hit = engine.ui().raycast(centre);
      EXPECT_FALSE(inAdOverlay(hit)) << modeName(GetParam()) << ", " << where << ": " << button.path()
                                     << " is covered by " << hit->path();
    });
    EXPECT_GT(checked, 0) << where << " has buttons to press";
  }
  template <class F>
  void forEachButton(const gr::Node& n, const F& f) {
    if (!n.activeSelf()) return;
    const auto* button = n.getComponent<gr::Button>();
    const auto* graphic = n.getComponent<gr::Graphic>();
    if (button && button->interactable && graphic && graphic->enabled && graphic->raycastTarget) f(n);
    for (const gr::Node* child : n.children()) forEachButton(*child, f);
  }
};

// Walks the gym's panels one by one with every ad asking for the screen, in each banner mode.
TEST_P(AdLayoutTest, EveryVisibleButtonOfAnOpenPanelAndOfTheHudReceivesItsTap) {
  everyAdAsksForTheScreen(true);
  expectEveryButtonTakesItsTap(canvas().node(), "the HUD");
  policy->changeToShowBannerHideMrec();
  const std::vector<gr::Node*> panels = canvas().list_UI;
  int walked = 0;
  for (gr::Node* panel : panels) {
    if (!panel || panel->destroyed()) continue;
    canvas().onShowUI(panel, true);
    frames(1);
    if (!panel->activeInHierarchy()) continue;
    int buttons = 0;
    forEachButton(*panel, [&](const gr::Node&) { ++buttons; });
    if (buttons == 0) continue;
    ++walked;
    for (bool mrec : {false, true}) {
      everyAdAsksForTheScreen(mrec);
      expectEveryButtonTakesItsTap(*panel, panel->name() + (mrec ? " with the MREC" : ""));
      EXPECT_FALSE(policy->bannerView && policy->bannerView->isExpanded())
          << panel->name() << ": the collapsible banner expands only while no panel is open";
      policy->changeToShowBannerHideMrec();
    }
    canvas().offAllUI();
    frames(1);
  }
  EXPECT_GT(walked, 3) << "the walk reached the gym's panels";
}

// A full-screen ad is topmost and alone: the banner views leave while it is up.
TEST_P(AdLayoutTest, AFullScreenAdIsTopmostAndAlone) {
  everyAdAsksForTheScreen(false);
  ASSERT_TRUE(runUntil([&] { return manager->InterstitialIsLoaded(); }));
  manager->ShowInterstitial({}, false);
  ASSERT_TRUE(runUntil([&] { return overlay().fullScreenShowing(); }));
  everyAdAsksForTheScreen(true);  // placements keep asking while it plays
  ASSERT_TRUE(overlay().fullScreenShowing());
  const gr::Node& root = overlay().node();
  for (const gr::Node* child : root.children()) {
    if (!child->activeSelf()) continue;
    EXPECT_EQ(child->name(), "AdFullScreen") << child->path() << " is up with the ad";
  }
  const glm::vec2 screen = engine.ui().screenSize();
  gr::Node* hit = engine.ui().raycast({screen.x * 0.5f, 60.0f});
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(within(hit, *root.find("AdFullScreen"))) << hit->path();
}

INSTANTIATE_TEST_SUITE_P(Modes, AdLayoutTest, ::testing::Values(Mode::Plain, Mode::Adaptive, Mode::Collapsible),
                         [](const auto& info) { return std::string(modeName(info.param)); });

}  // namespace
