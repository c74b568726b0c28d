// CanvasManager: binding, panel switching, the HUD bars, the right-side buttons and the level bar.
#include <algorithm>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/Sound_Manager.h"
#include "game/services/Advertisements.h"
#include "game/services/InGameAdBoard.h"
#include "game/state/common.h"
#include "game/state/counters.h"
#include "platform/purchases/purchase_service.h"
#include "platform/services.h"

using Ultility::common;

namespace {

// A null root, a missing path and a missing component all end in nullptr, so lookups can be
// chained without a check in between.
template <class T>
T* optional(gr::Node* root, std::string_view path) {
  gr::Node* n = root ? root->find(path) : nullptr;
  return n ? n->getComponent<T>() : nullptr;
}

}  // namespace

void CanvasManager::bindHud() {
  TopMain = bind("TopMain");
  MidMain = bind("MidMain");
  BottomMain = bind("BottomMain");
  coinLabel = bind<gr::Text>("TopMain/Coin/Value");
  strengthLabel = bind<gr::Text>("TopMain/Strength/Value");
  sc_info_level = bind<gr::Image>("TopMain/sc_info_level");
  cur_lvl = bind<gr::Text>("TopMain/sc_info_level/cur_lvl");
  next_lvl = bind<gr::Text>("TopMain/sc_info_level/next_lvl");
  btn_Shop = bind("MidMain/ButtonRight/btn_Shop");
  btn_Challenge = bind("MidMain/ButtonRight/btn_Challenge");
  bt_vqmm = bind("MidMain/ButtonRight/bt_vqmm");
  bt_daily_task = bind("MidMain/ButtonRight/bt_daily_task");
  // Cleared first so that binding again does not list the panels twice. The list keeps the order
  // of the children, which topmostPanel relies on.
  list_UI.clear();
  if (gr::Node* panels = bind("Panels"))
    for (gr::Node* p : panels->children()) list_UI.push_back(p);
  TapBoxing = bind("Panels/TapBoxing");
  TapRunning = bind("Panels/TapRunning");
  TapLifting = bind("Panels/TapLifting");
  TapSwat = bind("Panels/TapSwat");

  // Optional parts: a smaller layout (a test scene) may leave them out.
  gr::Node* root = &node();
  // Sets the boost's node and its fill together; a missing node leaves both null.
  const auto item = [&](const char* name, gr::Node*& itemNode, gr::Image*& fill) {
    itemNode = root->find(std::string("TopMain/Boosts/") + name);
    fill = optional<gr::Image>(itemNode, "fill");
  };
  item("item_x2_coin", item_x2_coin, fill_x2_coin);
  item("item_x2_energy", item_x2_energy, fill_x2_energy);
  item("item_x2_dame", item_x2_dame, fill_x2_dame);
  item("item_skate", item_skate, fill_skate);
  item("item_three_person", item_three_person, fill_three_person);
  mask_hungry = root->find("TopMain/Needs/Hungry/mask_hungry");
  scroll_hungry = optional<gr::Image>(mask_hungry, "scroll_hungry");
  mask_toilet = root->find("TopMain/Needs/Toilet/mask_toilet");
  scroll_toilet = optional<gr::Image>(mask_toilet, "scroll_toilet");
  btn_audio_exp = root->find("MidMain/ButtonLeft/callShowAudioMobAdsExp");
  // panel() searches list_UI, so this and the other panel() lookups must come after the loop that
  // fills it.
  TutorialUI = panel("TutorialUI");
  txt_content = optional<gr::Text>(TutorialUI, "Box/txt_content");
  txt_btn = optional<gr::Text>(TutorialUI, "Box/ContinousTutorial/txt_btn");
  hand = TutorialUI ? TutorialUI->find("Box/ContinousTutorial/hand") : nullptr;
  touch = hand ? hand->find("touch") : nullptr;
  TutorialUpdateUI = panel("TutorialUpdateUI");
  NoticeThreePerson = panel("NoticeThreePerson");
  NoticeShowAdsInterstitial = panel("NoticeShowAdsInterstitial");
  gr::Node* count = NoticeShowAdsInterstitial ? NoticeShowAdsInterstitial->findDeep("txt_count") : nullptr;
  txt_count = count ? count->getComponent<gr::Text>() : nullptr;
  // The bubble is looked up in the whole scene and not under this canvas, unlike the HUD parts
  // above.
  thinking_ = scene().findByName("ThinkingPlayer");
  thinkingEat_ = thinking_ ? thinking_->findDeep("Thinking_eat") : nullptr;
  thinkingWc_ = thinking_ ? thinking_->findDeep("Thinking_WC") : nullptr;
  // The hand and its ring start hidden; showbtnCountinousTutorial turns the hand on once
  // showTutorial's delay has passed.
  if (hand) hand->setActive(false);
  if (touch) touch->setActive(false);
}

// Every Button named after a handler calls it, with the button sound.
void CanvasManager::bindButtons() {
  std::vector<gr::Button*> buttons;
  node().getComponentsInChildren<gr::Button>(buttons, true);
  const std::vector<std::string> names = handlerNames();
  for (gr::Button* button : buttons) {
    const std::string& name = button->node().name();
    // A button's name may carry an argument: "onClaimOffline(false)" is matched by its base
    // "onClaimOffline". Without a bracket find gives npos, and substr then keeps the whole name.
    const std::string base = name.substr(0, name.find('('));
    if (std::find(names.begin(), names.end(), base) == names.end()) continue;
    // The full name is captured by value, so runHandler gets the argument too and the listener
    // does not depend on the node's own string.
    button->onClick.addListener([this, name] {
      if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
      runHandler(name);
    });
  }
}

// Looks only at the direct children of Panels and returns the first exact match, or null when
// there is none.
gr::Node* CanvasManager::panel(const std::string& name) const {
  for (gr::Node* p : list_UI)
    if (p->name() == name) return p;
  return nullptr;
}

namespace {

// Anchors at the parent's two opposite corners with no extra size mean the node is exactly as
// large as its parent. A node without a rect does not count.
bool stretchesOverParent(const gr::Node& n) {
  return n.rect && n.rect->anchorMin == glm::vec2(0.0f) && n.rect->anchorMax == glm::vec2(1.0f) &&
         n.rect->sizeDelta == glm::vec2(0.0f);
}

// A full panel covers the gym: it stretches over the canvas and its first child is a backdrop
// over all of it that catches taps.
bool coversTheGym(const gr::Node& panel) {
  // A small popup of fixed size, or a panel with no children, is not full: the gym around it can
  // still be seen.
  if (!panel.activeInHierarchy() || !stretchesOverParent(panel) || panel.children().empty()) return false;
  const gr::Node& backdrop = *panel.children().front();
  const auto* image = backdrop.getComponent<gr::Image>();
  // An image that is switched off or lets taps through leaves the gym reachable, so such a
  // backdrop does not count either.
  return backdrop.activeSelf() && stretchesOverParent(backdrop) && image && image->enabled && image->raycastTarget;
}

}  // namespace

bool CanvasManager::fullPanelOpen() const {
  // An open tab counts as full without a look at the panels.
  if (isOpenTab) return true;
  for (const gr::Node* p : list_UI)
    if (!p->destroyed() && coversTheGym(*p)) return true;
  return false;
}

void CanvasManager::onShowUI(gr::Node* shown, bool offOther) {
  // The others are closed first: the panel to show is normally in list_UI itself and would be
  // switched off again by the reverse order.
  if (offOther) offAllUI();
  if (shown) shown->setActive(true);
}

// An unknown name gives a null panel: nothing opens, yet with offOther the other panels are still
// closed.
void CanvasManager::onShowUI(const std::string& panelName, bool offOther) { onShowUI(panel(panelName), offOther); }

void CanvasManager::offAllUI() {
  for (gr::Node* p : list_UI) p->setActive(false);
}

// TopMain and MidMain go together and BottomMain is their opposite, here and in offUIMainMenu.
void CanvasManager::showUIMainMenu() {
  if (TopMain) TopMain->setActive(true);
  if (MidMain) MidMain->setActive(true);
  setBottomMain(false);
}

void CanvasManager::offUIMainMenu() {
  if (TopMain) TopMain->setActive(false);
  if (MidMain) MidMain->setActive(false);
  setBottomMain(true);
}

void CanvasManager::setBottomMain(bool show) {
  if (BottomMain) BottomMain->setActive(show);
}

// The right column goes with its four buttons: the map travel there must not start from an
// activity either. A gated-off button stays hidden when the others show.
void CanvasManager::showHideButtonRight(bool show) {
  const auto set = [show](gr::Node* b) {
    // The gate matters only for showing; hiding applies to gated buttons as well.
    if (b) b->setActive(show && !holdsGatedButton(*b));
  };
  // The four are set by name first, so they still follow when btn_Shop is missing and the column
  // cannot be reached through its parent. When it is there, the loop below covers the column's
  // other children.
  for (gr::Node* b : {btn_Shop, btn_Challenge, bt_vqmm, bt_daily_task}) set(b);
  if (gr::Node* column = btn_Shop ? btn_Shop->parent() : nullptr)
    for (gr::Node* b : column->children()) set(b);
}

// ---------------------------------------------------------------- back key

bool CanvasManager::isBackButton(std::string_view name) {
  // These names are compared whole, argument included: "onClaimOffline(false)" is a way back,
  // while "onClaimOffline(true)" is not, so the back key cannot take the fivefold claim.
  static constexpr std::string_view exact[] = {
      "BackHome",           "onTouchSetting(false)",    "onHideNoticeThreePersion",
      "onTouchNotUseSkate", "onHideTutorialUpdateFree", "onQuitChampion",
      "CloseInfoBattle",    "onClaimOffline(false)",  // backing out of the offer takes the plain claim
  };
  // Matching is by the start of the name and minds the case: "btn_CloseMap" and "BackToGym" count,
  // "btn_Shop" does not. A new button whose name starts this way becomes a target of the back key.
  static constexpr std::string_view prefixes[] = {"btn_Close", "btn_Back", "onClose", "Close", "Back"};
  for (std::string_view e : exact)
    if (name == e) return true;
  for (std::string_view p : prefixes)
    if (name.starts_with(p)) return true;
  return false;
}

gr::Button* CanvasManager::backButtonOf(const gr::Node& panel) {
  std::vector<gr::Button*> buttons;
  panel.getComponentsInChildren<gr::Button>(buttons, false);
  // The first match wins. A button that is disabled or hidden is passed over, so the key cannot
  // press what the player could not.
  for (gr::Button* b : buttons)
    if (b->interactable && b->node().activeInHierarchy() && isBackButton(b->node().name())) return b;
  return nullptr;
}

gr::Node* CanvasManager::topmostPanel() const {
  // Goes from the last child to the first, so the later of two open panels is closed first. An
  // open panel without a usable back button is skipped, and the press goes to one further down the
  // list.
  for (auto it = list_UI.rbegin(); it != list_UI.rend(); ++it) {
    gr::Node* p = *it;
    if (!p->destroyed() && p->activeInHierarchy() && backButtonOf(*p)) return p;
  }
  return nullptr;
}

bool CanvasManager::onBackKey() {
  gr::Node* top = topmostPanel();
  if (!top) return false;
  // Clicks the real button instead of hiding the panel, so the handler and the sound added in
  // bindButtons run just as for a tap. False means that nothing was closed.
  return backButtonOf(*top)->click();
}

// Escape (also Android's back key, which the SDL layer reports as Escape) or the gamepad's B.
// The store's sheet sits above every panel: while it is up the press is its own.
void CanvasManager::runBackKey() {
  const platform::PurchaseService* store = platform::services(engine()).purchases();
  // Returns before takeBack(), so the press is not taken here while the sheet is up.
  if (store && store->sheetShowing()) return;
  if (engine().input().takeBack()) onBackKey();
}

void CanvasManager::updateScrollInfoLevel(float size) {
  // The fill is a share from 0 to 1; a value outside, such as 1.2 after a large gain, is held at
  // the end of the bar.
  if (sc_info_level) sc_info_level->fillAmount = std::clamp(size, 0.0f, 1.0f);
  if (cur_lvl) cur_lvl->setText(std::to_string(common::save_current_level));
  // Widened before adding 1, since the highest int level would otherwise overflow.
  if (next_lvl) next_lvl->setText(std::to_string(static_cast<long long>(common::save_current_level) + 1));
}

void CanvasManager::updateShowGirl() {
  gr::Node* girls = scene().findByName("list_girl_around");
  if (!girls) return;
  const auto& list = girls->children();
  // The value is the last index shown, not a count: current_girl 2 shows the children 0, 1 and 2,
  // and a negative value hides them all.
  for (size_t i = 0; i < list.size(); ++i) list[i]->setActive(static_cast<int>(i) <= common::current_girl);
}

void CanvasManager::ShowAllGirlAround() {
  if (gr::Node* girls = scene().findByName("list_girl_around"))
    for (gr::Node* girl : girls->children()) girl->setActive(true);
}

void CanvasManager::hideInGameAds() { InGameAdBoard::hideAll(); }

// Runs at start and whenever the controller is enabled.
void CanvasManager::checkInGameAds() {
  if (!common::InGame_ad_on_off) hideInGameAds();
  Advertisements* ads = Advertisements::Instance();
  // This only turns the button on. When no audio ad can be shown the button keeps the state it
  // had.
  if (btn_audio_exp && ads && ads->isCanShowAudioAdsReward()) btn_audio_exp->setActive(true);
}

// Only the snow follows the argument; the other two nodes get the same state on each call. A scene
// without one of them is fine.
void CanvasManager::showSeasonDecoration(bool snow) {
  if (gr::Node* n = scene().findByName("Envi_Snow_Denes")) n->setActive(snow);
  if (gr::Node* n = scene().findByName("Environment_Halloween")) n->setActive(true);
  if (gr::Node* n = scene().findByName("Box_gift")) n->setActive(false);
}

// A date hides the canvas layers that were showing and brings back exactly those.
void CanvasManager::showHudCanvas(bool show) {
  if (!show) {
    // A second hide keeps the first list. Collecting again would add layers switched on in the
    // meantime to those that have to come back.
    if (!hiddenHud_.empty()) return;
    for (gr::Node* layer : node().children())
      if (layer->activeSelf()) hiddenHud_.push_back(layer);
    for (gr::Node* layer : hiddenHud_) layer->setActive(false);
    return;
  }
  for (gr::Node* layer : hiddenHud_)
    if (!layer->destroyed()) layer->setActive(true);
  // An empty list means that nothing is hidden, which is what the next hide checks for. Showing
  // without an earlier hide changes nothing.
  hiddenHud_.clear();
}

// The coin and strength labels of the top bar, rewritten only when the value changed (the
// ticket label is its own TextTicket, which loads the stored count).
void CanvasManager::refreshHudLabels() {
  // Strength is compared as a whole number, so a gain from 12.2 to 12.7 does not rewrite the
  // label.
  const int strength = Ultility::truncToInt(common::save_current_exp);
  if (coinLabel && common::TotalCoin != shownCoins_) {
    // The shown value is noted only when the label exists, so a label bound later still gets its
    // first text.
    shownCoins_ = common::TotalCoin;
    coinLabel->setText(common::FormatMoneyK(static_cast<float>(shownCoins_)));
  }
  if (strengthLabel && strength != shownStrength_) {
    shownStrength_ = strength;
    strengthLabel->setText(common::FormatMoneyK(static_cast<float>(strength)));
  }
}
