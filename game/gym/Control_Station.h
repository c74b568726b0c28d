#pragma once
// Control_Station: what the four station panels (TapLifting, TapRunning, TapSwat, TapBoxing)
// share; Control_Lifting, Control_Running, Control_Swat and Control_Boxing fill in their row.
// - The panel shows when the zone dispatcher opens it (onEnable is "panel shown"): it puts the
//   skate away, recomputes the training values for its station, re-dresses the character and
//   shows the upgrade price; it starts the idle timer of the training interstitial.
// - The tap area speeds the loop up (one repetition per tap; a tap during one is ignored),
//   the upgrade button asks EventAnimation for the upgrade, the back button leaves.
// - While shown it counts the seconds trained since the station's last upgrade.
// Panel layout it binds (relative to the panel): "btn_Back", "TapArea", "UpdateItem" (the
// upgrade button) with "UpdateItem/priceUpdate" and "UpdateItem/txt_level"; optional
// "EffectUpdate" and "btn_three_person". The equipment strip comes with the shop work.
#include <functional>
#include <string>

#include "engine/scene/behaviour.h"
#include "game/gym/STATUS.h"

namespace gr {
class Text;
namespace automation {
class Registry;
}
}  // namespace gr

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
  };

  static constexpr float kEffectSeconds = 1.0f;

  gr::Node* UpdateItem = nullptr;
  gr::Text* priceUpdate = nullptr;
  gr::Text* levelLabel = nullptr;
  gr::Node* EffectUpdate = nullptr;
  gr::Node* btn_three_person = nullptr;
  gr::Node* btn_Back = nullptr;

  const Row& row() const { return row_; }

  // -- the panel's operations
  void updateInfoUpdate();
  void showEffectUpdate();
  void BackHome();
  void actionBackToHomeNow();
  void aniBattlecryAfterThree();
  // The tap (TabToSpeed; the sandbag names it TabToPunch).
  void TabToSpeed();

  // -- Behaviour
  void awake() override;
  void onEnable() override;
  void update() override;
  void onDestroy() override;

  // Registers the members every station shares under `name` ("Control_Lifting").
  static void registerShared(gr::automation::Registry& registry, const std::string& name,
                             std::function<Control_Station*()> instance);

 protected:
  explicit Control_Station(Row row) : row_(row) {}
  virtual void publish(bool on) = 0;
  virtual void upgradeRequested() = 0;     // the EventAnimation upgrade of this station
  virtual void tapCharacter() = 0;         // the character's speed-up of this station
  virtual void shownExtra() {}             // lifting: texts and the tutorial layout
  virtual bool recomputesWhenShown() const { return true; }  // squats recompute at entry
  virtual bool tutorialBlocksTap() const { return false; }
  virtual bool tutorialBack() { return false; }  // true: handled the back press

 private:
  Row row_;
};
