#pragma once
// LoadingManager: the maker library's own loading bar. It fills over _maxTimeLoading seconds;
// once every condition is done it finishes in 0.2 s, then hides and calls back with the
// condition list. (The game's loading scene has its own bar.)
// Scene-file fields: "isUseLoading", "isLoadingAutoStart", "maxTimeLoading", "numberCondition",
// "popup", "slider", "label" (paths below the node; default "Popup", "Popup/Slider",
// "Popup/Label"; each may be missing, then the bar runs without that part).
#include <functional>
#include <string>
#include <vector>

#include "engine/automation/field_list.h"
#include "game/services/Singleton.h"

namespace gr {
class Slider;
class Text;
namespace automation {
class Registry;
}
}  // namespace gr

namespace Vondra {

class LoadingManager : public Singleton<LoadingManager> {
 public:
  using OnDone = std::function<void(const std::vector<bool>&)>;
  static constexpr float kFinishSeconds = 0.2f;

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define LOADINGMANAGER_FIELDS(X)     \
  X(bool, _isUseLoading, true)       \
  X(bool, _isLoadingAutoStart, true) \
  X(float, _maxTimeLoading, 5.0f)    \
  X(int, _numberCondition, 1)        \
  X(float, _loadingMaxvalue, 100.0f)
  LOADINGMANAGER_FIELDS(GR_DECLARE_FIELD)
  std::vector<bool> _conditionDone;
  gr::Node* popup = nullptr;
  gr::Slider* slider = nullptr;
  gr::Text* label = nullptr;

  void deserialize(const nlohmann::json& data) override;
  void start() override;
  void update() override;

  LoadingManager* Init(OnDone onDone);
  void AddOnDoneLoading(OnDone callback);
  void DoneCondition(int id);
  void StopLoading();

  float value() const { return value_; }
  float maxValue() const { return max_; }
  bool isLoading() const { return running_; }

  static void registerAutomation(gr::automation::Registry& registry);

 protected:
  void onAwake() override;

 private:
  void setValue(float v);
  void onValueChanged(float v);

  std::string popupPath_ = "Popup", sliderPath_ = "Popup/Slider", labelPath_ = "Popup/Label";
  std::vector<OnDone> onDone_;
  float value_ = 0.0f;
  float max_ = 100.0f;
  bool running_ = false;
};

}  // namespace Vondra
