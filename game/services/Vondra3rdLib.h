#pragma once
// Vondra3rdLib: the object that holds the maker library's service modules (one per run, on the
// persistent service node). Its children are the modules; MasterLib starts them.
// Scene-file fields: "ChildLibs" (child paths, in start order; default: every child carrying a
// module, in child order), "isInitByOrder", "isAutoInit" (start the modules at start),
// "is_check_internet".
// - ShowPopUpRate sets the state the rating popup (RateController) follows; a stored
//   "GYM_TOREV_RATE" (the player already rated) keeps it from showing.
#include <string>
#include <utility>
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"

namespace gr::automation {
class Registry;
}

namespace Vondra {

class IChildLib;

class Vondra3rdLib : public gr::Behaviour {
 public:
  static inline Vondra3rdLib* Instance = nullptr;
  static constexpr const char* kRateMarkKey = "GYM_TOREV_RATE";

  std::vector<gr::Node*> ChildLibs;
  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define VONDRA3RDLIB_FIELDS(X)  \
  X(bool, isInitByOrder, false) \
  X(bool, isAutoInit, false)    \
  X(bool, is_check_internet, true) /* cleared by the remote "offline_play_on_off" = 1 */
  VONDRA3RDLIB_FIELDS(GR_DECLARE_FIELD)

  void deserialize(const nlohmann::json& data) override;
  void awake() override;
  void start() override;
  void onDestroy() override;

  // The modules of ChildLibs with their node names, in start order.
  std::vector<std::pair<std::string, IChildLib*>> childLibs() const;
  void ShowPopUpRate(bool isShow);
  bool isRatePopupShown() const { return ratePopupShown_; }

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  std::vector<std::string> childPaths_;
  bool ratePopupShown_ = false;
};

}  // namespace Vondra
