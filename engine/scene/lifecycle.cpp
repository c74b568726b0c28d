/*
 * Runs the behaviour callbacks when nodes become active, inactive or destroyed, and holds back
 * structural changes asked for meanwhile. Each walk opens a Dispatch, which raises depth_; while
 * that is above zero, settle, attached and Node::setParent put a Change in queue_ instead of
 * acting. When the outermost Dispatch closes, applyQueued drains the queue, and a change applied
 * there may open a Dispatch of its own and queue more. Flags such as awoken_ and enabledCalled_
 * are updated before the callback they stand for, so a nested call does not repeat it.
 */
#include "engine/scene/lifecycle.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace gr {
namespace {

// Callbacks that keep undoing each other (A's onEnable hides B, B's onDisable shows A) would
// otherwise never end; this many changes in one go can only be such a loop.
constexpr size_t kMaxChangesPerDispatch = 100000;

bool parentActive(const Node& n) { return n.parent() ? n.parent()->activeInHierarchy() : true; }

template <class F>
void preOrder(Node& n, F&& f) {
  f(n);
  for (Node* c : n.children()) preOrder(*c, f);
}

}  // namespace

Lifecycle::Dispatch::~Dispatch() {
  if (--l_.depth_ > 0) return;
  // An exception is passing through: the queued changes are dropped, since applying them would run
  // more callbacks while the stack unwinds.
  if (std::uncaught_exceptions() > 0) {
    l_.queue_.clear();
    return;
  }
  l_.applyQueued();
}

// Still active once the queued changes are applied: the node and all its ancestors.
bool Lifecycle::wanted(const Node& n) {
  for (const Node* p = &n; p; p = p->parent())
    if (!p->active_ || p->destroyPending_) return false;
  return true;
}

// Compares the flags as they are when it runs, not when it was queued: for an active node,
// setActive(false) then setActive(true) in one callback queues two Settles, and both find nothing
// to do.
void Lifecycle::settle(Node& n) {
  if (dispatching()) {
    queue_.push_back({Change::Kind::Settle, &n});
    return;
  }
  const bool now = n.active_ && parentActive(n);
  if (now && !n.activeInHierarchy_)
    enter(n);
  else if (!now && n.activeInHierarchy_)
    leave(n);
}

void Lifecycle::attached(Behaviour& b) {
  if (dispatching()) {
    queue_.push_back({Change::Kind::Wake, &b.node(), nullptr, &b});
    return;
  }
  wake(b);
}

void Lifecycle::queueReparent(Node& node, Node* parent, bool keepWorld) {
  queue_.push_back({Change::Kind::Reparent, &node, parent, nullptr, keepWorld});
}

void Lifecycle::wake(Behaviour& b) {
  Node& n = b.node();
  if (!n.activeInHierarchy_ || !wanted(n)) return;
  Dispatch d(*this);
  if (!b.awoken_) {
    b.awoken_ = true;
    scene_.wantStart(b);
    b.awake();
  }
  if (b.enabled_ && !b.enabledCalled_ && wanted(n)) {
    b.enabledCalled_ = true;
    // A start pass may have dropped this behaviour while it was disabled, so it is listed again;
    // asking while still listed changes nothing.
    scene_.wantStart(b);
    b.onEnable();
  }
}

void Lifecycle::enter(Node& root) {
  Dispatch d(*this);
  root.refreshActive(parentActive(root));
  scene_.touchStructure();  // activeInHierarchy moved (setActive moved it for activeSelf only)
  std::vector<Node*> stack{&root};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    // Skipping a node skips its subtree, since children are pushed further down. A child created
    // by a callback still has activeInHierarchy_ false and enters through its own queued Settle.
    if (!n->activeInHierarchy_ || !wanted(*n)) continue;
    // Components added by these callbacks wake through their own queued change.
    const size_t count = n->components_.size();
    for (size_t i = 0; i < count; ++i) {
      // Fetched by index each time: a callback that adds a component may reallocate components_.
      Component* c = n->components_[i].get();
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (!wanted(*n)) break;  // a callback here asked to hide this node
        if (!b->awoken_) {
          b->awoken_ = true;
          scene_.wantStart(*b);
          b->awake();
        }
        if (b->enabled_ && !b->enabledCalled_ && wanted(*n)) {
          b->enabledCalled_ = true;
          scene_.wantStart(*b);
          b->onEnable();
        }
      }
      c->onActiveChanged(true);
    }
    const auto& kids = n->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
}

void Lifecycle::leave(Node& root) {
  Dispatch d(*this);
  root.refreshActive(parentActive(root));
  scene_.touchStructure();
  std::vector<Node*> order;
  preOrder(root, [&](Node& n) { order.push_back(&n); });
  // Parent-first order read backwards: for R with children A (child A1) and B the list is R, A,
  // A1, B, so this visits B, A1, A, R.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Node* n = *it;
    if (n->activeInHierarchy_) continue;
    for (size_t i = n->components_.size(); i-- > 0;) {
      Component* c = n->components_[i].get();
      // Nodes that were inactive before are visited too; enabledCalled_ spares them a second
      // onDisable, but onActiveChanged(false) reaches their components again.
      if (auto* b = dynamic_cast<Behaviour*>(c); b && b->enabledCalled_) {
        b->enabledCalled_ = false;
        b->onDisable();
        b->stopAllRoutines();
      }
      c->onActiveChanged(false);
    }
  }
}

void Lifecycle::setEnabled(Behaviour& b, bool enabled) {
  if (!b.node().activeInHierarchy_ || !b.awoken_) return;
  Dispatch d(*this);
  if (enabled && !b.enabledCalled_) {
    b.enabledCalled_ = true;
    scene_.wantStart(b);
    b.onEnable();
  } else if (!enabled && b.enabledCalled_) {
    b.enabledCalled_ = false;
    b.onDisable();
    b.stopAllRoutines();
  }
}

void Lifecycle::destroyWalk(Node& root) {
  Dispatch d(*this);
  if (root.active_) {
    root.active_ = false;
    // Called directly, as settle would queue while this Dispatch is open.
    leave(root);
  }
  std::vector<Node*> order;
  preOrder(root, [&](Node& n) { order.push_back(&n); });
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    for (auto& c : (*it)->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
        b->stopAllRoutines();
        b->cancelInvoke();
        if (b->awoken_) b->onDestroy();
      }
    }
  }
}

void Lifecycle::start(Behaviour& b) {
  if (b.awoken_ && !b.started_ && b.isActiveAndEnabled()) {
    b.started_ = true;
    scene_.started(b);
    b.start();
  }
}

void Lifecycle::forget(const Node* node) {
  std::erase_if(queue_, [node](const Change& c) { return c.node == node || c.parent == node; });
}

void Lifecycle::applyQueued() {
  if (applying_) return;  // the outer loop below picks up what this dispatch queued
  applying_ = true;
  size_t applied = 0;
  while (!queue_.empty()) {
    // Changes 1 to 100000 are applied; the next one is over the limit and is dropped with the
    // rest.
    if (++applied > kMaxChangesPerDispatch) {
      log::error("scene", "Failed to apply " + std::to_string(queue_.size()) +
                              " queued scene changes: lifecycle callbacks keep undoing each other; dropped");
      queue_.clear();
      break;
    }
    const Change c = queue_.front();
    queue_.pop_front();
    switch (c.kind) {
      case Change::Kind::Settle: settle(*c.node); break;
      case Change::Kind::Wake: wake(*c.behaviour); break;
      case Change::Kind::Reparent:
        if (c.node->destroyPending_) break;  // dies where it is
        // setParent repeats its ancestor check, as earlier queued changes may have altered the
        // tree: with A under B and B under A both queued, the second is refused.
        c.node->setParent(c.parent, c.keepWorld);
        break;
    }
  }
  applying_ = false;
}

}  // namespace gr
