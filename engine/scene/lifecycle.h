#pragma once
// Lifecycle: the one place that calls a behaviour's awake / onEnable / start / onDisable /
// onDestroy. Node, Behaviour and Scene report what happened; this decides what runs, in order:
// - entering (scene load, instantiate, setActive(true), a move under an active parent, a
//   behaviour added to an active node): parent first, then its children in order; for each
//   behaviour, in component order: awake (once, the first time its node is active), then
//   onEnable if enabled. A loaded tree is whole before the first awake, so awake binds by name.
// - start: once, at the first frame start after awake while enabled and active, before the
//   behaviour's first fixedUpdate / update; creation order.
// - leaving (setActive(false), a move under an inactive parent, destroy, unload): children
//   first, last child first, then the parent; behaviours in reverse component order: onDisable
//   where onEnable ran, which stops the behaviour's routines.
// - destroy: deferred to step 8 of the frame; leaving as above, then onDestroy for every
//   behaviour that woke, deepest first; its routines and delayed calls are dropped.
// - While any of these callbacks runs, structural changes are queued and applied in order once
//   the outermost dispatch returns, so no callback sees a half-changed tree:
//   setActive (activeSelf changes at once; activeInHierarchy and the callbacks follow),
//   setParent (the move itself waits), createChild / instantiate / addComponent (the node or
//   component exists at once; its awake / onEnable waits). destroy() is always deferred.
//   A node that a queued change will deactivate gets no awake / onEnable in the running walk.
// - update / fixedUpdate / lateUpdate and setEnabled are not tree walks and apply at once.
#include <cstdint>
#include <deque>

namespace gr {

class Behaviour;
class Node;
class Scene;

class Lifecycle {
 public:
  explicit Lifecycle(Scene& scene) : scene_(scene) {}

  // True while a lifecycle callback runs: structural changes are queued.
  bool dispatching() const { return depth_ > 0; }

  // Scope of one dispatch; when the outermost ends, the queued changes are applied in order.
  class Dispatch {
   public:
    explicit Dispatch(Lifecycle& l) : l_(l) { ++l_.depth_; }
    ~Dispatch();
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;

   private:
    Lifecycle& l_;
  };

  // Brings the node's subtree in line with its active flags (enter or leave walk).
  // Queued while dispatching.
  void settle(Node& node);
  // A behaviour was attached: awake / onEnable now if its node is active (queued while dispatching).
  void attached(Behaviour& b);
  // Reparenting asked for while dispatching: applied after the dispatch.
  void queueReparent(Node& node, Node* parent, bool keepWorld);
  void setEnabled(Behaviour& b, bool enabled);
  // The destroy walk of `root` (already marked): onDisable where enabled, then onDestroy.
  // Queued changes are applied before it returns, while the nodes still exist.
  void destroyWalk(Node& root);
  // start() once, when woken, enabled and active and not yet started. Call inside a Dispatch.
  void start(Behaviour& b);
  // Drops queued changes that name a node about to be freed.
  void forget(const Node* node);

 private:
  struct Change {
    enum class Kind : uint8_t { Settle, Wake, Reparent };
    Kind kind;
    Node* node;
    Node* parent = nullptr;          // Reparent
    Behaviour* behaviour = nullptr;  // Wake
    bool keepWorld = false;
  };
  void enter(Node& root);
  void leave(Node& root);
  void wake(Behaviour& b);
  void applyQueued();
  static bool wanted(const Node& n);

  Scene& scene_;
  int depth_ = 0;
  bool applying_ = false;
  std::deque<Change> queue_;
};

}  // namespace gr
