#pragma once
// Scene: the world of one engine: a name, root nodes, loading, and the frame's walks over
// behaviours. The lifecycle order (awake, onEnable, start, onDisable, onDestroy, and what
// happens to changes made from inside them) is stated in lifecycle.h, which alone calls it.
// - update / fixedUpdate / lateUpdate: every started, enabled behaviour of an active node, in
//   creation order; behaviours added during a walk join the next walk; removals are deferred.
// - A prefab that includes itself (directly or through others) is refused, naming the chain.
// - A field of the wrong type is reported as "<file>: <field path>: expected <type>, got <type>"
//   (e.g. "content/scenes/Scenes_Swiming.json: nodes[12].components[3].speed: expected number,
//   got string"); the field keeps its default, its component is still attached (controllers bind
//   to it by name) and the rest of the file loads.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/lifecycle.h"
#include "engine/scene/node.h"

namespace gr {

class Engine;
class Behaviour;
class ContentFields;

class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();

  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }

  // -- nodes
  Node& createNode(std::string name, Node* parent = nullptr);
  const std::vector<Node*>& roots() const { return rootView_; }
  Node* find(std::string_view path) const;  // "Root/Child"; a leading '/' is allowed
  // First match, depth-first over all roots. Answers (misses too) are kept until a node is
  // made, moved, renamed, reordered or freed.
  Node* findByName(std::string_view name) const;
  Node* findWithTag(std::string_view tag) const;
  std::vector<Node*> findAllWithTag(std::string_view tag) const;
  // Builds a tree from a node description (scene-file format) under `parent`; awake/onEnable
  // run when it is active. Errors name the file and node path and are returned in `errors`.
  Node* instantiate(const nlohmann::json& desc, Node* parent, const std::string& source,
                    std::vector<std::string>* errors = nullptr);
  // Instantiates "content/prefabs/<name>.json", or "content/ui/<rest>.json" for a name
  // "ui/<rest>" (HUD layout pieces); cached after the first read. A scene node
  // {"prefab": "ui/TopMain"} does the same inside a scene file.
  Node* instantiatePrefab(const std::string& name, Node* parent);

  // -- loading (SceneManager calls these at step 8)
  // Replaces every non-persistent root with the scene file's content. False, with the error
  // logged, when the file is missing or malformed; the old scene stays then.
  bool loadNow(const std::string& sceneName);
  void clear(bool keepPersistent);  // disables and destroys roots (onDisable, onDestroy)

  // Binding errors recorded by Behaviour::bind since the last load (path and reason).
  const std::vector<std::string>& bindErrors() const { return bindErrors_; }
  void addBindError(std::string message);
  const std::vector<std::string>& loadErrors() const { return loadErrors_; }

  // -- frame steps (Engine::frame calls these)
  void runStarts();
  void runFixedUpdate();
  void runUpdate();
  void runRoutines(bool endOfFrame);
  void runLateUpdate();
  void flushDestroys();

  size_t nodeCount() const;

  // Moves on every change a UI layout pass reads that Node sees: a rect handed out for
  // writing, activity, parents, sibling order, nodes made or destroyed, components added. The
  // UI lays out again within a frame only when it moved; code that changes a layout group's
  // own fields and needs the new rects in the same frame calls touchLayout().
  uint64_t layoutVersion() const { return layoutVersion_; }
  void touchLayout() { ++layoutVersion_; }
  // Moves on the layout version's changes of the tree itself (activity, parents, nodes made or
  // destroyed, components added), not on rects or sibling order.
  uint64_t structureVersion() const { return structureVersion_; }
  void touchStructure() {
    ++structureVersion_;
    ++layoutVersion_;
  }
  // Moves on the structure version's changes but activity: nodes made, destroyed or moved,
  // components added. What a lookup by name or by component finds, shown or not, stays valid
  // while it stands (a tutorial hand blinking does not void it).
  uint64_t treeVersion() const { return treeVersion_; }
  void touchTree() {
    ++treeVersion_;
    touchStructure();
  }
  void touchNames() { ++namesVersion_; }
  // Moves whenever any node's local pose is written with a change: a reader that synced every
  // pose it cares about at one value needs no walk while it stands.
  uint64_t poseVersion() const { return poseVersion_; }
  void touchPose() { ++poseVersion_; }
  size_t behaviourCount() const { return behaviourCount_; }

  // Internal: Node and Behaviour report here.
  void registerBehaviour(Behaviour* b);
  void unregisterBehaviour(Behaviour* b);
  // `b` started a routine or a delayed call: the routine walk visits it from now on (in this
  // walk too when it comes later in creation order, as a walk over every behaviour would).
  void wantTicks(Behaviour& b);
  // `b` woke or was enabled: the next start walk looks at it.
  void wantStart(Behaviour& b);
  // `b` started: the update walks visit it from now on.
  void started(Behaviour& b);
  void scheduleDestroy(Node* n);
  uint64_t nextNodeId() { return ++nodeIds_; }
  bool building() const { return building_ > 0; }
  Lifecycle& lifecycle() { return lifecycle_; }
  void adoptRoot(std::unique_ptr<Node> n);
  std::unique_ptr<Node> releaseRoot(Node* n);

 private:
  // One list per walk, each in creation order: a behaviour is in the update walks once started
  // while it may override them (until the base version ran once), in the start walk from its
  // awake or onEnable until the next start walk, in the routine walk while it has routines or
  // delayed calls.
  struct WalkList {
    struct Entry {
      uint64_t order;
      Behaviour* behaviour;  // nullptr: left during a walk
    };
    std::vector<Entry> entries;
    size_t at = 0;  // the entry being visited while walking
    bool walking = false;
    bool holes = false;
  };
  template <class F>
  void walk(WalkList& list, uint8_t bit, F&& visit);
  void leave(WalkList& list, uint8_t bit, Behaviour& b, size_t index);
  void join(WalkList& list, uint8_t bit, Behaviour& b);
  WalkList& listFor(uint8_t bit);
  void destroyNow(Node& n);
  void forgetPending(Node* n);
  // `path` is the node's place in `source` ("nodes[3].children[0]"), named by field errors.
  void buildFromJson(const nlohmann::json& desc, Node& node, const std::string& source, const std::string& path,
                     std::vector<std::string>& errors);
  void buildPrefab(const std::string& prefab, Node& node, const std::string& source, const std::string& path,
                   std::vector<std::string>& errors);
  const nlohmann::json* prefabContent(const std::string& prefab);
  static void reportFields(const std::string& source, const ContentFields& fields, std::vector<std::string>& errors);

  Engine& engine_;
  Lifecycle lifecycle_{*this};
  std::string name_ = "";
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Node*> rootView_;
  WalkList starts_, fixed_, updates_, lates_, ticks_;
  size_t behaviourCount_ = 0;
  uint64_t behaviourOrder_ = 0;
  int building_ = 0;  // > 0 while a tree is built: no lifecycle calls until it is whole
  std::vector<Node*> pendingDestroy_;
  std::vector<Node*> flushing_;  // the batch flushDestroys is working through
  std::vector<std::string> bindErrors_;
  std::vector<std::string> loadErrors_;
  uint64_t nodeIds_ = 0;
  std::vector<std::string> prefabChain_;  // prefabs being built, outermost first
  uint64_t layoutVersion_ = 0;
  uint64_t structureVersion_ = 0;
  uint64_t treeVersion_ = 0;
  uint64_t poseVersion_ = 0;
  uint64_t namesVersion_ = 0;
  mutable std::unordered_map<std::string, Node*> foundByName_;
  mutable std::pair<uint64_t, uint64_t> foundAt_{~uint64_t{0}, ~uint64_t{0}};  // (tree, names)
  struct PrefabCache;
  std::unique_ptr<PrefabCache> prefabs_;
};

// Scene switching by name, carried out at step 8 of the frame. Scene names are the game's
// ("Scenes/Swiming"); the file is content/scenes/<name with '/' as '_'>.json, e.g.
// content/scenes/Scenes_Swiming.json.
class SceneManager {
 public:
  explicit SceneManager(Scene& scene) : scene_(scene) {}
  void load(const std::string& name) { pending_ = name; }
  bool loadPending() const { return !pending_.empty(); }
  const std::string& activeSceneName() const { return scene_.name(); }
  void applyPending();
  // Called after each load with the new scene's name (automation, analytics).
  std::function<void(const std::string&)> onLoaded;

 private:
  Scene& scene_;
  std::string pending_;
};

std::string sceneFilePath(const std::string& sceneName);

}  // namespace gr
