#pragma once
// Node: a named object of a scene with a transform, children and components.
// - 3D nodes use the transform; UI nodes also carry a `rect` (anchors at 1920x1080 reference).
// - setActive() walks the subtree: awake (first time), onEnable / onDisable of behaviours, in the
//   order lifecycle.h states; from inside a lifecycle callback the walk is queued.
// - setParent() refuses to put a node under itself or its own descendant (logged, no change).
// - destroy() is deferred to the end of the frame; the node is unusable only after that.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace gr {

class Scene;
class Behaviour;

struct Transform {
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};
};

// A UI rectangle relative to its parent's rect, in reference pixels (y up, origin bottom-left
// of the parent as in most UI toolkits; the UI layer converts to screen coordinates).
struct RectTransform {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};
  bool operator==(const RectTransform&) const = default;
};

class Node {
 public:
  Node(Scene* scene, std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // -- identity
  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  Scene& scene() const { return *scene_; }
  uint64_t id() const { return id_; }
  std::string path() const;  // "Root/Canvas/Panel"

  // -- activity
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  bool persistent() const { return persistent_; }
  void setPersistent(bool p);  // survives scene loads (roots only)
  bool destroyed() const { return destroyPending_; }
  void destroy();  // deferred to step 8 of the frame

  // -- hierarchy
  Node* parent() const { return parent_; }
  const std::vector<Node*>& children() const { return childView_; }
  Node& createChild(std::string name);
  // Moves this node under `parent` (nullptr: a root). Refused, with an error logged, when
  // `parent` is this node or one of its descendants. Queued while a lifecycle callback runs.
  void setParent(Node* parent, bool keepWorld = false);
  bool isAncestorOf(const Node& other) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling();
  void setAsFirstSibling() { setSiblingIndex(0); }
  // "A/B/C" relative to this node; each step matches a direct child's name.
  Node* find(std::string_view path) const;
  // First descendant named `name`, depth-first (this node excluded).
  Node* findDeep(std::string_view name) const;

  // -- transform
  // The local pose is written only through the setters: a write that changes it marks this
  // node's cached world pose and its subtree's stale and moves their transformVersion().
  // World queries recompute from the nearest stale ancestor at most once per change.
  const Transform& transform() const { return transform_; }
  const glm::vec3& localPosition() const { return transform_.localPosition; }
  const glm::quat& localRotation() const { return transform_.localRotation; }
  const glm::vec3& localScale() const { return transform_.localScale; }
  void setLocalPosition(const glm::vec3& p);
  void setLocalRotation(const glm::quat& q);
  void setLocalScale(const glm::vec3& s);
  void setLocalTransform(const Transform& t);
  // Moves whenever the world pose may have changed since it was last read: the node's own
  // pose, an ancestor's, or its parent. Readers keep the value they synced at and compare.
  uint64_t transformVersion() const;
  // The UI rect, read-only: writes go through rectTransform(), so the layout caches hear of them.
  const std::optional<RectTransform>& rect = rect_;
  // Creates one when missing. Handing it out counts as a layout change (Scene::layoutVersion)
  // and marks the UI layout of this node and its subtree stale: read through `rect` where
  // nothing is written, and write through a fresh call (a reference kept across a rect query
  // may write after the cache was refilled).
  RectTransform& rectTransform();
  glm::mat4 localMatrix() const;
  const glm::mat4& worldMatrix() const;
  glm::vec3 position() const;  // world
  void setPosition(const glm::vec3& world);
  glm::quat rotation() const;  // world
  void setRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const;  // world, degrees
  void setEulerAngles(const glm::vec3& degrees);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;
  glm::vec3 forward() const;  // +Z of the node in world space
  glm::vec3 right() const;
  glm::vec3 up() const;
  void lookAt(const glm::vec3& worldTarget, const glm::vec3& up = {0, 1, 0});

  // -- components
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  Component& addComponent(std::unique_ptr<Component> component) { return attach(std::move(component)); }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Node* child : childView_)
      if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Node* child : childView_) child->getComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // -- UI layout cache: where this node lies on its canvas, filled and read by engine/ui
  // (ui_layout.cpp). Valid for one layout epoch of the EventSystem (screen size, canvases) until
  // this node's rect, pose or parent, or an ancestor's, changes.
  struct UiCache {
    glm::vec2 rectMin{0.0f}, rectSize{0.0f};
    glm::mat3 toCanvas{1.0f};
    const Component* canvas = nullptr;  // the outermost Canvas at or above; nullptr: not UI
    float canvasScale = 1.0f;           // screen pixels per reference pixel of that canvas
    uint64_t epoch = 0;
  };
  const UiCache* uiCache(uint64_t epoch) const { return !uiStale_ && uiCache_.epoch == epoch ? &uiCache_ : nullptr; }
  void setUiCache(const UiCache& cache) const {
    uiCache_ = cache;
    uiStale_ = false;
  }

 private:
  friend class Scene;
  friend class Lifecycle;
  Component& attach(std::unique_ptr<Component> component);
  void refreshActive(bool parentActive);
  void poseChanged();
  void invalidateWorld();
  void invalidateUi();
  void hierarchyChanged();
  void updateWorld() const;

  Scene* scene_;
  uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool activeInHierarchy_ = false;  // set true when placed under an active parent
  bool persistent_ = false;
  bool destroyPending_ = false;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<Node*> childView_;
  std::vector<std::unique_ptr<Component>> components_;

  Transform transform_;
  std::optional<RectTransform> rect_;
  // World pose cache; stale implies every descendant is stale too.
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldScale_{1.0f};
  mutable bool worldStale_ = true;
  uint64_t transformVersion_ = 0;
  // A stale UI cache implies every descendant's is stale too (as with the world pose).
  mutable UiCache uiCache_;
  mutable bool uiStale_ = true;
};

}  // namespace gr
