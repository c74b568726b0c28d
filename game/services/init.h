#pragma once
// init: the small object that switches analytics collection on and checks the analytics
// service's dependencies when it is created. It fetches nothing. A second instance destroys its
// own node; the first survives scene loads (as a root of the persistent service objects).
#include "engine/scene/behaviour.h"

class init : public gr::Behaviour {
 public:
  static inline init* Instance = nullptr;

  bool _isInitSuccess = false;
  bool _isFetchDone = false;  // never set: the fetch is FireBaseManager's
  std::vector<std::string> _keyConfigs;

  void awake() override;
  void onDestroy() override;
};
