// The shop panel: its big tabs, the hats unlocked by video and worn, the close and the
// first-meal guide it completes.
#include <string>

#include "engine/ui/text.h"
#include "game/gym/EquipmentHolder.h"
#include "game/needs/needs_fixture.h"
#include "game/shop/Control_shop.h"
#include "game/shop/require_Each_Hat.h"

namespace shop::test {
namespace {

using needs::test::NeedsScene;
using Ultility::common;

class ShopPanel : public NeedsScene {
 protected:
  void SetUp() override {
    load();
    common::isTutorialFirstToilet = 1;
    common::isTutorialFirstEating = 1;
  }
  Control_shop& shop() const { return *Control_shop::Instant; }
  // The gym's button lands on the purchases page; the hat tests go on to the hats.
  void openFromGym(bool hats = true) {
    canvas().onTouchShop();
    frames(1);
    ASSERT_TRUE(panelShown("ShopMall"));
    ASSERT_NE(Control_shop::Instant, nullptr);
    if (panelShown("newItemShopOpen")) click("btn_Close", "newItemShopOpen");  // the first visit's gift
    if (hats) shop().onClickBigTab(0);
  }
  gr::Node& item(int id) const { return node("onTouchItem(" + std::to_string(id) + ")"); }
  bool locked(int id) const { return item(id).find("Lock")->activeSelf(); }
  std::string badge(int id) const { return item(id).find("Lock")->find("Count")->getComponent<gr::Text>()->text; }
  int wornOnCharacter() const {
    const auto& hats = character()->equipment()->ListHat->children();
    for (size_t i = 0; i < hats.size(); ++i)
      if (hats[i]->activeSelf()) return static_cast<int>(i);
    return -1;
  }
  bool tabOn(int id) const { return node("onClickBigTab(" + std::to_string(id) + ")").find("On")->activeSelf(); }
};

// The gym's button lands on the purchases page; each tab shows only its page.
TEST_F(ShopPanel, TheBigTabsShowOnePageEach) {
  openFromGym(false);
  EXPECT_TRUE(shown("Inapp"));
  EXPECT_FALSE(shown("Skin"));
  EXPECT_FALSE(shown("Food"));
  EXPECT_EQ(shop().intab, 2);
  struct TabCase {
    int id;
    bool skin, food;
  };
  for (const TabCase& c : {TabCase{1, false, true}, TabCase{0, true, false}, TabCase{2, false, false},
                           TabCase{7, false, false}, TabCase{1, false, true}}) {
    shop().onClickBigTab(c.id);
    EXPECT_EQ(shown("Skin"), c.skin) << c.id;
    EXPECT_EQ(shown("Food"), c.food) << c.id;
    EXPECT_EQ(tabOn(0), c.skin) << c.id;
    EXPECT_EQ(tabOn(1), c.food) << c.id;
  }
  click("onClickBigTab(0)", "ShopMall");
  EXPECT_TRUE(shown("Skin"));
  EXPECT_TRUE(shown("scroll_Hat"));
  EXPECT_EQ(shop().hats, common::kHatCount);
}

// One finished video is one view: a second success call, or one with no hat asked, adds nothing.
TEST_F(ShopPanel, AHatUnlockedByVideoIsGrantedOnceAndStored) {
  openFromGym();
  ASSERT_EQ(shop().requireOf(1), 1);
  EXPECT_FALSE(locked(0));
  EXPECT_TRUE(locked(1));
  EXPECT_EQ(badge(1), "0/1");
  click("onTouchItem(1)", "ShopMall");
  EXPECT_EQ(shop().id_view_reward, 1);
  EXPECT_NE(common::current_hat, 1);  // a locked hat is not worn
  shop().onRewardOpenItemSuccess();   // what the ad policy calls once watched
  shop().onRewardOpenItemSuccess();
  EXPECT_EQ(Control_shop::hatCount(1), 1);
  EXPECT_EQ(Control_shop::hatCount(2), 0);
  EXPECT_EQ(shop().id_view_reward, -1);
  EXPECT_FALSE(locked(1));
  EXPECT_NE(prefs().getString(common::Save_Lis_My_Hat).find("1_1"), std::string::npos);
  // A hat needing more views shows its progress.
  ASSERT_EQ(shop().requireOf(3), 2);
  click("onTouchItem(3)", "ShopMall");
  shop().onRewardOpenItemSuccess();
  EXPECT_TRUE(locked(3));
  EXPECT_EQ(badge(3), "1/2");
}

// The eating zone opens the shop on its food page, before any shop-button visit granted the
// festive hat the new save wears: that hat is still shown as the player's.
TEST_F(ShopPanel, TheWornHatIsNeverShownLocked) {
  canvas().openShop(1);
  frames(1);
  shop().onClickBigTab(0);
  const int worn = common::current_hat;
  ASSERT_LT(Control_shop::hatCount(worn), shop().requireOf(worn)) << "the case needs a worn hat not yet granted";
  EXPECT_FALSE(locked(worn));
  EXPECT_TRUE(item(worn).find("Select")->activeSelf());
}

TEST_F(ShopPanel, AWornHatShowsOnTheCharacterAndSurvivesARestart) {
  canvas().OpenHatInList(2, 1);
  openFromGym();
  EXPECT_EQ(wornOnCharacter(), common::current_hat);
  click("onTouchItem(2)", "ShopMall");
  EXPECT_EQ(common::current_hat, 2);
  EXPECT_EQ(prefs().getInt(common::Save_Current_Hat), 2);
  EXPECT_EQ(wornOnCharacter(), 2);
  EXPECT_TRUE(item(2).find("Select")->activeSelf());
  EXPECT_FALSE(item(6).find("Select")->activeSelf());
  restart();
  frames(2);
  EXPECT_EQ(common::current_hat, 2);
  EXPECT_EQ(wornOnCharacter(), 2);
}

// The close gives the gym back, by the back key too, and ends a pending first-meal guide.
TEST_F(ShopPanel, CloseCompletesTheFirstMealGuideAndGivesTheGymBack) {
  common::isTutorialFirstEating = 0;
  common::isShowFirstTutorialEat = true;
  canvas().onTouchShop();  // the guide opens the food page
  frames(1);
  ASSERT_TRUE(shown("Food"));
  EXPECT_EQ(shop().intab, 1);
  click("onClickBigTab(0)", "ShopMall");
  click("btn_Close", "ShopMall");
  EXPECT_FALSE(panelShown("ShopMall"));
  EXPECT_FALSE(common::isShowFirstTutorialEat);
  EXPECT_EQ(common::isTutorialFirstEating, 1);
  EXPECT_EQ(prefs().getInt(common::Show_tutorial_First_Hungry), 1);
  advance(2.0);
  EXPECT_TRUE(node("TopMain").activeSelf());
  openFromGym();
  run({{"cmd", "key"}, {"key", "Escape"}, {"down", true}});
  frames(2);
  run({{"cmd", "key"}, {"key", "Escape"}, {"down", false}});
  frames(2);
  EXPECT_FALSE(panelShown("ShopMall"));
}

}  // namespace
}  // namespace shop::test
