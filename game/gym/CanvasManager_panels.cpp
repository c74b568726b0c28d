// CanvasManager: panel switching, the HUD bars, the right-side buttons and the level bar.
#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gym/CanvasManager.h"
#include "game/state/common.h"

using Ultility::common;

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
  list_UI.clear();
  if (gr::Node* panels = bind("Panels"))
    for (gr::Node* p : panels->children()) list_UI.push_back(p);
  TapBoxing = bind("Panels/TapBoxing");
  TapRunning = bind("Panels/TapRunning");
  TapLifting = bind("Panels/TapLifting");
  TapSwat = bind("Panels/TapSwat");
}

gr::Node* CanvasManager::panel(const std::string& name) const {
  for (gr::Node* p : list_UI)
    if (p->name() == name) return p;
  return nullptr;
}

void CanvasManager::onShowUI(gr::Node* shown, bool offOther) {
  if (offOther) offAllUI();
  if (shown) shown->setActive(true);
}

void CanvasManager::onShowUI(const std::string& panelName, bool offOther) { onShowUI(panel(panelName), offOther); }

void CanvasManager::offAllUI() {
  for (gr::Node* p : list_UI) p->setActive(false);
}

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

void CanvasManager::showHideButtonRight(bool show) {
  for (gr::Node* b : {btn_Shop, btn_Challenge, bt_vqmm, bt_daily_task})
    if (b) b->setActive(show);
}

void CanvasManager::updateScrollInfoLevel(float size) {
  if (sc_info_level) sc_info_level->fillAmount = std::clamp(size, 0.0f, 1.0f);
  if (cur_lvl) cur_lvl->setText(std::to_string(common::save_current_level));
  if (next_lvl) next_lvl->setText(std::to_string(common::save_current_level + 1));
}

void CanvasManager::showSeasonDecoration(bool snow) {
  if (gr::Node* n = scene().findByName("Envi_Snow_Denes")) n->setActive(snow);
  if (gr::Node* n = scene().findByName("Environment_Halloween")) n->setActive(true);
  if (gr::Node* n = scene().findByName("Box_gift")) n->setActive(false);
}

// The coin and strength labels of the top bar, rewritten only when the value changed.
void CanvasManager::refreshHudLabels() {
  const int strength = static_cast<int>(common::save_current_exp);
  if (coinLabel && common::TotalCoin != shownCoins_) {
    shownCoins_ = common::TotalCoin;
    coinLabel->setText(common::FormatMoneyK(static_cast<float>(shownCoins_)));
  }
  if (strengthLabel && strength != shownStrength_) {
    shownStrength_ = strength;
    strengthLabel->setText(common::FormatMoneyK(static_cast<float>(strength)));
  }
}
