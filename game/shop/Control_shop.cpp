/*
 * Drives the shop panel's tabs and the unlocking of hats. awake finds pages, tab buttons and hat
 * buttons by name and wires them; open then picks what is shown. updateItemShop works out from the
 * stored view counts which hats are open and leaves the answer in each lock's isCanSelect, which
 * onTouchItem reads, so it has to run after a change to the counts or the worn hat. A press on a
 * locked hat keeps its id in id_view_reward until the reward callback turns it into one more view.
 */
#include "game/shop/Control_shop.h"

#include <charconv>
#include <string>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EquipmentHolder.h"
#include "game/gym/Sound_Manager.h"
#include "game/services/Advertisements.h"
#include "game/shop/require_Each_Hat.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

// The position is the tab id used in the "onClickBigTab(<id>)" names, so reordering these would
// make a tab open another page.
constexpr const char* kPageNames[Control_shop::kTabs] = {"Skin", "Food", "Inapp"};

bool firstMealPending() { return common::isShowFirstTutorialEat && common::isTutorialFirstEating == 0; }

}  // namespace

void Control_shop::awake() {
  Instant = this;
  for (int id = 0; id < kTabs; ++id) {
    pages[id] = node().find(kPageNames[id]);
    tabButtons[id] = node().findDeep("onClickBigTab(" + std::to_string(id) + ")");
    if (tabButtons[id])
      if (auto* b = tabButtons[id]->getComponent<gr::Button>())
        b->onClick.addListener([this, id] { onClickBigTab(id); });
  }
  scroll_Hair = node().findDeep("scroll_Hair");
  scroll_Hat = node().findDeep("scroll_Hat");
  list_item.clear();
  // list_item is indexed by hat id, so the ids must run from 0 without a gap and the loop stops at
  // the first missing name. With buttons 0, 1 and 3, hats becomes 2 and button 3 gets no listener.
  for (int id = 0; scroll_Hat && id < common::kHatCount; ++id) {
    gr::Node* item = scroll_Hat->find("onTouchItem(" + std::to_string(id) + ")");
    if (!item) break;
    list_item.push_back(item);
    if (auto* b = item->getComponent<gr::Button>()) b->onClick.addListener([this, id] { onTouchItem(id); });
  }
  hats = static_cast<int>(list_item.size());
  if (gr::Node* close = node().findDeep("btn_Close"))
    if (auto* b = close->getComponent<gr::Button>()) b->onClick.addListener([this] { onTouchClose(); });
  // The callback captures nothing and looks Instant up when the reward arrives, so a reward that
  // comes after this panel is destroyed does nothing.
  Advertisements::registerReward(Advertisements::TYPE_REWARD_OPEN_HAT, [] {
    if (Instant) Instant->onRewardOpenItemSuccess();
  });
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void Control_shop::onDestroy() {
  if (Instant != this) return;
  Instant = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("Control_shop");
}

// ---------------------------------------------------------------- tabs

void Control_shop::open(int tab) {
  // Keeps the requested tab even when the page shown falls back to the hats. Later tab presses
  // change bigTab but not this, because onTouchClose needs to know how the shop was opened.
  intab = tab;
  updateItemShop();
  onTabButton(1);
  // A panel without the purchases page lands on the hats.
  onClickBigTab(tab == 2 && !pages[2] ? 0 : tab);
}

void Control_shop::onClickBigTab(int id) {
  // Hiding comes before the check of id, so an invalid id or a missing page leaves no page visible
  // while bigTab keeps its former value.
  for (int i = 0; i < kTabs; ++i) {
    if (pages[i]) pages[i]->setActive(false);
    if (tabButtons[i])
      if (gr::Node* on = tabButtons[i]->find("On")) on->setActive(false);
  }
  if (id < 0 || id >= kTabs || !pages[id]) return;
  bigTab = id;
  pages[id]->setActive(true);
  if (tabButtons[id])
    if (gr::Node* on = tabButtons[id]->find("On")) on->setActive(true);
}

void Control_shop::onTabButton(int tab) {
  if (scroll_Hair) scroll_Hair->setActive(tab == 0);
  if (scroll_Hat) scroll_Hat->setActive(tab != 0);
}

// ---------------------------------------------------------------- hats

int Control_shop::hatCount(int id) {
  // The first entry that parses and carries this id wins: damaged entries are skipped and a later
  // duplicate is ignored.
  for (const std::string& entry : common::list_my_hat) {
    int hat = 0, count = 0;
    if (Ultility::parseHatEntry(entry, hat, count) && hat == id) return count;
  }
  return 0;
}

// Null means either an id outside the list or a button without the component. onTouchItem ignores
// such a press, while requireOf and updateItemShop count it as needing 0 views.
require_Each_Hat* Control_shop::lockOf(int id) const {
  if (id < 0 || id >= static_cast<int>(list_item.size())) return nullptr;
  return list_item[static_cast<size_t>(id)]->getComponent<require_Each_Hat>();
}

int Control_shop::requireOf(int id) const {
  const require_Each_Hat* lock = lockOf(id);
  return lock ? lock->require : 0;
}

void Control_shop::updateItemShop() {
  for (int id = 0; id < static_cast<int>(list_item.size()); ++id) {
    gr::Node* item = list_item[static_cast<size_t>(id)];
    require_Each_Hat* lock = lockOf(id);
    const int count = hatCount(id);
    const int need = lock ? lock->require : 0;
    // The hat being worn is the player's whatever its count says: a new save wears the festive
    // hat before the shop button's first visit grants it.
    const bool open = count >= need || id == common::current_hat;
    if (lock) lock->isCanSelect = open;
    if (gr::Node* badge = item->find("Lock")) {
      badge->setActive(!open);
      if (gr::Node* label = badge->find("Count"))
        if (auto* text = label->getComponent<gr::Text>())
          text->setText(std::to_string(count) + "/" + std::to_string(need));
    }
    if (gr::Node* select = item->find("Select")) select->setActive(open && id == common::current_hat);
  }
}

void Control_shop::onTouchItem(int id) {
  require_Each_Hat* lock = lockOf(id);
  if (!lock) return;
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
  if (lock->isCanSelect) {
    // current_hat has to change before updateItemShop runs, since that moves the "Select" picture
    // by comparing ids with it.
    common::current_hat = id;
    if (gr::Prefs* prefs = common::prefs()) prefs->setInt(common::Save_Current_Hat, id);
    updateItemShop();
    if (CharacterScript* c = CharacterScript::Instance())
      if (EquipmentHolder* e = c->equipment()) e->UpdateItemUse();
    return;
  }
  // Stored before the video is requested, so a reward granted during ShowRewardedAd already finds
  // its hat.
  id_view_reward = id;
  Advertisements* ads = Advertisements::Instance();
  if (!ads) {
    gr::log::error("shop", "Failed to unlock hat '" + std::to_string(id) + "': no ad policy object");
    return;
  }
  ads->TYPE_REWARD = Advertisements::TYPE_REWARD_OPEN_HAT;
  ads->ShowRewardedAd();
}

// One view per finished video: the id is cleared before anything else can grant it again.
void Control_shop::onRewardOpenItemSuccess() {
  if (id_view_reward == -1) return;
  const int id = id_view_reward;
  id_view_reward = -1;
  // OpenHatInList gets the new total, not an increment: a stored count of 2 passes 3. The refresh
  // has to follow it, so that the badge and isCanSelect are worked out from the new count.
  if (CanvasManager* canvas = CanvasManager::Instants) canvas->OpenHatInList(id, hatCount(id) + 1);
  updateItemShop();
}

// ---------------------------------------------------------------- close

void Control_shop::onTouchClose() {
  node().setActive(false);
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
  // A shop opened on food and closed from the hats page still passes "eating", because intab, not
  // bigTab, decides.
  if (CharacterScript* c = CharacterScript::Instance()) c->BackToNormal(intab == 1 ? "eating" : "mission");
  if (firstMealPending())
    if (CanvasManager* canvas = CanvasManager::Instants) canvas->completeFirstMealGuide();
}

void Control_shop::registerAutomation(gr::automation::Registry& registry) {
  using S = Control_shop;
  auto c = registry.controller("Control_shop", &S::Instant);
  GR_REGISTER_FIELDS(c, CONTROL_SHOP_FIELDS);
  c.method("onClickBigTab", &S::onClickBigTab);
  c.method("onTabButton", &S::onTabButton);
  c.method("updateItemShop", &S::updateItemShop);
  c.method("onTouchItem", &S::onTouchItem);
  c.method("onTouchClose", &S::onTouchClose);
}
