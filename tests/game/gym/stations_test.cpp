// The four station panels: equipment strip, upgrade button, taps, the crowd offer's timer and
// the extra-reward buttons, on the gym test scene.
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/automation/ui_probe.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_layout.h"
#include "game/gym/BtnMoreBottom.h"
#include "game/gym/Control_Boxing.h"
#include "game/gym/Control_Lifting.h"
#include "game/gym/Control_Running.h"
#include "game/gym/Control_Swat.h"
#include "game/gym/EquipmentCard.h"
#include "game/gym/EquipmentHolder.h"
#include "game/gym/UpgradeBurst.h"
#include "game/services/Advertisements.h"
#include "game/widgets/effectMouseClick.h"
#include "gym_fixture.h"

namespace gym::test {
namespace {

using Look = EquipmentCard::Look;

// Exercises the four training stations through their panels: buying and wearing equipment,
// upgrades, taps, training clocks, the crowd offer, extra rewards and screen layout. A Station row
// describes one station, so the same test body can loop over several of them. The fixture's
// enter() fires the area's trigger and returns the controller, and leave() walks the character out
// and must come before the next station is entered. Tests set the globals in common directly, act
// through a button or a controller method, then compare the globals, the stored preferences and
// what the panel shows.
struct Station {
  const char* zone;
  const char* panel;
  STATUS rest;
  // A function, not a stored pointer: Instant is read at the time of the call, after the panel's
  // first showing has woken the controller.
  Control_Station* (*instance)();
  const std::string* ownedKey;  // null for squats
  const std::string* equippedKey;
};

const Station kLift{"lifting_area",
                    "TapLifting",
                    STATUS::LIFT,
                    []() -> Control_Station* { return Control_Lifting::Instant; },
                    &common::Save_List_Item_Lift_Can_Use,
                    &common::Save_Item_Lift};
const Station kRun{"running_area",
                   "TapRunning",
                   STATUS::RUNNING,
                   []() -> Control_Station* { return Control_Running::Instant; },
                   &common::Save_List_Item_Run_Can_Use,
                   &common::Save_Item_Run};
const Station kBox{"boxing_area",
                   "TapBoxing",
                   STATUS::BOXING,
                   []() -> Control_Station* { return Control_Boxing::Instant; },
                   &common::Save_List_Item_Box_Can_Use,
                   &common::Save_Item_Box};
const Station kSwat{"swat_area", "TapSwat", STATUS::SWAT, []() -> Control_Station* { return Control_Swat::Instant; },
                    nullptr,     nullptr};

class Stations : public GymScene {
 protected:
  void SetUp() override { load(); }

  // Calls the trigger handler directly, so no walk to the area is needed. The single frame is
  // enough for the panel to show, but not for the character to reach its place; tests that tap
  // wait longer.
  Control_Station& enter(const Station& s) {
    character()->onTriggerEnter(*node(s.zone).getComponent<gr::Collider>());
    frames(1);
    EXPECT_TRUE(panelShown(s.panel));
    // A panel's controller wakes with the panel's first showing.
    if (!s.instance()) throw std::runtime_error(std::string("no controller for ") + s.panel);
    return *s.instance();
  }
  void leave(const Station& s) {
    s.instance()->BackHome();
    seconds(1.5f);  // the walk back; the area switches on again at the return point
    EXPECT_EQ(character()->_status, STATUS::WAIT);
  }
  // False when the path is not found, when the node has no Button, or when the button does not
  // take the click, so an ASSERT_TRUE around it also catches a renamed node.
  bool click(const Station& s, const std::string& path) {
    gr::Node* n = canvas().panel(s.panel)->find(path);
    auto* b = n ? n->getComponent<gr::Button>() : nullptr;
    return b && b->click();
  }
  BtnMoreBottom& bar(const Station& s) {
    return *canvas().panel(s.panel)->find("BtnMoreBottom")->getComponent<BtnMoreBottom>();
  }
  static Look look(Control_Station& st, int i) { return st.cards[static_cast<size_t>(i)]->look(); }
};

// ---------------------------------------------------------------- equipment strip

TEST_F(Stations, AFreshInstallOwnsAndWearsTheStarterAndPricesTheRest) {
  // Indexed by item. The starter's entry is empty because its price is hidden, and the price loop
  // below starts at 1.
  const char* prices[] = {"", "500", "15,00K", "100,00K", "700,00K", "5,50M", "65,00M"};
  const char* multipliers[] = {"X1", "X1.2", "X1.4", "X1.6", "X1.8", "X2", "X2.2"};
  ASSERT_EQ(common::FormatMoneyK(15000.0f), prices[2]);  // the strip shows the shared money format
  for (const Station* s : {&kLift, &kRun, &kBox}) {
    SCOPED_TRACE(s->panel);
    // Nothing is bought in this test, so the three stations are all seen with just the starter
    // owned.
    Control_Station& st = enter(*s);
    ASSERT_EQ(st.cards.size(), 7u);
    EXPECT_EQ(look(st, 0), Look::Equipped);
    EXPECT_TRUE(st.cards[0]->Owned->activeSelf());
    EXPECT_FALSE(st.cards[0]->Price->activeSelf());
    EXPECT_EQ(st.cards[0]->stateLabel->text, "已装备");
    for (int i = 0; i < 7; ++i) EXPECT_EQ(st.cards[static_cast<size_t>(i)]->Multiplier->text, multipliers[i]);
    for (int i = 1; i < 7; ++i) {
      EXPECT_EQ(look(st, i), Look::Locked) << i;  // no coins yet
      EXPECT_TRUE(st.cards[static_cast<size_t>(i)]->Price->activeSelf());
      EXPECT_FALSE(st.cards[static_cast<size_t>(i)]->Owned->activeSelf());
      EXPECT_EQ(st.cards[static_cast<size_t>(i)]->priceValue->text, prices[i]);
    }
    leave(*s);
  }
}

// One touch on a card: the coins before it, the item touched, whether the purchase goes through,
// and the balance and stored flags afterwards.
struct BuyCase {
  const char* name;
  int coins;
  int item;
  bool ok;
  int balance;
  const char* ownedText;  // stored owned flags afterwards; "" = never written
};

TEST_F(Stations, TouchingACardBuysWithCoinsOrRefusesAndTellsWhy) {
  // The rows cover both sides of the price limit: 65000000 coins buy the item priced 65,00M and
  // leave 0, while 499 coins do not buy the one priced 500. The 100000 row buys item 3 with items
  // 1 and 2 still unowned.
  const BuyCase cases[] = {
      {"enough", 600, 1, true, 100, "1,1,0,0,0,0,0"},
      {"the dearest with exactly its price", 65000000, 6, true, 0, "1,0,0,0,0,0,1"},
      {"no order of purchase", 100000, 3, true, 0, "1,0,0,1,0,0,0"},
      {"one coin short", 499, 1, false, 499, ""},
  };
  Control_Station& st = enter(kLift);
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one open panel, so the globals and the store are both put back to the
    // starter alone; otherwise an item bought in one case would count as owned in the next.
    common::item_lift_can_use = {1, 0, 0, 0, 0, 0, 0};
    common::save_item_lift = 0;
    common::save_number_weapon_buy = 0;
    // With the store empty, the hasKey checks and the "" for a refused purchase show that this
    // touch wrote nothing.
    prefs().deleteAll();
    common::TotalCoin = c.coins;
    frames(1);  // the cards follow the balance
    // Affordability is visible before the touch: the card reads ForSale when the balance covers
    // the price and Locked when it does not.
    EXPECT_EQ(look(st, c.item), c.ok ? Look::ForSale : Look::Locked);
    // The click succeeds even for a Locked card; the refusal comes from the station, as a message.
    ASSERT_TRUE(click(kLift, "sc_item/Viewport/list_item_update/onTouchChangeItem_" + std::to_string(c.item)));
    EXPECT_EQ(common::TotalCoin, c.balance);
    EXPECT_EQ(prefs().getString(common::Save_List_Item_Lift_Can_Use), c.ownedText);
    if (c.ok) {
      EXPECT_EQ(common::save_item_lift, c.item);
      EXPECT_EQ(prefs().getInt(common::Save_Item_Lift, -1), c.item);
      EXPECT_EQ(prefs().getInt(common::Total_Coin, -1), c.balance);
      EXPECT_EQ(prefs().getInt(common::Number_Weapon_Buy), 1);
      // Buying also equips, so the starter drops from Equipped to Owned in the same touch.
      EXPECT_EQ(look(st, c.item), Look::Equipped);
      EXPECT_EQ(look(st, 0), Look::Owned);
      EXPECT_EQ(st.cards[0]->stateLabel->text, "装备");
      // The models under TaLeft are in item order, so the child at the item's index must be the
      // active one.
      EXPECT_TRUE(character()->equipment()->TaLeft->children()[static_cast<size_t>(c.item)]->activeSelf());
    } else {
      // A refusal must leave both the globals and the store as they were.
      EXPECT_EQ(message(), "Not enough money!!!");
      EXPECT_EQ(common::save_item_lift, 0);
      EXPECT_FALSE(prefs().hasKey(common::Save_Item_Lift));
      EXPECT_FALSE(prefs().hasKey(common::Total_Coin));
      EXPECT_EQ(common::save_number_weapon_buy, 0);
    }
  }
}

TEST_F(Stations, TouchingAnOwnedItemOnlyWearsItAgain) {
  Control_Station& st = enter(kRun);
  // Items 0 and 2 are owned and 2 is worn, so touching 0 is a change of equipment and not a
  // purchase.
  common::item_run_can_use = {1, 0, 1, 0, 0, 0, 0};
  common::save_item_run = 2;
  common::TotalCoin = 1000;
  ASSERT_TRUE(st.onTouchChangeItem(0));
  EXPECT_EQ(common::save_item_run, 0);
  EXPECT_EQ(prefs().getInt(common::Save_Item_Run, -1), 0);
  // Item 2 would cost 15000 and item 1 500; wearing an owned item takes nothing from the 1000.
  EXPECT_EQ(common::TotalCoin, 1000);
  EXPECT_FALSE(prefs().hasKey(common::Save_List_Item_Run_Can_Use));  // flags are not rewritten
  EXPECT_EQ(common::save_number_weapon_buy, 0);
  EXPECT_EQ(look(st, 2), Look::Owned);
}

TEST_F(Stations, EachStationStoresItsOwnFlagsAndItemAndTheMultiplierFollowsTheItem) {
  for (const Station* s : {&kLift, &kRun, &kBox}) {
    SCOPED_TRACE(s->panel);
    // Removes what the previous station stored, so the key checks below see just this station's
    // purchase.
    prefs().deleteAll();
    Control_Station& st = enter(*s);
    // Read while the starter is worn at X1, which makes it the base for the X1.4 comparison.
    const float before = events().Unit_Exp;
    // Exactly the price of item 2.
    common::TotalCoin = 15000;
    ASSERT_TRUE(st.onTouchChangeItem(2));
    EXPECT_EQ(prefs().getString(*s->ownedKey), "1,0,1,0,0,0,0");
    EXPECT_EQ(prefs().getInt(*s->equippedKey, -1), 2);
    EXPECT_FLOAT_EQ(events().Unit_Exp, before * 1.4f);  // the per-loop strength at X1.4
    // A station that wrote its flags under another station's key would show up here.
    for (const Station* other : {&kLift, &kRun, &kBox})
      if (other != s) {
        EXPECT_FALSE(prefs().hasKey(*other->ownedKey)) << other->panel;
      }
    leave(*s);
  }
}

TEST_F(Stations, DamagedEquipmentStateFallsBackSafely) {
  // Both damaged values are set before entry, because entering is what repairs the worn item: 9 is
  // past the seven cards and falls back to 0.
  common::save_item_box = 9;          // no such card
  common::item_box_can_use = {1, 0};  // a short list
  Control_Station& st = enter(kBox);
  EXPECT_EQ(common::save_item_box, 0);
  EXPECT_TRUE(logs.has("Failed to equip item 9 at 'boxing'"));
  common::TotalCoin = 100000;
  // The two flags are extended to seven on purchase: 1,0 becomes 1,0,0,1,0,0,0.
  ASSERT_TRUE(st.onTouchChangeItem(3));
  EXPECT_EQ(prefs().getString(common::Save_List_Item_Box_Can_Use), "1,0,0,1,0,0,0");
  // Indexes just past either end of the cards, 7 and -1, are refused with false and a log entry,
  // without touching the store of coins.
  EXPECT_FALSE(st.onTouchChangeItem(7));
  EXPECT_FALSE(st.onTouchChangeItem(-1));
  EXPECT_TRUE(logs.has("Failed to change item 7 at 'boxing': no such item"));
  EXPECT_EQ(common::TotalCoin, 0);
  leave(kBox);
  // Squats have no cards, so even index 0 is out of range.
  Control_Station& swat = enter(kSwat);
  EXPECT_TRUE(swat.cards.empty());
  EXPECT_FALSE(swat.onTouchChangeItem(0));  // squats have no equipment
}

// ---------------------------------------------------------------- upgrade button and effect

TEST_F(Stations, TheUpgradeButtonShowsTheNextPriceInFullAndGoesAtTheTopLevel) {
  struct Case {
    int level;
    bool shown;
    const char* price;
  };
  // Prices are written out in digits, unlike the short form on the equipment cards: 372750, not
  // 372,75K. Level 70 has no next step, so the whole upgrade item goes.
  const Case cases[] = {{1, true, "75"}, {10, true, "3300"}, {69, true, "372750"}, {70, false, ""}};
  Control_Station& st = enter(kSwat);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    common::save_level_Swat = c.level;
    // The level was changed behind the panel's back, so the refresh is called by hand.
    st.updateInfoUpdate();
    EXPECT_EQ(st.UpdateItem->activeSelf(), c.shown);
    if (c.shown) {
      EXPECT_EQ(st.priceUpdate->text, c.price);
    }
  }
}

TEST_F(Stations, AnUpgradeBoughtOnThePanelPlaysTheBurstOnceAndHidesIt) {
  Control_Station& st = enter(kLift);
  // Enough for the step from level 1 to 2; the label then moves on to the next price, 150.
  common::TotalCoin = 100;
  ASSERT_TRUE(click(kLift, "UpdateItem/onTouchUpdateLift"));
  EXPECT_EQ(common::save_level_Lift, 2);
  EXPECT_EQ(st.priceUpdate->text, "150");
  ASSERT_TRUE(st.EffectUpdate->activeSelf());
  auto* burst = st.EffectUpdate->getComponent<UpgradeBurst>();
  ASSERT_NE(burst, nullptr);
  EXPECT_TRUE(burst->playing());
  // The two waits bracket the effect: at 0.5 s it is more than 0.3 through, and by 1.1 s it has
  // ended and switched itself off.
  seconds(0.5f);
  EXPECT_GT(burst->progress(), 0.3f);
  seconds(0.6f);
  EXPECT_FALSE(st.EffectUpdate->activeSelf());
}

// ---------------------------------------------------------------- taps

TEST_F(Stations, ATapDuringARepetitionNeitherShortensNorQueuesOne) {
  enter(kLift);
  seconds(0.6f);  // at the bar
  // One repetition plays the LIFT clip's length twice.
  const float repetition = 2.0f * character()->GetTimeAnimation("LIFT");
  // The wait further down is the repetition less about 0.43 s; a shorter repetition could make it
  // negative.
  ASSERT_GT(repetition, 0.5f);
  ASSERT_TRUE(click(kLift, "TabToSpeed"));
  EXPECT_EQ(character()->_status, STATUS::LIFTING_SPEED);
  seconds(0.3f);
  ASSERT_TRUE(click(kLift, "TabToSpeed"));  // ignored
  // Stops 0.1 s and two frames short of the first repetition's end, counted from the first tap. A
  // second tap that cut the repetition short would already show LIFT.
  seconds(repetition - 0.3f - 2 * kFrame - 0.1f);
  EXPECT_EQ(character()->_status, STATUS::LIFTING_SPEED);
  // Goes just past the end, by less than 0.1 s. A repetition lengthened or followed by a queued
  // one would still read LIFTING_SPEED.
  seconds(0.2f);
  EXPECT_EQ(character()->_status, STATUS::LIFT);  // the first repetition's end, not extended
  seconds(repetition);
  EXPECT_EQ(character()->_status, STATUS::LIFT);  // and nothing queued behind it

  character()->_status = STATUS::LIFT_THREE;  // the crowd trains on its own
  // The button still takes the click; it is the station that leaves the crowd's status alone.
  ASSERT_TRUE(click(kLift, "TabToSpeed"));
  EXPECT_EQ(character()->_status, STATUS::LIFT_THREE);
}

// Lifting is left out because the test above covers its tap. Boxing's button has its own name,
// TabToPunch, so the path is part of the case.
TEST_F(Stations, EveryStationsTapButtonStartsItsRepetition) {
  struct Case {
    const Station* s;
    const char* tap;
    STATUS fast;
  };
  for (const Case& c :
       {Case{&kRun, "TabToSpeed", STATUS::RUNNING_SPEED}, Case{&kBox, "TabToPunch", STATUS::BOXING_SPEED},
        Case{&kSwat, "TabToSpeed", STATUS::SWAT_SPEED}}) {
    SCOPED_TRACE(c.s->panel);
    enter(*c.s);
    // Time to reach the training place before the tap.
    seconds(1.0f);
    ASSERT_TRUE(click(*c.s, c.tap));
    EXPECT_EQ(character()->_status, c.fast);
    // Time for the repetition to play before the station is left.
    seconds(4.5f);
    leave(*c.s);
  }
}

TEST_F(Stations, TheTapEffectAppearsUnderTheFingerThatTapped) {
  enter(kLift);
  seconds(0.6f);
  gr::Node& tap = *canvas().panel(kLift.panel)->find("TabToSpeed");
  gr::Node& layer = node("Effect_earn");
  // The probe gives a position in the UI's reference units, and nothing if there is no position to
  // give, so it is checked and then converted to the pixels that touches use.
  const auto shown = gr::automation::probeNode(engine, tap).screen;
  ASSERT_TRUE(shown.has_value());
  // Off the button's centre on purpose: an effect placed at the centre would miss by 7 and 5
  // pixels, far over the 0.5 allowed.
  const glm::vec2 finger = engine.ui().referenceToScreen(*shown) + glm::vec2(7.0f, -5.0f);
  // Press and release fall in separate frames so that the UI sees both phases.
  engine.input().injectTouch(4, gr::TouchPhase::Began, finger.x, finger.y);
  frames(1);
  engine.input().injectTouch(4, gr::TouchPhase::Ended, finger.x, finger.y);
  frames(1);
  ASSERT_EQ(engine.input().mousePosition(), glm::vec2(0.0f));  // a touch screen: no mouse
  gr::Node* effect = nullptr;
  // Found by its component, since the layer can hold floating gains as well.
  for (gr::Node* child : layer.children())
    if (child->getComponent<effectMouseClick>()) effect = child;
  ASSERT_NE(effect, nullptr);
  // Converted the same way as the button, so that finger and effect are compared in pixels.
  const auto at = gr::automation::probeNode(engine, *effect).screen;
  ASSERT_TRUE(at.has_value());
  const glm::vec2 pixels = engine.ui().referenceToScreen(*at);
  EXPECT_NEAR(pixels.x, finger.x, 0.5f);
  EXPECT_NEAR(pixels.y, finger.y, 0.5f);
}

TEST_F(Stations, DuringTheTutorialLiftingTapsEarnNothingAndTheWayOutIsHidden) {
  // Set before entry, so the panel opens in its tutorial state.
  common::isTutorial = true;
  Control_Station& st = enter(kLift);
  frames(1);
  EXPECT_FALSE(st.btn_Back->activeSelf());
  EXPECT_FALSE(st.btn_update_item->activeSelf());
  EXPECT_FALSE(node("sc_item").activeSelf());
  EXPECT_FALSE(st.btn_three_person->activeSelf());
  EXPECT_EQ(Control_Lifting::Instant->txt_stronger->text, "点击来更加努力");
  seconds(0.6f);
  // Calls the controller directly, which shows that the tap itself is refused during the tutorial:
  // the status stays LIFT instead of going to LIFTING_SPEED.
  st.TabToSpeed();
  EXPECT_EQ(character()->_status, STATUS::LIFT);
}

// ---------------------------------------------------------------- clocks

TEST_F(Stations, OnlyTheStationTrainedAtCountsItsSecondsSinceTheUpgrade) {
  enter(kSwat);
  seconds(3.0f);
  // The margin takes in the extra frame that enter() runs.
  EXPECT_NEAR(common::time_upgrade_swat, 3.0f, 0.1f);
  EXPECT_FLOAT_EQ(common::time_upgrade_lift, 0.0f);
  leave(kSwat);
  EXPECT_EQ(prefs().getInt(common::Show_Time_Upgrade_Swat), 3);  // truncated
}

// Follows one counter across two stations: 6 s at the bar and 3.5 s on the treadmill make about
// 9.5 s, still short of the limit, and one more second passes it. The 2 s spent walking in between
// must not count, or the offer would come too early.
TEST_F(Stations, TheCrowdOfferPopsOnceAfterTenSecondsOfStationTimeAcrossStations) {
  withBuiltCrowd();
  // True while the offer is still being counted towards; it turns false when the offer pops.
  common::isCountTimeThreePersonTraining = true;
  Control_Station& lift = enter(kLift);
  seconds(6.0f);
  // A scale of zero keeps the crowd button invisible until then.
  EXPECT_FLOAT_EQ(lift.btn_three_person->localScale().x, 0.0f);
  leave(kLift);
  const float counted = common::countTimeInTrainning;
  seconds(2.0f);
  EXPECT_FLOAT_EQ(common::countTimeInTrainning, counted);  // walking does not count
  Control_Station& run = enter(kRun);
  seconds(3.5f);
  EXPECT_TRUE(common::isCountTimeThreePersonTraining);
  seconds(1.0f);
  EXPECT_FALSE(common::isCountTimeThreePersonTraining);
  EXPECT_EQ(prefs().getInt(common::SHOW_NOTICE_THREE_PERSON), 1);
  // Lets the button's pop settle at its resting scale.
  seconds(0.6f);
  EXPECT_NEAR(run.btn_three_person->localScale().x, Control_Station::kCrowdRestScale, 1e-3f);
  ASSERT_NE(canvas().NoticeThreePerson, nullptr);
  EXPECT_TRUE(canvas().NoticeThreePerson->activeSelf());
  // Closed by hand, then given 12 s more, longer than the first count, so a counter that started
  // over would open it again.
  canvas().NoticeThreePerson->setActive(false);
  seconds(12.0f);
  EXPECT_FALSE(canvas().NoticeThreePerson->activeSelf());  // once
}

TEST_F(Stations, EachPunchLoopSwingsTheSandbagAboutItsUpAxis) {
  // The sandbag as a map would set it up: a free body hanging in place.
  const nlohmann::json bag = {{"name", "BaoCat"},
                              {"position", {2.4, 1.2, 2.3}},
                              {"components",
                               {{{"type", "BoxCollider"}, {"size", {0.4, 1.0, 0.4}}},
                                {{"type", "RigidBody"}, {"mass", 5.0}, {"useGravity", false}}}}};
  // Placed before the station is entered; the check after entry confirms that the controller has
  // picked the bag up.
  engine.scene().instantiate(bag, nullptr, "test");
  enter(kBox);
  ASSERT_NE(Control_Boxing::Instant->BaoCat, nullptr);
  gr::RigidBody& body = *Control_Boxing::Instant->BaoCat;
  EXPECT_NEAR(glm::length(body.angularVelocity()), 0.0f, 1e-4f);
  // Raises the end-of-loop event by hand instead of waiting for a punch, so the bag's spin has a
  // single cause.
  events().endOfAnimation("boxing");
  frames(2);
  const glm::vec3 spin = body.angularVelocity();
  EXPECT_GT(glm::dot(spin, body.node().up()), 0.01f);
  // Takes the part along the up axis away from the spin; what is left is wobble about other axes
  // and must be close to zero. With up (0, 1, 0), a spin of (0, 2, 0) leaves nothing.
  EXPECT_NEAR(glm::length(spin - body.node().up() * glm::dot(spin, body.node().up())), 0.0f, 1e-3f);
}

TEST_F(Stations, EveryRegisteredFieldOfTheFourStationsReads) {
  // Visiting the four stations first wakes their controllers, which the field reads below rely on.
  for (const Station* s : {&kLift, &kRun, &kBox, &kSwat}) {
    enter(*s);
    leave(*s);
  }
  for (const auto& f : automation.registry().fields()) {
    // rfind with position 0 tests for a prefix: names outside Control_ are skipped, and so are
    // those starting with Control_background.
    if (f.name.rfind("Control_", 0) != 0 || f.name.rfind("Control_background", 0) == 0) continue;
    EXPECT_TRUE(automation.registry().get(f.name).ok()) << f.name << ": " << automation.registry().get(f.name).error;
  }
  // Names a few fields outright, because the loop above would also pass if none were registered.
  for (const char* name : {"Control_Lifting.owned", "Control_Running.equipped", "Control_Boxing.price_weapon",
                           "Control_Swat.trainedSeconds"})
    EXPECT_TRUE(automation.registry().get(name).ok()) << name;
  // Item 9 does not exist, yet the call is ok: ok() tells that the method was reached, not that
  // the item changed.
  EXPECT_TRUE(automation.registry().call("Control_Running", "onTouchChangeItem", {gr::Value(9)}).ok());
}

// ---------------------------------------------------------------- extra rewards

TEST_F(Stations, TheExtraRewardsAreRegisteredWithTheAdPolicy) {
  EXPECT_TRUE(Advertisements::hasReward(Advertisements::TYPE_REWARD_MORECOIN));
  EXPECT_TRUE(Advertisements::hasReward(Advertisements::TYPE_REWARD_MOREMUSCLE));
  enter(kRun);
  // The click is taken although no video can be shown; the failure appears in the log and no coins
  // are paid.
  ASSERT_TRUE(click(kRun, "BtnMoreBottom/onTouchMoreCoin"));  // no ad policy in this scene
  EXPECT_TRUE(logs.has("Failed to show the rewarded video for extra coins: no ad policy"));
  EXPECT_EQ(common::TotalCoin, 0);
}

// The offer has two limits. A success hides the button for the rest of the visit, and it also uses
// one of the station's two rewards, so after the second the button stays hidden on the next visit
// too.
TEST_F(Stations, TwoExtraCoinVideosUseUpTheTreadmillsOfferButNotTheSandbags) {
  Control_Station& run = enter(kRun);
  (void)run;
  BtnMoreBottom& runBar = bar(kRun);
  ASSERT_TRUE(runBar.btnMoreCoin->activeSelf());
  EXPECT_EQ(runBar.txtMoreCoin->text, "+8");  // 2 x the 4 coins of a loop
  for (int video = 0; video < 2; ++video) {
    SCOPED_TRACE(video);
    const int coins = common::TotalCoin;
    // Calls the success handler directly, standing in for a video watched to its end.
    character()->onTouchMoreCoinSuccess();
    EXPECT_EQ(common::TotalCoin, coins + 8);
    EXPECT_FALSE(runBar.btnMoreCoin->activeSelf());
    // The strength offer is counted separately and stays up.
    EXPECT_TRUE(runBar.btnMoreMuscle->activeSelf());
    leave(kRun);
    enter(kRun);
  }
  EXPECT_EQ(common::number_can_coin_each_open_running, 0);
  EXPECT_FALSE(runBar.btnMoreCoin->activeSelf());
  leave(kRun);
  enter(kBox);
  EXPECT_TRUE(bar(kBox).btnMoreCoin->activeSelf());
  // Still at 2: the treadmill's rewards were taken from its own counter.
  EXPECT_EQ(common::number_can_coin_each_open_boxing, 2);
}

TEST_F(Stations, ExtraStrengthPaysTwiceALoopsStrengthAndCountsPerStation) {
  common::save_level_Lift = 3;  // 1 + 2 + 3 = 6 points a loop at the bar
  enter(kLift);
  BtnMoreBottom& liftBar = bar(kLift);
  EXPECT_EQ(liftBar.txtMoreMuscle->text, "+12");
  // Read before the reward, so the check measures the gain alone: twice the 6 points of a loop.
  const float exp = common::save_current_exp;
  character()->onTouchMoreMuscleSuccess();
  EXPECT_FLOAT_EQ(common::save_current_exp, exp + 12.0f);
  // Lifting goes from 2 to 1 while running keeps its 2.
  EXPECT_EQ(common::number_can_muscle_each_open_lifting, 1);
  EXPECT_EQ(common::number_can_muscle_each_open_running, 2);
  EXPECT_FALSE(liftBar.btnMoreMuscle->activeSelf());
  EXPECT_TRUE(liftBar.btnMoreCoin->activeSelf());
}

TEST_F(Stations, LargeOffersAreLabelledInTheShortMoneyForm) {
  // Multiplies the loop's income of 58 to 58000, large enough for the short form.
  common::ratio_x_coin = 1000;
  common::save_level_Run = 10;  // income 1 + 1 + 55 + 1 = 58 a loop
  enter(kRun);
  EXPECT_FLOAT_EQ(character()->coin_can_get_more, 58000.0f);
  EXPECT_EQ(bar(kRun).txtMoreCoin->text, "+" + common::FormatMoneyK(58000.0f));
  // The literal fixes the text itself, since the line above would follow any change in
  // FormatMoneyK.
  EXPECT_EQ(bar(kRun).txtMoreCoin->text, "+58,00K");
}

TEST_F(Stations, ASuccessWhileTheCrowdTrainsStillUsesUpTheStationsOffer) {
  enter(kRun);
  // The crowd has its own status, and the reward must still be charged to the treadmill: its
  // counter goes from 2 to 1.
  character()->_status = STATUS::RUNNING_THREE;
  character()->onTouchMoreCoinSuccess();
  EXPECT_EQ(common::number_can_coin_each_open_running, 1);
}

// ---------------------------------------------------------------- layout

bool overlap(const gr::UiRect& a, const gr::UiRect& b) {
  // Strict comparisons, so rectangles that only share an edge do not overlap: one ending at x 100
  // and one starting at x 100 are clear of each other.
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// On the screens players have, a station's controls stay on screen, clear of each other and of
// the HUD that stays up while training (the top bar and the left-hand buttons).
TEST_F(Stations, EveryPanelFitsFromFourThirdsToWidePhones) {
  struct Screen {
    int w, h;
  };
  for (const Station* s : {&kLift, &kRun, &kBox, &kSwat}) {
    enter(*s);
    gr::Node& panel = *canvas().panel(s->panel);
    // The crowd button rests at scale zero until its offer pops, and would take up no room. It is
    // given its resting scale so that its real size is measured.
    panel.find("onClickThreeSome")->setLocalScale(glm::vec3(Control_Station::kCrowdRestScale));
    // Paths below the panel. The lifting panel has txt_stronger where the others have Hint, and
    // boxing names its tap button differently.
    std::vector<std::string> mine{"BackHome",
                                  "UpdateItem",
                                  "BtnMoreBottom/onTouchMoreCoin",
                                  "BtnMoreBottom/onTouchMoreMuscle",
                                  "onClickThreeSome",
                                  s == &kLift ? "txt_stronger" : "Hint",
                                  s == &kBox ? "TabToPunch" : "TabToSpeed"};
    // The squat panel has no equipment strip to measure.
    if (s != &kSwat) mine.push_back("sc_item");
    // Gathered after entry, so it holds just the HUD pieces that are still active while training.
    std::vector<gr::Node*> hud;
    for (const char* group : {"TopMain", "MidMain/ButtonLeft"})
      if (gr::Node* g = canvas().node().find(group))
        for (gr::Node* piece : g->children())
          if (piece->activeInHierarchy() && piece->rect) hud.push_back(piece);
    // Shapes from 4:3 (1024x768 and 2048x1536) through 16:9 to 20:9 (2400x1080).
    for (const Screen& screen : {Screen{1920, 1080}, Screen{1024, 768}, Screen{2400, 1080}, Screen{2048, 1536}}) {
      engine.ui().setScreenSize(screen.w, screen.h);
      const std::string at = std::string(s->panel) + " at " + std::to_string(screen.w) + "x" + std::to_string(screen.h);
      // Measured anew for each screen, after the size is set, because the layout moves with it.
      std::vector<gr::UiRect> rects;
      for (const std::string& p : mine) rects.push_back(gr::screenRectOf(*panel.find(p)));
      for (size_t i = 0; i < mine.size(); ++i) {
        const gr::UiRect& r = rects[i];
        EXPECT_TRUE(r.min.x >= 0.0f && r.min.y >= 0.0f && r.max().x <= static_cast<float>(screen.w) &&
                    r.max().y <= static_cast<float>(screen.h))
            << mine[i] << " leaves the screen, " << at;
        // Starting at i + 1 compares each pair once and never a control with itself.
        for (size_t j = i + 1; j < mine.size(); ++j)
          EXPECT_FALSE(overlap(r, rects[j])) << mine[i] << " and " << mine[j] << ", " << at;
        for (gr::Node* piece : hud)
          EXPECT_FALSE(overlap(r, gr::screenRectOf(*piece))) << mine[i] << " and HUD " << piece->path() << ", " << at;
      }
    }
    // Back to the usual size before leaving, so the next station is entered on the same screen as
    // the first.
    engine.ui().setScreenSize(1920, 1080);
    leave(*s);
  }
}

}  // namespace
}  // namespace gym::test
