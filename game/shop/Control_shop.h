#pragma once
// Control_shop: the shop panel ("ShopMall" under the HUD's "Panels"), its big tabs and its hats
// page. Published in Instant from awake.
// - open(tab) (CanvasManager::openShop): remembers the tab in intab, refreshes the hats, selects
//   the hat list and shows page `tab` (2: the purchases, Control_iap; a panel without that page
//   falls back to the hats).
// - onClickBigTab(id): 0 skins and hats, 1 food, 2 purchases; every page hides and every tab
//   button shows its off picture, then page id and its on picture show (another id: nothing).
// - updateItemShop(): a hat whose stored count is below its button's require shows the badge
//   "count/require" and cannot be worn; the others can, the worn one shows its selected picture.
// - onTouchItem(id): a hat that can be worn becomes current_hat (stored under Save_Current_Hat)
//   and the character wears it; a locked one asks the ad policy for a TYPE_REWARD_OPEN_HAT
//   video, and onRewardOpenItemSuccess adds exactly one view to that hat (stored) once.
// - onTouchClose(): hides the panel, gives the gym back ("eating" when opened on the food page,
//   else "mission") and completes a pending first-meal guide.
// Binds (relative to its node, all optional): the tab buttons "Tabs/onClickBigTab(<id>)" (child
//   "On": the on picture), the pages "Skin", "Food", "Inapp", the scroll pages
//   "Skin/Box/scroll_Hair" and "Skin/Box/scroll_Hat", the hat buttons
//   "Skin/Box/scroll_Hat/onTouchItem(<id>)" (a Button with a require_Each_Hat; children "Select",
//   the selected picture, and "Lock" with its Text "Lock/Count"), the close "Skin/Box/btn_Close".
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"

namespace gr::automation {
class Registry;
}
class require_Each_Hat;

class Control_shop : public gr::Behaviour {
 public:
  static inline Control_shop* Instant = nullptr;
  static constexpr int kTabs = 3;

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define CONTROL_SHOP_FIELDS(X)                                                  \
  X(int, id_view_reward, -1) /* the hat whose video is playing, -1 for none */  \
  X(int, intab, 0)           /* 1: opened on the food page (the eating zone) */ \
  X(int, bigTab, -1)         /* the page shown */                               \
  X(int, hats, 0)            /* hat buttons found on the page */
  CONTROL_SHOP_FIELDS(GR_DECLARE_FIELD)

  std::vector<gr::Node*> list_item;
  gr::Node* pages[kTabs] = {};
  gr::Node* tabButtons[kTabs] = {};
  gr::Node* scroll_Hair = nullptr;
  gr::Node* scroll_Hat = nullptr;

  void open(int tab);
  void onClickBigTab(int id);
  void onTabButton(int tab);
  void updateItemShop();
  void onTouchItem(int id);
  void onRewardOpenItemSuccess();
  void onTouchClose();
  // The stored view count of hat id (0 for a hat missing from the list or a damaged entry).
  static int hatCount(int id);
  int requireOf(int id) const;  // require of hat button id (0 for no such button)

  void awake() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  require_Each_Hat* lockOf(int id) const;
};
