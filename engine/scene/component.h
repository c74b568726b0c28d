#pragma once
// Component: anything attached to a Node (visuals, colliders, UI, behaviours).
// Content files create components by type name through the ComponentRegistry.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace gr {

class Node;
class Scene;
class Engine;

class Component {
 public:
  virtual ~Component() = default;
  Node& node() const { return *node_; }
  Scene& scene() const;
  Engine& engine() const;
  // Reads the component's fields from its scene-file entry through ContentFields (or a reader
  // built on it); unknown fields are ignored. A wrong type keeps the field's default and throws
  // ContentFieldError from finish(), which the loader reports with the file and the field's path.
  virtual void deserialize(const nlohmann::json& /*data*/) {}
  // Called once the node is in its scene (before awake), for components that register
  // with an engine system (physics bodies, navigation agents).
  virtual void onAttach() {}
  virtual void onDetach() {}
  // Called when the node's activeInHierarchy changes (after behaviours were told).
  virtual void onActiveChanged(bool /*active*/) {}

 private:
  friend class Node;
  friend class Scene;
  Node* node_ = nullptr;
};

// Creates components by the type name used in content files ("Animator", "CanvasManager").
// Each layer registers its types from one explicit function (engine: registerEngineComponents),
// never from static initialisers, which a static library's linker may drop.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static ComponentRegistry& instance();
  void add(const std::string& type, Factory factory);
  std::unique_ptr<Component> create(const std::string& type) const;
  bool has(const std::string& type) const;
  template <class T>
  void add(const std::string& type) {
    add(type, [] { return std::make_unique<T>(); });
  }
};

}  // namespace gr
