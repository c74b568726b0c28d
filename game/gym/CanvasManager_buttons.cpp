// CanvasManager: the HUD's button handlers, bound by the button node's name.
#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Control_Boxing.h"
#include "game/gym/Control_Lifting.h"
#include "game/gym/Control_Running.h"
#include "game/gym/Control_Swat.h"
#include "game/gym/PendingCall.h"
#include "game/gym/Sound_Manager.h"
#include "game/localization/LanguageManager.h"
#include "game/services/Advertisements.h"
#include "game/services/AudioAds.h"
#include "game/shop/Control_shop.h"
#include "game/state/MessageBox.h"
#include "game/state/common.h"
#include "game/widgets/effectMouseClick.h"
#include "platform/services.h"

using Ultility::common;

// Turns a button node's name into a method call and keeps buttons whose feature is not built out
// of play. runHandler cuts a name such as "onTouchSetting(false)" at the parenthesis, finds the
// base name in the handler table and passes the rest on as a flag. A second table holds the gates:
// applyButtonGates hides the buttons behind shut ones, and many handlers ask the same table again
// before they change anything. Handlers that open a full panel first make sure it exists, then
// stop the character and hide the bars. Handlers paid for with a video go through requestReward,
// which leaves the reward kind in the ad policy object.
struct CanvasManager::Handler {
  const char* name;
  void (*run)(CanvasManager&, bool flag);  // flag: the "(false)" of "name(false)"; true when absent
};

namespace {

void buttonSound() {
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
}

void hideBars(gr::Node* top, gr::Node* mid) {
  if (top) top->setActive(false);
  if (mid) mid->setActive(false);
}

// A gated-off handler reached anyway (automation, another controller) changes nothing: the
// character keeps walking and the HUD stays.
bool refusedByGate(const char* handler) {
  // The gate is looked up under the literal passed in, not under the pressed node's name, so a
  // handler can be refused by another's gate: onShowNoticeThreePerson asks for
  // "onTryThreePersion". A true result means the caller has to return before its first side
  // effect.
  if (!CanvasManager::gatedOff(handler)) return false;
  gr::log::info("gym", std::string(handler) + ": refused, its button is gated off");
  return true;
}

}  // namespace

const std::vector<CanvasManager::Handler>& CanvasManager::handlers() {
  using C = CanvasManager;
  // Built once, on the first call. The lambdas capture nothing, which is what lets them convert to
  // plain function pointers. The strings are matched letter for letter against node names, so an
  // odd spelling here has to stay the same as the node's.
  static const std::vector<Handler> table{
      {"onTouchShop", [](C& m, bool) { m.onTouchShop(); }},
      {"onTouchShowIap", [](C& m, bool) { m.onTouchShowIap(); }},
      {"onTouchNoads", [](C& m, bool) { m.onTouchNoads(); }},
      {"onTouchChallenge", [](C& m, bool) { m.onTouchChallenge(); }},
      {"onTouchSetting", [](C& m, bool on) { m.onTouchSetting(on); }},
      {"onTouchGotoCinema", [](C& m, bool on) { m.onTouchGotoCinema(on); }},
      {"onTouchGotoBar", [](C& m, bool on) { m.onTouchGotoBar(on); }},
      {"onTouchGotoCoffee", [](C& m, bool on) { m.onTouchGotoCoffee(on); }},
      {"randowmSkin", [](C& m, bool) { m.randowmSkin(); }},
      {"UpdateFreeItem", [](C& m, bool) { m.UpdateFreeItem(); }},
      {"onHideTutorialUpdateFree", [](C& m, bool) { m.onHideTutorialUpdateFree(); }},
      {"FlyToChangeMap", [](C& m, bool) { m.FlyToChangeMap(); }},
      {"onTouchGotoChampion", [](C& m, bool) { m.onTouchGotoChampion(); }},
      {"onQuitChampion", [](C& m, bool) { m.onQuitChampion(); }},
      {"CloseInfoBattle", [](C& m, bool) { m.CloseInfoBattle(); }},
      {"onShowNoticeThreePerson", [](C& m, bool) { m.onShowNoticeThreePerson(); }},
      {"onTryThreePersion", [](C& m, bool) { m.onTryThreePersion(); }},
      {"onHideNoticeThreePersion", [](C& m, bool) { m.onHideNoticeThreePersion(); }},
      {"callShowAudioMobAdsStrength", [](C& m, bool) { m.callShowAudioMobAdsStrength(); }},
      {"callShowAudioMobAdsExp", [](C& m, bool) { m.callShowAudioMobAdsExp(); }},
      {"onTouchUseSkate", [](C& m, bool) { m.onTouchUseSkate(); }},
      {"onTouchNotUseSkate", [](C& m, bool) { m.onTouchNotUseSkate(); }},
      {"onTouchRewardOfflineInCome", [](C& m, bool) { m.onTouchRewardOfflineInCome(); }},
      {"onClaimOffline", [](C& m, bool f) { m.onClaimOffline(f); }},
      {"reopenGameHammer", [](C& m, bool) { m.reopenGameHammer(); }},
      {"effectClick", [](C& m, bool) { m.effectClick(); }},
      {"testShowPopRate", [](C& m, bool) { m.testShowPopRate(); }},
      {"onTestStopAni", [](C& m, bool) { m.onTestStopAni(); }},
      // The speech panel's continue button (CanvasManager_tutorial.cpp).
      {"ContinousTutorial", [](C& m, bool) { m.ContinousTutorial(); }},
      // Side buttons whose panels come with later work (gated off until then).
      {"onTouchLuckySpin", [](C& m, bool) { m.onTouchLuckySpin(); }},
      {"onTouchDailyTask",
       [](C& m, bool) {
         if (refusedByGate("onTouchDailyTask")) return;
         gr::Node* tasks = m.panel("TapDailyTask");
         // Looked up before the character stops and the bars hide: a missing panel then leaves the
         // player walking with the HUD in place.
         if (!tasks) {
           gr::log::error("gym", "Failed to open the daily tasks: no panel 'TapDailyTask'");
           return;
         }
         m.stopCharacter();
         hideBars(m.TopMain, m.MidMain);
         tasks->setActive(true);  // its controller rebuilds the rows as it opens
       }},
  };
  return table;
}

// ---------------------------------------------------------------- gates

namespace {
// The one mutable copy of the gates: buttonGates gives it out as const and setGateBuilt writes to
// it. A change counts from the next gatedOff call, but applyButtonGates only hides and never
// shows, so a gate has to be opened before that pass runs.
std::vector<CanvasManager::ButtonGate>& gateTable() {
  using G = CanvasManager::ButtonGate;
  // Each row is a handler's base name, a description and whether the feature is built. A handler
  // without a row counts as open. A row needs no entry in the handler table: "onClickThreeSome"
  // has a gate here, though runHandler knows no such name.
  static std::vector<G> gates{
      {"onTouchShop", "the shop (ShopMall, Control_shop)", true},
      {"onTouchShowIap", "the shop's purchases tab (ticket packs)", true},
      // The HUD's button only: the ad policy's offer after interstitials still opens the panel.
      {"onTouchNoads", "the remove-ads purchase (NoAdsUI, Control_no_ads)", true},
      {"onTouchChallenge", "the challenge list (Challenge_UI) and its fights", true},
      {"onTouchLuckySpin", "the lucky spin (TaySpinDaily, Control_dayly)", true},
      {"onTouchDailyTask", "the daily tasks panel (TapDailyTask, ControlDailyTask)", true},
      {"onTouchGotoChampion", "the champion arena (Scenes/Champion)", false},
      {"onTouchGotoCinema", "the cinema date (Cinema, the talking panel)", false},
      {"onTouchGotoBar", "the bar date (BarClub, the talking panel)", false},
      {"onTouchGotoCoffee", "the coffee date (CoffeMeet, the talking panel)", false},
      // The crowd boost: the station panels' crowd button, the offer's notice and its try.
      {"onClickThreeSome", "the crowd merge (CharacterScript.onThreeSomeNow)", false},
      {"onTryThreePersion", "the crowd merge (the offer's notice)", false},
      {"onTouchRewardOfflineInCome", "the offline income panel (OfflineIncom)", true},
      {"reopenGameHammer", "the hammer strength test (Tab_Hummer)", false},
      {"testShowPopRate", "the ad mediation SDK's debugger (a test hook)", false},
  };
  return gates;
}
}  // namespace

const std::vector<CanvasManager::ButtonGate>& CanvasManager::buttonGates() { return gateTable(); }

// Wants the bare handler name: "onTouchGotoBar(false)" matches no row here, although gatedOff
// would accept it. False means that no row matched and nothing changed.
bool CanvasManager::setGateBuilt(std::string_view handler, bool built) {
  for (ButtonGate& g : gateTable())
    if (handler == g.handler) {
      g.built = built;
      return true;
    }
  return false;
}

bool CanvasManager::gatedOff(std::string_view name) {
  // Without a parenthesis find gives npos and substr keeps the whole name. "onTouchGotoBar(false)"
  // becomes "onTouchGotoBar", whose row is not built by default, so the close form of a button is
  // gated together with its open form.
  const std::string_view base = name.substr(0, name.find('('));
  for (const ButtonGate& g : buttonGates())
    if (base == g.handler) return !g.built;
  return false;
}

// Looks at the node and its direct children only; a gated button two levels down does not count.
bool CanvasManager::holdsGatedButton(const gr::Node& n) {
  if (gatedOff(n.name())) return true;
  for (const gr::Node* child : n.children())
    if (gatedOff(child->name())) return true;
  return false;
}

void CanvasManager::applyButtonGates() {
  std::vector<gr::Button*> buttons;
  node().getComponentsInChildren<gr::Button>(buttons, true);
  for (gr::Button* button : buttons) {
    gr::Node& n = button->node();
    if (!gatedOff(n.name())) continue;
    n.setActive(false);
    gr::Node* container = n.parent();
    // Only these four holders hide along with their button; under any other parent just the button
    // goes. The null check has to come first: a button without a parent would otherwise equal a
    // member that is unset, null matching null, and the next line would call through it.
    if (container &&
        (container == btn_Shop || container == btn_Challenge || container == bt_vqmm || container == bt_daily_task))
      container->setActive(false);
  }
}

std::vector<std::string> CanvasManager::handlerNames() {
  std::vector<std::string> names;
  for (const Handler& h : handlers()) names.emplace_back(h.name);
  return names;
}

// Runs a handler by node name, without looking at the gates; refusing is left to the handlers.
// True therefore says that a handler was found and called, not that it did anything.
bool CanvasManager::runHandler(const std::string& nodeName) {
  const size_t open = nodeName.find('(');
  const std::string base = nodeName.substr(0, open);
  // Only the exact ending "(false)" clears the flag: "onTouchSetting" and "onTouchSetting(true)"
  // both give true. The npos test must stay on the left, because compare throws when its start
  // lies past the end of the string.
  const bool flag = open == std::string::npos || nodeName.compare(open, std::string::npos, "(false)") != 0;
  const auto& table = handlers();
  auto it = std::find_if(table.begin(), table.end(), [&](const Handler& h) { return base == h.name; });
  if (it == table.end()) {
    gr::log::error("gym", "Failed to run button handler '" + nodeName + "': CanvasManager has no such handler");
    return false;
  }
  it->run(*this, flag);
  return true;
}

// ---------------------------------------------------------------- helpers

// Stops the character under a panel: no joystick, standing, the walk poses off.
void CanvasManager::stopCharacter() {
  CharacterScript* c = CharacterScript::Instance();
  if (!c) return;
  c->setJoystickOn(false);
  c->is_stop_move = true;
  // Overwrites what the character was doing. Code that chooses by the old status, as
  // onTryThreePersion does by station, has to read it before this call.
  c->_status = STATUS::OPENTAP;
  if (gr::Animator* a = c->animator())
    for (const char* pose : {"is_walk", "is_idle_hungry", "is_walk_hungry"}) a->setBool(pose, false);
}

void CanvasManager::requestReward(int kind) {
  Advertisements* ads = Advertisements::Instance();
  if (!ads) {
    // An unknown kind has no entry and is logged as "?".
    const auto* info = Advertisements::rewardKind(kind);
    gr::log::error(
        "gym", std::string("Failed to show rewarded video '") + (info ? info->field : "?") + "': no ad policy object");
    return;
  }
  // ShowRewardedAd gets no argument, so the kind must be in this field before the call; set later,
  // the video would start under the kind of an earlier request.
  ads->TYPE_REWARD = kind;
  ads->ShowRewardedAd();
}

// The shop panel on a tab. Without a shop nothing stops or hides: the HUD and the character
// stay as they were (a frozen character under no panel had no way back).
// The food page (tab 1) is built before the rest of the shop, so it opens with the gate shut.
bool CanvasManager::openShop(int tab) {
  gr::Node* shop = panel("ShopMall");
  // With the gate shut, tab 1 passes and tab 2 is refused; without the panel both are refused.
  // Callers rely on false meaning that nothing was touched.
  if (!shop || (tab != 1 && gatedOff("onTouchShop"))) {
    gym::pendingCall("Control_shop: open on tab " + std::to_string(tab) + " refused, the shop is not built");
    return false;
  }
  hideBars(TopMain, MidMain);
  shop->setActive(true);
  // The panel is already showing here, so a missing controller still counts as opened; it is
  // logged for tabs other than 1.
  if (Control_shop::Instant)
    Control_shop::Instant->open(tab);
  else if (tab != 1)
    gym::pendingCall("Control_shop: open on tab " + std::to_string(tab));
  return true;
}

// ---------------------------------------------------------------- shop, settings, side buttons

void CanvasManager::onTouchShop() {
  // The eating tutorial comes before the gate check, since it needs only the food page. If that
  // page cannot open, the tutorial stays on its step and the next press tries again.
  if (common::isShowFirstTutorialEat && common::isTutorialFirstEating == 0) {
    if (!openShop(1)) return;
    platform::services(engine()).send("shop_open_tutorial");
    stopCharacter();
    hideBars(TopMain, MidMain);
    nextStep3TutorialEat();
    return;
  }
  if (refusedByGate("onTouchShop")) return;
  // The "received" flag is stored after the hat it stands for: a grant that failed, or a kill
  // between the two writes, gives the hat again next time instead of losing it for good.
  const bool newHat = !common::is_receive_gift_noel && OpenHatInList(6, 10);
  // True only on the press that grants the hat. The flag in memory stops a second grant in this
  // run, the stored one in later runs.
  if (newHat) {
    common::is_receive_gift_noel = true;
    if (gr::Prefs* prefs = common::prefs()) prefs->setInt(common::Save_Is_Receive_Noel, 1);
  }
  if (!openShop(2)) return;
  // The gift notice lies over the shop (it comes after it in "Panels").
  if (newHat) {
    // Without the notice panel the same news goes out as a message box, and without that the hat
    // is granted silently.
    if (gr::Node* notice = panel("newItemShopOpen"))
      notice->setActive(true);
    else if (MessageBox::Instance)
      MessageBox::Instance->showMessage(Vondra::LanguageManager::TextFor("shop_new_hat", "你获得了一顶圣诞帽!"));
  }
  // Sent only after the shop has opened, so refused presses are not counted.
  platform::services(engine()).send("shop_open");
  stopCharacter();
  hideBars(TopMain, MidMain);
  if (Advertisements* ads = Advertisements::Instance()) ads->showCollapBannerWithOption(1);
  if (AudioAds::Instant) AudioAds::Instant->ShowIconAd();
}

void CanvasManager::onTouchShowIap() {
  // Two gates apply: this button's own, then the shop's, which openShop checks for tab 2. Opening
  // only the first still leaves the button without effect.
  if (refusedByGate("onTouchShowIap") || !openShop(2)) return;
  platform::services(engine()).send("IAP_button_ticket_click");
  stopCharacter();
  hideBars(TopMain, MidMain);
}

// Also the ad policy's remove-ads offer after some interstitials, so only the HUD's button is
// gated. Without the panel nothing stops or hides.
void CanvasManager::onTouchNoads() {
  gr::Node* noAds = panel("NoAdsUI");
  if (!noAds) return;
  stopCharacter();
  noAds->setActive(true);
  hideBars(TopMain, MidMain);
}

void CanvasManager::onTouchChallenge() {
  // The sound comes before the gate, so a refused press still clicks.
  buttonSound();
  if (refusedByGate("onTouchChallenge")) return;
  if (gr::Node* challenge = panel("Challenge_UI")) challenge->setActive(true);
}

void CanvasManager::onTouchLuckySpin() {
  buttonSound();
  // The gate is checked here and not in openLuckySpin, so a direct call to that method opens the
  // panel whatever the gate says.
  if (!refusedByGate("onTouchLuckySpin")) openLuckySpin();
}

// Without the panel nothing stops or hides.
bool CanvasManager::openLuckySpin() {
  gr::Node* spin = panel("TaySpinDaily");
  if (!spin) {
    gr::log::error("gym", "Failed to open the lucky spin: no panel 'TaySpinDaily' under 'Panels'");
    return false;
  }
  stopCharacter();
  hideBars(TopMain, MidMain);
  spin->setActive(true);
  return true;
}

void CanvasManager::onTouchSetting(bool show) {
  // Follows the flag even when the panel is missing. The same handler closes the panel, through a
  // node named "onTouchSetting(false)", and the ad calls below then bring the banner back in place
  // of the MREC.
  isOpenTab = show;
  if (gr::Node* settings = panel("TapSetting")) settings->setActive(show);
  if (AudioAds::Instant) AudioAds::Instant->ShowIconAd();
  if (Advertisements* ads = Advertisements::Instance()) {
    if (show)
      ads->changeToShowMrecHideBanner();
    else
      ads->changeToShowBannerHideMrec();
  }
}

// ---------------------------------------------------------------- dates (the video enters)

void CanvasManager::onTouchGotoCinema(bool show) {
  buttonSound();
  // Only entering is gated and costs a video. Leaving, with show false, skips both and ends the
  // date at once.
  if (show && refusedByGate("onTouchGotoCinema")) return;
  if (show)
    requestReward(Advertisements::TYPE_REWARD_GOTO_CINEMA);
  else
    enterDate(Date::Cinema, false);
}

void CanvasManager::onTouchGotoBar(bool show) {
  buttonSound();
  // The gate applies to entering alone, so a date at the bar can still be left while its gate is
  // shut.
  if (show && refusedByGate("onTouchGotoBar")) return;
  if (show)
    requestReward(Advertisements::TYPE_REWARD_GOTO_BAR);
  else
    enterDate(Date::Bar, false);
}

void CanvasManager::onTouchGotoCoffee(bool show) {
  buttonSound();
  if (show && refusedByGate("onTouchGotoCoffee")) return;
  if (show)
    requestReward(Advertisements::TYPE_REWARD_GOTO_COFFEE);
  else
    enterDate(Date::Coffee, false);
}

// ---------------------------------------------------------------- map travel, champion arena

void CanvasManager::FlyToChangeMap() { requestReward(Advertisements::TYPE_TRAVEL_MAP); }

void CanvasManager::onFlyNowSuccess() {
  if (CharacterScript* c = CharacterScript::Instance()) c->flytoChangeMap();
}

void CanvasManager::onTouchGotoChampion() {
  if (refusedByGate("onTouchGotoChampion")) return;
  // Sent after the gate but before the ad request, so it counts presses, including those for which
  // no video could be shown.
  platform::services(engine()).send("ads_mode_champion_fighting");
  requestReward(Advertisements::TYPE_GOTO_CHAMPION);
}

void CanvasManager::successGoToChampion() {
  common::save_my_daily_task(4);  // adds the one and stores it
  engine().scenes().load("Scenes/Champion");
}

namespace {

// The return is ignored during a body change: the panel stays up to be closed again.
bool bodyChanging() {
  // Without a character there is no body change to wait for, so the return goes ahead.
  const CharacterScript* c = CharacterScript::Instance();
  return c && c->isChangeBody;
}

}  // namespace

void CanvasManager::onQuitChampion() {
  if (bodyChanging()) return;
  if (gr::Node* entry = panel("TapChampion")) entry->setActive(false);
  if (CharacterScript* c = CharacterScript::Instance()) c->BackToNormal("mission");
}

// ---------------------------------------------------------------- crowd

void CanvasManager::onShowNoticeThreePerson() {
  // Asks for the try button's gate, as this notice has none of its own. The check stands before
  // the stored flag, so an offer that was held back is not recorded as shown.
  if (refusedByGate("onTryThreePersion")) return;  // an offer of nothing
  if (gr::Prefs* prefs = common::prefs()) prefs->setInt(common::SHOW_NOTICE_THREE_PERSON, 1);
  if (NoticeThreePerson) NoticeThreePerson->setActive(true);
}

void CanvasManager::onTryThreePersion() {
  struct Try {
    STATUS a, b;
    int variant;
    Control_Station* station;
  };
  // Rebuilt on each call, so the station pointers are those of the moment; a static table would
  // keep the ones from the first press. The variants do not follow the row order: swat is 3 and
  // lift is 2.
  const Try table[] = {
      {STATUS::BOXING, STATUS::BOXING_SPEED, 0, Control_Boxing::Instant},
      {STATUS::RUNNING, STATUS::RUNNING_SPEED, 1, Control_Running::Instant},
      {STATUS::SWAT, STATUS::SWAT_SPEED, 3, Control_Swat::Instant},
      {STATUS::LIFT, STATUS::LIFTING_SPEED, 2, Control_Lifting::Instant},
  };
  if (CharacterScript* c = CharacterScript::Instance()) {
    for (const Try& t : table) {
      // Both speeds of a station lead to the same row: BOXING_SPEED stops at the first one, with
      // variant 0. At most one row is used.
      if (c->_status != t.a && c->_status != t.b) continue;
      gym::pendingCall("CharacterScript.onThreeSomeNow(" + std::to_string(t.variant) + ")");
      if (t.station && t.station->btn_three_person) t.station->btn_three_person->setActive(false);
      break;
    }
  }
  // The notice closes whether or not a station matched, also without a character.
  onHideNoticeThreePersion();
}

void CanvasManager::onHideNoticeThreePersion() {
  if (NoticeThreePerson) NoticeThreePerson->setActive(false);
}

// ---------------------------------------------------------------- audio ads, skate, the rest

void CanvasManager::callShowAudioMobAdsStrength() {
  buttonSound();
  if (Advertisements* ads = Advertisements::Instance()) ads->callShowAudioMobAdsReward(ads->TYPE_AUDIO_ADS_20_DAME);
}

void CanvasManager::callShowAudioMobAdsExp() {
  buttonSound();
  if (Advertisements* ads = Advertisements::Instance()) ads->callShowAudioMobAdsReward(ads->TYPE_AUDIO_ADS_20_EXP);
}

void CanvasManager::onTouchUseSkate() {
  buttonSound();
  platform::services(engine()).send("ads_use_skate");
  // The offer panel stays up during the request; onReceivSkate hides it when the ride is granted.
  requestReward(Advertisements::TYPE_REWARD_USE_SKATE);
}

void CanvasManager::onTouchNotUseSkate() {
  buttonSound();
  if (gr::Node* offer = panel("TapSkate")) offer->setActive(false);
  // Declining sets the appearance clock back to zero, so the pickup returns after a full
  // maxTimeShowSkate. The call would also end a ride in progress.
  startCountTimeShowSkate();
}

void CanvasManager::reopenGameHammer() {
  if (refusedByGate("reopenGameHammer")) return;
  // The lambda captures nothing, so it holds no pointer to this object while it waits.
  invoke(10.0f, [] { gym::pendingCall("the hammer spot and its box trigger show again"); });
}

void CanvasManager::effectClick() {
  // Without the effect layer the click effect is attached to the canvas node itself.
  gr::Node* layer = node().find("Effect_earn");
  // The touch that pressed the button, not the mouse (which stays at 0, 0 on a touch screen).
  effectMouseClick::spawn(layer ? *layer : node(), engine().ui().lastPointerPosition());
}

void CanvasManager::testShowPopRate() {
  // This gate starts shut, so a press only logs the refusal unless setGateBuilt has opened it.
  if (!refusedByGate("testShowPopRate")) gym::pendingCall("the ad mediation SDK's debugger");
}

void CanvasManager::onTestStopAni() {
  if (CharacterScript* c = CharacterScript::Instance())
    if (gr::Animator* a = c->animator()) a->setBool("is_prepare_baseball", true);
}
