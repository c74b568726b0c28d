#pragma once
// Vondra::Singleton<T>: the self-registering base of the maker library's service classes.
// - The first instance to awake registers as Instant(); a later one on another node destroys
//   its own node (a second copy of the persistent service objects loaded by a scene).
// - Instant() with none registered logs "==> Singleton doesnt exist!!! <==" and looks for an
//   active T in the scene; registered() just answers (automation, optional callers).
// - Subclasses put their awake/onDestroy work in onAwake()/onDestroyed(), which run for the
//   registered instance only.
#include "engine/engine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace Vondra {

namespace detail {
// Engines that hold a registered singleton, most recent last: where Instant() looks.
void singletonEngine(gr::Engine* engine, int delta);
gr::Engine* lookupEngine();
void logMissingSingleton();

template <class T>
T* findInScene(gr::Scene& scene) {
  for (gr::Node* root : scene.roots()) {
    if (root->destroyed()) continue;
    if (T* found = root->getComponentInChildren<T>(false); found && !found->node().destroyed()) return found;
  }
  return nullptr;
}
}  // namespace detail

template <class T>
class Singleton : public gr::Behaviour {
 public:
  static T* Instant() {
    if (instant_) return instant_;
    detail::logMissingSingleton();
    if (gr::Engine* engine = detail::lookupEngine()) {
      if (T* found = detail::findInScene<T>(engine->scene()); found && found->awoken())
        static_cast<Singleton*>(found)->claim();
    }
    return instant_;
  }
  static T* registered() { return instant_; }

  void awake() final {
    if (instant_ && instant_ != this) {
      if (&instant_->node() != &node()) node().destroy();
      return;
    }
    claim();
    onAwake();
  }
  void onDestroy() final {
    if (instant_ != this) return;
    onDestroyed();
    instant_ = nullptr;
    detail::singletonEngine(&engine(), -1);
  }

 protected:
  virtual void onAwake() {}
  virtual void onDestroyed() {}
  bool isRegistered() const { return instant_ == this; }

 private:
  void claim() {
    if (instant_ == this) return;
    instant_ = static_cast<T*>(this);
    detail::singletonEngine(&engine(), +1);
  }
  static inline T* instant_ = nullptr;
};

}  // namespace Vondra
