/*
 * Implements a scene node: its tree links, activity flags, cached world pose and attached
 * components. Writers such as setLocalPosition and setParent mark caches stale down the subtree,
 * and readers such as worldMatrix recompute through updateWorld, which first brings the parent up
 * to date. children_ owns the child nodes while childView_ holds the order that lookups and walks
 * follow, so adding or removing a child must edit both. setActive flips a flag and hands over to
 * Lifecycle::settle, which decides whether callbacks run.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace gr {

Node::Node(Scene* scene, std::string name) : scene_(scene), id_(scene->nextNodeId()), name_(std::move(name)) {
  scene_->touchTree();
}

Node::~Node() {
  // Children go first (reverse order), then our components.
  while (!children_.empty()) children_.pop_back();
  // The scene's walk lists hold raw pointers to behaviours, so these are taken out while the
  // components still exist.
  for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
    if (auto* b = dynamic_cast<Behaviour*>(it->get())) scene_->unregisterBehaviour(b);
  }
  components_.clear();
}

std::string Node::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

// ---------------------------------------------------------------- activity

void Node::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  scene_->touchStructure();
  scene_->lifecycle().settle(*this);
}

// Writes flags without callbacks; Lifecycle::enter and leave call it before they run theirs.
void Node::refreshActive(bool parentActive) {
  activeInHierarchy_ = active_ && parentActive;
  for (Node* c : childView_) c->refreshActive(activeInHierarchy_);
}

void Node::setPersistent(bool p) { persistent_ = p; }

void Node::destroy() {
  if (destroyPending_) return;
  destroyPending_ = true;
  scene_->touchTree();
  // Children are scheduled ahead of their parent; flushDestroys passes over them because the
  // parent is marked, and they go with it.
  for (Node* c : childView_) c->destroy();
  scene_->scheduleDestroy(this);
}

// ---------------------------------------------------------------- hierarchy

Node& Node::createChild(std::string name) { return scene_->createNode(std::move(name), this); }

bool Node::isAncestorOf(const Node& other) const {
  for (const Node* p = other.parent_; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

void Node::setParent(Node* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && (parent == this || isAncestorOf(*parent))) {
    log::error("scene",
               "Failed to move '" + path() + "' under '" + parent->path() + "': a node cannot be its own ancestor");
    return;
  }
  if (scene_->lifecycle().dispatching()) {
    scene_->lifecycle().queueReparent(*this, parent, keepWorld);
    return;
  }
  // Copied before the node is unlinked: the move below changes the chain this matrix is computed
  // from.
  const glm::mat4 world = worldMatrix();
  std::unique_ptr<Node> self;
  if (parent_) {
    auto it = std::find_if(parent_->children_.begin(), parent_->children_.end(),
                           [this](const auto& p) { return p.get() == this; });
    // Ownership is taken out first, as erasing the filled unique_ptr would delete this node.
    self = std::move(*it);
    parent_->children_.erase(it);
    std::erase(parent_->childView_, this);
  } else {
    self = scene_->releaseRoot(this);
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(self));
    parent->childView_.push_back(this);
  } else {
    scene_->adoptRoot(std::move(self));
  }
  hierarchyChanged();
  if (keepWorld) {
    const glm::mat4 parentInv = parent ? glm::inverse(parent->worldMatrix()) : glm::mat4(1.0f);
    // Solves parentWorld * local = world. With an unrotated, unscaled parent at (2,0,0) and the
    // node at (5,0,0) in the world, the local position becomes (3,0,0).
    const glm::mat4 local = parentInv * world;
    // Written past the setters: hierarchyChanged has already marked this node stale, and reading
    // the parent's matrix did not refresh it.
    transform_.localPosition = glm::vec3(local[3]);
    glm::vec3 scale{glm::length(glm::vec3(local[0])), glm::length(glm::vec3(local[1])),
                    glm::length(glm::vec3(local[2]))};
    transform_.localScale = scale;
    const glm::mat3 rot{glm::vec3(local[0]) / scale.x, glm::vec3(local[1]) / scale.y, glm::vec3(local[2]) / scale.z};
    transform_.localRotation = glm::quat_cast(rot);
  }
  scene_->lifecycle().settle(*this);
}

int Node::siblingIndex() const {
  const auto& list = parent_ ? parent_->childView_ : scene_->roots();
  auto it = std::find(list.begin(), list.end(), this);
  return static_cast<int>(it - list.begin());
}

void Node::setName(std::string name) {
  name_ = std::move(name);
  scene_->touchNames();
}

void Node::setSiblingIndex(int index) {
  if (!parent_) return;  // root order does not matter for drawing
  scene_->touchLayout();
  scene_->touchNames();  // the depth-first order findByName goes in
  auto& view = parent_->childView_;
  // The node comes out before the index is clamped: in A, B, C, moving B to index 2 first leaves
  // A, C, and B then goes to the end. children_ keeps its old order.
  std::erase(view, this);
  index = std::clamp(index, 0, static_cast<int>(view.size()));
  view.insert(view.begin() + index, this);
}

void Node::setAsLastSibling() {
  if (parent_) setSiblingIndex(static_cast<int>(parent_->childView_.size()));
}

Node* Node::find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty steps from doubled or leading slashes are skipped, and an empty path gives this node
    // itself.
    if (step.empty()) continue;
    const Node* next = nullptr;
    // The first child with the name is followed for good: if the rest of the path fails under it,
    // a sibling of the same name is not tried.
    for (Node* c : cur->childView_)
      if (c->name_ == step) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Node*>(cur);
}

Node* Node::findDeep(std::string_view name) const {
  for (Node* c : childView_) {
    if (c->name_ == name) return c;
    if (Node* n = c->findDeep(name)) return n;
  }
  return nullptr;
}

RectTransform& Node::rectTransform() {
  scene_->touchLayout();
  invalidateUi();
  if (!rect_) rect_.emplace();
  return *rect_;
}

// ---------------------------------------------------------------- transform

void Node::setLocalPosition(const glm::vec3& p) {
  if (p == transform_.localPosition) return;
  transform_.localPosition = p;
  poseChanged();
}

void Node::setLocalRotation(const glm::quat& q) {
  if (q == transform_.localRotation) return;
  transform_.localRotation = q;
  poseChanged();
}

void Node::setLocalScale(const glm::vec3& s) {
  if (s == transform_.localScale) return;
  transform_.localScale = s;
  poseChanged();
}

void Node::setLocalTransform(const Transform& t) {
  if (t.localPosition == transform_.localPosition && t.localRotation == transform_.localRotation &&
      t.localScale == transform_.localScale)
    return;
  transform_ = t;
  poseChanged();
}

void Node::poseChanged() {
  scene_->touchPose();
  invalidateUi();
  // A stale node's subtree is stale already; its own version still moves with each write.
  if (worldStale_) {
    ++transformVersion_;
    return;
  }
  invalidateWorld();
}

void Node::invalidateWorld() {
  ++transformVersion_;
  worldStale_ = true;
  // A stale child is skipped with its subtree. Its version does not move either, which is enough
  // because transformVersion() leaves a node clean when it hands the value out.
  for (Node* c : childView_)
    if (!c->worldStale_) c->invalidateWorld();
}

void Node::invalidateUi() {
  if (uiStale_) return;  // so is the whole subtree
  uiStale_ = true;
  for (Node* c : childView_) c->invalidateUi();
}

void Node::hierarchyChanged() {
  invalidateWorld();
  invalidateUi();
  scene_->touchTree();
}

void Node::updateWorld() const {
  if (!worldStale_) return;
  const glm::mat4 local = localMatrix();
  if (parent_) {
    parent_->updateWorld();
    world_ = parent_->world_ * local;
    worldRotation_ = parent_->worldRotation_ * transform_.localRotation;
    // Multiplied per axis without regard to rotation: 2 under a parent of 3 gives 6. For a rotated
    // node under an unevenly scaled parent this is an approximation.
    worldScale_ = parent_->worldScale_ * transform_.localScale;
  } else {
    world_ = local;
    worldRotation_ = transform_.localRotation;
    worldScale_ = transform_.localScale;
  }
  worldStale_ = false;
}

uint64_t Node::transformVersion() const {
  // Read clean, so the next change anywhere above reaches this node and moves it again.
  updateWorld();
  return transformVersion_;
}

glm::mat4 Node::localMatrix() const {
  // Scale acts first on a point, then rotation, then translation: with scale 2, no rotation and
  // position (5,0,0), the point (1,0,0) lands on (7,0,0).
  glm::mat4 m = glm::translate(glm::mat4(1.0f), transform_.localPosition);
  m *= glm::mat4_cast(transform_.localRotation);
  return glm::scale(m, transform_.localScale);
}

const glm::mat4& Node::worldMatrix() const {
  updateWorld();
  return world_;
}

glm::vec3 Node::position() const { return glm::vec3(worldMatrix()[3]); }

void Node::setPosition(const glm::vec3& world) {
  // w = 1 lets the parent's translation count: under an unrotated parent at (10,0,0) with scale 2,
  // world (14,0,0) becomes local (2,0,0).
  setLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(world, 1.0f)) : world);
}

glm::quat Node::rotation() const {
  updateWorld();
  return worldRotation_;
}

void Node::setRotation(const glm::quat& world) {
  // updateWorld computes parent * local, so the parent's inverse goes on the left.
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 Node::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }
void Node::setEulerAngles(const glm::vec3& degrees) { setRotation(glm::quat(glm::radians(degrees))); }
glm::vec3 Node::localEulerAngles() const { return glm::degrees(glm::eulerAngles(transform_.localRotation)); }
void Node::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(glm::quat(glm::radians(degrees))); }

glm::vec3 Node::lossyScale() const {
  updateWorld();
  return worldScale_;
}

glm::vec3 Node::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Node::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Node::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Node::lookAt(const glm::vec3& target, const glm::vec3& upDir) {
  const glm::vec3 dir = target - position();
  // A target at the node's own position gives no direction to normalize; the rotation stays as it
  // is.
  if (glm::length(dir) < 1e-6f) return;
  // quatLookAt looks down -Z; our forward is +Z.
  setRotation(glm::quatLookAtLH(glm::normalize(dir), upDir));
}

// ---------------------------------------------------------------- components

Component& Node::attach(std::unique_ptr<Component> component) {
  component->node_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  scene_->touchTree();
  ref.onAttach();
  if (auto* b = dynamic_cast<Behaviour*>(&ref)) {
    // Registering gives the behaviour its order_, which attached() needs: waking it puts it into a
    // list sorted by that number.
    scene_->registerBehaviour(b);
    scene_->lifecycle().attached(*b);
  }
  return ref;
}

}  // namespace gr
