// The floating-gain templates of Effect_earn, as the training credit spawns them.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gym/EventAnimation.h"
#include "game/widgets/item_coin.h"
#include "game/widgets/item_strength.h"
#include "widgets_fixture.h"

namespace widgets::test {
namespace {

// Checks the template nodes under the Effect_earn layer, then has EventAnimation spawn a copy of
// one and follows it until it is removed. Copies become siblings of their templates, so the spawn
// test works from the layer's child count. SetUp must load the scene before it adds the player
// node, whose EventAnimation becomes the Instants that the spawn goes through.
class EarnTemplates : public WidgetScene {
 protected:
  void SetUp() override {
    load();
    make({{"name", "Player"}, {"components", {{{"type", "EventAnimation"}, {"isPlayer", true}}}}});
    ASSERT_NE(EventAnimation::Instants, nullptr);
  }
  gr::Node& layer() const { return node("/Canvas/Effect_earn"); }
};

TEST_F(EarnTemplates, EveryTemplateIsHiddenAndCarriesItsWidget) {
  for (const char* name : {"pre_coin", "pre_reward_coin"}) {
    const gr::Node* t = layer().find(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_FALSE(t->activeSelf()) << name;
    EXPECT_NE(t->getComponent<item_coin>(), nullptr) << name;
    EXPECT_NE(t->find("icon"), nullptr) << name;
  }
  const gr::Node* strength = layer().find("pre_strength");
  ASSERT_NE(strength, nullptr);
  EXPECT_NE(strength->getComponent<item_strength>(), nullptr);
  for (const char* picture : {"foot", "hand", "body"}) EXPECT_NE(strength->find(picture), nullptr) << picture;
  for (const char* name : {"pre_reward_strength", "pre_hp_reward", "Tranfrom_start_strength", "Tranfrom_end"})
    EXPECT_NE(layer().find(name), nullptr) << name;
}

TEST_F(EarnTemplates, ARewardFloatsUpWithItsTextAndIsGone) {
  // The baseline counts whatever the scene put in the layer, so the test holds when templates are
  // added.
  const size_t templates = layer().children().size();
  EventAnimation::Instants->addItemEarn(0, 1500, 0.0f);
  ASSERT_EQ(layer().children().size(), templates + 1);
  // The new copy is appended, which makes it the last child.
  const gr::Node* label = layer().children().back();
  // The copy is the whole template prefab: its coin icon comes along with the text.
  EXPECT_NE(label->find("icon"), nullptr);
  const auto* text = label->getComponentInChildren<gr::Text>(true);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "+1,50K");
  // Runs 150 frames, enough for the label to finish and be destroyed; only the original children
  // remain.
  seconds(2.5f);
  EXPECT_EQ(layer().children().size(), templates);
}

}  // namespace
}  // namespace widgets::test
