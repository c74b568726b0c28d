#pragma once
// init: the small object that applies the remembered consent answer to analytics collection
// (ConsentStep.h: off until the player accepts) and checks the analytics service's
// dependencies when it is created. It fetches nothing. A second instance destroys its
// own node; the first survives scene loads (as a root of the persistent service objects).
#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"

namespace gr::automation {
class Registry;
}

class init : public gr::Behaviour {
 public:
  static inline init* Instance = nullptr;

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define INIT_FIELDS(X)                                                         \
  X(bool, _isInitSuccess, false)                                               \
  X(bool, _isFetchDone, false) /* never set: the fetch is FireBaseManager's */ \
  X(std::vector<std::string>, _keyConfigs, {})
  INIT_FIELDS(GR_DECLARE_FIELD)

  void awake() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);
};
