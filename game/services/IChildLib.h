#pragma once
// IChildLib: a service module of the maker library (the ad mediation manager, the analytics
// wrapper). MasterLib starts it with Init and waits for onInitDone.
// - onInitDone may be called from any thread; MasterLib brings it to the main thread.
// - A module that never calls it keeps only MasterLib's wait pending (a warning is logged).
#include <functional>

namespace Vondra {

class IChildLib {
 public:
  virtual ~IChildLib() = default;
  virtual void Init(std::function<void()> onInitDone) = 0;
};

}  // namespace Vondra
