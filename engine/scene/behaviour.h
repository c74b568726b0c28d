#pragma once
// Behaviour: game code on a node. The lifecycle is dispatched from Lifecycle alone (lifecycle.h
// states the order). Routines and delayed calls belong to their behaviour:
// - disabling the behaviour or deactivating its node stops its routines;
// - delayed calls (invoke) keep running while disabled and die with the node;
// - destroying the node drops both, so nothing runs on freed memory.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace gr {

class Collider;
struct Collision;
struct Time;

using InvokeId = uint64_t;

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // -- lifecycle (override what you need). The base update / fixedUpdate / lateUpdate note that
  // they ran, and the scene leaves a behaviour that does not override them out of that walk, so
  // never call them from an override.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() { baseRan_ |= kUpdateWalk; }
  virtual void fixedUpdate() { baseRan_ |= kFixedWalk; }
  virtual void lateUpdate() { baseRan_ |= kLateWalk; }
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}

  // -- routines
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  size_t routineCount() const;

  // -- delayed calls (game time)
  InvokeId invoke(float delay, std::function<void()> fn);
  InvokeId invokeRepeating(float delay, float interval, std::function<void()> fn);
  void cancelInvoke(InvokeId id);
  void cancelInvoke();  // all of this behaviour's
  bool isInvoking() const { return !invokes_.empty(); }

  // -- shortcuts for game code
  const Time& time() const;

  // Resolves "A/B/C" below this behaviour's node (or from the scene root when it starts with
  // '/'). A missing node is recorded as a binding error naming the path and returns nullptr.
  Node* bind(const std::string& path);
  template <class T>
  T* bind(const std::string& path) {
    Node* n = bind(path);
    if (!n) return nullptr;
    T* c = n->template getComponent<T>();
    if (!c) bindError(path, "no such component on it");
    return c;
  }

  // Internal: driven by Scene.
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  void tickRoutines(bool endOfFrame);
  void tickInvokes();

 private:
  friend class Scene;
  friend class Node;
  friend class Lifecycle;
  void bindError(const std::string& path, const char* reason);
  struct Running {
    RoutineId id;
    Routine::Handle handle;
    bool cancelled = false;
  };
  struct Invoke {
    InvokeId id;
    double due;
    float interval;  // < 0: once
    std::function<void()> fn;
  };
  void destroyFinished();
  // Tells the scene this behaviour has routines or delayed calls to tick.
  void wantTicks();

  // The scene's walks, as bits: which lists hold it, which base versions ran.
  enum Walk : uint8_t { kStartWalk = 1, kFixedWalk = 2, kUpdateWalk = 4, kLateWalk = 8, kTickWalk = 16 };
  uint8_t walks_ = 0;
  uint8_t baseRan_ = 0;
  uint64_t order_ = 0;  // creation order in its scene

  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
  int ticking_ = 0;             // > 0 while one of its routines executes
  std::vector<Running> routines_;
  std::vector<Invoke> invokes_;
  RoutineId nextRoutine_ = 1;
  InvokeId nextInvoke_ = 1;
};

}  // namespace gr
