// The festive hat's gift notice and the hat pictures of the shop.
#include <set>
#include <string>
#include <tuple>

#include "engine/render/humanoid_visual.h"
#include "game/gym/EquipmentHolder.h"
#include "game/needs/needs_fixture.h"
#include "game/shop/Control_shop.h"
#include "game/shop/HatLook.h"
#include "game/shop/HatPicture.h"
#include "game/shop/newItemShopOpen.h"

namespace shop::test {
namespace {

using needs::test::NeedsScene;
using Ultility::common;

class NewHatNotice : public NeedsScene {
 protected:
  void SetUp() override {
    load();
    common::isTutorialFirstToilet = 1;
    common::isTutorialFirstEating = 1;
  }
  gr::Node& box() const { return *newItemShopOpen::Instant->Box_gift; }
  gr::Node& hat() const { return *newItemShopOpen::Instant->Santa_Hat; }
  gr::Node& sparkle() const { return *newItemShopOpen::Instant->Vfx_Proof; }
  static bool atRest(const gr::Node& n) {
    return n.localScale() == glm::vec3(1.0f) && n.localPosition() == glm::vec3(0.0f) &&
           n.localRotation() == glm::quat(1, 0, 0, 0);
  }
};

// The first shop visit gives the hat once: the box shakes for 1.5 s, then opens on the hat,
// which settles where it stood; the notice lies over the shop until it is closed.
TEST_F(NewHatNotice, TheFirstShopVisitShakesTheBoxOpenOnTheSantaHat) {
  canvas().onTouchShop();
  frames(1);
  ASSERT_TRUE(panelShown("newItemShopOpen"));
  ASSERT_TRUE(panelShown("ShopMall"));
  EXPECT_TRUE(run({{"cmd", "messages"}})["messages"].empty()) << "the notice replaces the message";
  EXPECT_EQ(Control_shop::hatCount(6), 10);
  EXPECT_EQ(prefs().getInt(common::Save_Is_Receive_Noel), 1);
  EXPECT_TRUE(box().activeSelf());
  EXPECT_FALSE(hat().activeSelf());
  EXPECT_FALSE(sparkle().activeSelf());

  advance(0.7);
  EXPECT_FALSE(atRest(box())) << "the box shakes";
  EXPECT_FALSE(newItemShopOpen::Instant->revealed);
  advance(0.9);  // past the 1.5 s of the rotation shake
  EXPECT_TRUE(newItemShopOpen::Instant->revealed);
  EXPECT_FALSE(box().activeSelf());
  EXPECT_TRUE(hat().activeSelf());
  EXPECT_TRUE(sparkle().activeSelf());
  EXPECT_FALSE(atRest(hat())) << "the hat shakes";
  advance(2.2);
  EXPECT_TRUE(atRest(hat())) << "shakes end where they began";
  EXPECT_TRUE(atRest(box()));

  // The back key closes the notice first and leaves the shop under it.
  run({{"cmd", "key"}, {"key", "Escape"}, {"down", true}});
  frames(2);
  run({{"cmd", "key"}, {"key", "Escape"}, {"down", false}});
  frames(2);
  EXPECT_FALSE(panelShown("newItemShopOpen"));
  EXPECT_TRUE(panelShown("ShopMall"));

  // A second visit gives nothing more and shows no notice (the shop opened on its purchases).
  click("btn_CloseIap", "ShopMall");
  advance(1.0);
  canvas().onTouchShop();
  frames(1);
  EXPECT_FALSE(panelShown("newItemShopOpen"));
  EXPECT_EQ(Control_shop::hatCount(6), 10);
}

// Closed mid-shake, the notice keeps no half-shaken box: the next showing starts from rest.
TEST_F(NewHatNotice, ClosedMidShakeItStartsAgainFromRest) {
  canvas().onTouchShop();
  advance(0.6);
  ASSERT_FALSE(atRest(box()));
  click("btn_Close", "newItemShopOpen");
  EXPECT_FALSE(panelShown("newItemShopOpen"));
  EXPECT_TRUE(atRest(box()));
  advance(2.0);  // a stopped shake never reveals the hat behind a closed notice
  EXPECT_FALSE(newItemShopOpen::Instant->revealed);
  canvas().onShowUI("newItemShopOpen", false);
  frames(1);
  EXPECT_TRUE(box().activeSelf());
  EXPECT_FALSE(hat().activeSelf());
  advance(1.7);
  EXPECT_TRUE(hat().activeSelf());
}

// Every hat button shows a picture of its own: no two hats share kind and colour, and what
// the character puts on is the pictured hat.
TEST_F(NewHatNotice, EveryHatButtonShowsItsOwnPictureAndTheFigureWearsIt) {
  canvas().onTouchShop();
  Control_shop::Instant->onClickBigTab(0);  // the shop button lands on the purchases
  frames(2);
  std::set<std::tuple<int, float, float, float>> looks;
  for (int id = 0; id < common::kHatCount; ++id) {
    gr::Node& picture = *node("onTouchItem(" + std::to_string(id) + ")").find("Picture");
    const HatPicture* drawn = picture.getComponent<HatPicture>();
    ASSERT_NE(drawn, nullptr) << id;
    EXPECT_EQ(drawn->hat, id);
    EXPECT_GE(drawn->parts(), 3) << id;
    EXPECT_EQ(picture.find("Number"), nullptr) << "no numbered circles any more";
    const HatLook& look = hatLook(id);
    looks.insert({static_cast<int>(look.kind), look.color.r, look.color.g, look.color.b});
  }
  EXPECT_EQ(looks.size(), static_cast<size_t>(common::kHatCount));
  EXPECT_EQ(hatLook(6).kind, HatKind::Santa);
  EXPECT_EQ(hat().getComponent<HatPicture>()->hat, 6) << "the notice reveals the festive hat";

  common::current_hat = 9;
  character()->equipment()->UpdateItemUse();
  frames(1);
  const auto* figure = character()->equipment()->node().getComponent<gr::HumanoidVisual>();
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->hatStyle, hatLook(9).meshStyle());
  EXPECT_EQ(figure->hatColor, hatLook(9).color);
}

// The hair page is the other scroll page: onTabButton(0) shows it, any other shows the hats.
TEST_F(NewHatNotice, TheTabButtonSwitchesBetweenTheHairAndHatPages) {
  canvas().onTouchShop();
  frames(1);
  Control_shop& shop = *Control_shop::Instant;
  shop.onClickBigTab(0);  // the shop button lands on the purchases
  ASSERT_NE(shop.scroll_Hair, nullptr);
  EXPECT_FALSE(shown("scroll_Hair"));
  EXPECT_TRUE(shown("scroll_Hat"));
  for (const auto& [tab, hair] : {std::pair{0, true}, std::pair{1, false}, std::pair{0, true}, std::pair{5, false}}) {
    shop.onTabButton(tab);
    EXPECT_EQ(shown("scroll_Hair"), hair) << tab;
    EXPECT_EQ(shown("scroll_Hat"), !hair) << tab;
  }
}

}  // namespace
}  // namespace shop::test
