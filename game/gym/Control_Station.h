#pragma once
// Control_Station: what the four station panels (TapLifting, TapRunning, TapSwat, TapBoxing)
// share; Control_Lifting, Control_Running, Control_Swat and Control_Boxing fill in their row.
// - The panel shows when the zone dispatcher opens it (onEnable is "panel shown"): it puts the
//   skate away, recomputes the training values for its station, redraws the equipment strip,
//   re-dresses the character and shows the upgrade price; it starts the idle timer of the
//   training interstitial.
// - The tap button speeds the loop up (one repetition per tap; a tap during one is ignored),
//   the upgrade button asks EventAnimation for the upgrade, the back button leaves.
// - The equipment strip (lifting, running, boxing: 7 cards) sells items for coins and equips
//   owned ones; owned flags only ever go from 0 to 1.
// - While shown it counts the seconds trained since the station's last upgrade and the shared
//   seconds before the crowd offer's first notice.
// Panel layout it binds (relative to the panel; each button is named after its handler):
// "BackHome", the tap button (its row's tapName: "TabToSpeed" / "TabToPunch"), the group
// "UpdateItem" with the upgrade button (upgradeName: "onTouchUpdateLift", ...) holding
// "priceUpdate" and "txt_level" (Text);
// optional "EffectUpdate" (an UpgradeBurst), "onClickThreeSome" (the crowd button),
// "Hint" (Text); stations with equipment: "sc_item/Viewport/list_item_update" (a scroll view) with seven
// EquipmentCard children "onTouchChangeItem_0".."onTouchChangeItem_6".
// The 3D equipment standing at the station is the scene's optional row.standModels node.
#include <functional>
#include <string>
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"
#include "game/gym/STATUS.h"

namespace gr {
class Text;
namespace automation {
class Registry;
}
}  // namespace gr

class EquipmentCard;
class UpgradeBurst;

class Control_Station : public gr::Behaviour {
 public:
  // One station's row of the family table.
  struct Row {
    const char* area;  // BackToNormal's area name
    int infoType;      // EventAnimation::updateInfoPlayer's station type
    STATUS rest, fast, three;
    int* level;
    float* trainedSeconds;
    const std::string* trainedKey;
    const char* tapName;      // the tap button's node (its handler)
    const char* upgradeName;  // the upgrade button's node (EventAnimation's handler)
    int crowdType;            // onClickThreeSome's station type: 0 boxing, 1 running, 2 lifting, 3 squats
    // Equipment; all null for squats.
    int* equipped = nullptr;
    std::vector<int>* owned = nullptr;
    const std::string* equippedKey = nullptr;
    const std::string* ownedKey = nullptr;
    bool itemSound = false;        // the button sound on a card touch
    const char* gear = "";         // the cards' item drawing: "dumbbell", "shoe", "glove"
    const char* standModels = "";  // scene node whose children stand at the station
  };

  static constexpr int kItemCount = 7;
  static constexpr float kEffectSeconds = 1.0f;
  static constexpr float kCrowdPopScale = 0.7f;
  static constexpr float kCrowdRestScale = 0.67f;

  gr::Node* UpdateItem = nullptr;       // the upgrade group: hidden at the top level
  gr::Node* btn_update_item = nullptr;  // the upgrade button in it: hidden by the tutorial
  gr::Text* priceUpdate = nullptr;
  gr::Text* levelLabel = nullptr;
  gr::Node* EffectUpdate = nullptr;
  gr::Node* btn_three_person = nullptr;
  gr::Node* btn_Back = nullptr;
  gr::Node* tapButton = nullptr;
  gr::Node* list_item = nullptr;         // the models at the station (optional)
  gr::Node* list_item_update = nullptr;  // the cards
  std::vector<EquipmentCard*> cards;
  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define CONTROL_STATION_FIELDS(X) X(std::vector<int>, price_weapon, {})
  CONTROL_STATION_FIELDS(GR_DECLARE_FIELD)

  const Row& row() const { return row_; }
  bool hasEquipment() const { return row_.equipped != nullptr; }
  bool owns(int id) const;

  // -- the panel's operations
  void refreshItem();
  void updateInfoUpdate();
  // Buys item `id` (enough coins) or equips it (owned). False when refused (not enough coins,
  // an id out of range, a station without equipment).
  bool onTouchChangeItem(int id);
  void saveListItemBox();
  void showEffectUpdate();
  void BackHome();
  void actionBackToHomeNow();
  void aniBattlecryAfterThree();
  // The tap (TabToSpeed; the sandbag names it TabToPunch).
  void TabToSpeed();
  void onClickThreeSome();

  // "X1.2": the multiplier shown on card `id`.
  std::string multiplierText(int id) const;

  // -- Behaviour
  void awake() override;
  void onEnable() override;
  void update() override;
  void onDestroy() override;

  // Registers the members every station shares under `name` ("Control_Lifting").
  static void registerShared(gr::automation::Registry& registry, const std::string& name,
                             std::function<Control_Station*()> instance);

 protected:
  explicit Control_Station(Row row);
  virtual void publish(bool on) = 0;
  virtual void upgradeRequested() = 0;                       // the EventAnimation upgrade of this station
  virtual void tapCharacter() = 0;                           // the character's speed-up of this station
  virtual void shownExtra() {}                               // lifting: texts and the tutorial layout
  virtual bool recomputesWhenShown() const { return true; }  // squats recompute at entry
  virtual bool tutorialBlocksTap() const { return false; }
  virtual bool tutorialBack() { return false; }  // true: handled the back press
  virtual bool tutorialHidesCrowd() const { return false; }

 private:
  void bindCards();
  void drawCards();
  void stepCrowdOffer(float dt);
  void pulseTapButton(float dt);
  void redressCharacter();
  void effectClick();

  Row row_;
  int drawnCoins_ = -1;  // the balance the cards' affordable look was drawn for
  float pulse_ = 0.0f;
};
