/*
 * Tests the on-screen message panel built from the NotiManager prefab. Once the panel exists,
 * Debug messages go to its label as well as to the log, and destroying it clears both
 * NotiManager::instant and the Debug::panel hook. The other tests cover the label's line limit and
 * how the panel makes room for a bottom banner according to AdManager's state.
 */
#include "game/services/NotiManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/platform/log_capture.h"
#include "game/register_game_components.h"
#include "game/services/AdManager.h"
#include "game/services/Debug.h"

namespace Vondra {
namespace {

class NotiManagerTest : public ::testing::Test {
 protected:
  // Comes before any prefab is instantiated, since the prefab builds game components from data.
  NotiManagerTest() { registerGameComponents(); }
  ~NotiManagerTest() override {
    engine.frame(0.0f);
    engine.shutdown();
  }
  NotiManager& createPanel() {
    engine.scene().instantiatePrefab("NotiManager", nullptr);
    // EXPECT is used because ASSERT cannot appear in a function that returns a value.
    EXPECT_NE(NotiManager::instant, nullptr);
    return *NotiManager::instant;
  }
  std::string label() const { return NotiManager::instant->Context->text; }

  gr::test::LogCapture log;
  gr::Engine engine;
};

TEST_F(NotiManagerTest, DebugMessagesAreCopiedToTheLabelInTheirColours) {
  NotiManager& panel = createPanel();
  EXPECT_TRUE(engine.scene().bindErrors().empty());
  Debug::Log("plain");
  Debug::LogWarning("careful");
  // Passing a node as context selects the spaced form, so the text ends in "broken </color>" with
  // a space before the tag.
  Debug::LogError("broken", &panel.node());
  const std::string text = label();
  EXPECT_NE(text.find("] plain"), std::string::npos) << text;
  EXPECT_NE(text.find("\n<color=yellow>["), std::string::npos) << text;
  EXPECT_NE(text.find("] careful </color>"), std::string::npos) << text;
  EXPECT_NE(text.find("] broken </color>"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  EXPECT_TRUE(log.has("careful"));  // the platform log still gets every message

  panel.node().destroy();
  // A zero-length frame lets the destruction finish without moving time forward.
  engine.frame(0.0f);
  EXPECT_EQ(NotiManager::instant, nullptr);
  EXPECT_FALSE(Debug::panel);
  Debug::Log("after");  // no panel any more: only the log
  EXPECT_TRUE(log.has("after"));
}

TEST_F(NotiManagerTest, TheLabelKeepsOnlyTheNewestLines) {
  createPanel();
  for (int i = 0; i < NotiManager::kMaxLines + 25; ++i) Debug::Log("line " + std::to_string(i));
  const std::string text = label();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), NotiManager::kMaxLines);
  EXPECT_EQ(text.find("] line 24\n"), std::string::npos);
  EXPECT_NE(text.find("] line 25\n"), std::string::npos);
  EXPECT_NE(text.find("] line 124"), std::string::npos);
}

TEST_F(NotiManagerTest, ABottomBannerRaisesThePanelsLowerEdge) {
  struct Case {
    bool allowed;
    platform::BannerPosition position;
    float lowerEdge;
  };
  const float layout = 24.0f;  // the prefab's margin
  // The edge rises only when the banner is both allowed and at the bottom; the other two cases
  // break one condition each.
  for (const Case c : {Case{true, platform::BannerPosition::BottomCenter, NotiManager::kBannerClearance},
                       Case{true, platform::BannerPosition::TopCenter, layout},
                       Case{false, platform::BannerPosition::BottomCenter, layout}}) {
    SCOPED_TRACE(testing::Message() << c.allowed << " " << static_cast<int>(c.position));
    gr::Node& adNode = engine.scene().createNode("AdManager");
    adNode.setActive(false);
    AdManager& ads = adNode.addComponent<AdManager>();
    adNode.setActive(true);
    // Set before the panel is created: the checks follow without a frame, so the panel must read
    // these values while it is being built.
    ads._isBannerCurrentlyAllow = c.allowed;
    ads._bannerPosition = c.position;
    NotiManager& panel = createPanel();
    const gr::RectTransform& r = panel.panelNoti->rectTransform();
    // Finds an edge from the pivot position. For example, position 0, sizeDelta -48 and pivot 0.5
    // put the lower edge at 24 and the upper at -24. Raising the lower edge alone therefore has to
    // change position and size together.
    EXPECT_FLOAT_EQ(r.anchoredPosition.y - r.sizeDelta.y * r.pivot.y, c.lowerEdge);
    EXPECT_FLOAT_EQ(r.anchoredPosition.y + r.sizeDelta.y * (1.0f - r.pivot.y), -layout);  // the top stays
    panel.node().destroy();
    adNode.destroy();
    engine.frame(0.0f);
  }
}

}  // namespace
}  // namespace Vondra
