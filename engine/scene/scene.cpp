#include "engine/scene/scene.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween_manager.h"

namespace gr {

using nlohmann::json;

struct Scene::PrefabCache {
  std::map<std::string, json> byName;
};

Scene::Scene(Engine& engine) : engine_(engine), prefabs_(std::make_unique<PrefabCache>()) {}

Scene::~Scene() { clear(false); }

// ---------------------------------------------------------------- nodes

Node& Scene::createNode(std::string name, Node* parent) {
  auto owned = std::make_unique<Node>(this, std::move(name));
  Node& n = *owned;
  n.parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(owned));
    parent->childView_.push_back(&n);
  } else {
    adoptRoot(std::move(owned));
  }
  n.activeInHierarchy_ = !building() && n.active_ && (parent ? parent->activeInHierarchy_ : true);
  return n;
}

void Scene::adoptRoot(std::unique_ptr<Node> n) {
  rootView_.push_back(n.get());
  roots_.push_back(std::move(n));
}

std::unique_ptr<Node> Scene::releaseRoot(Node* n) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [n](const auto& p) { return p.get() == n; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  roots_.erase(it);
  std::erase(rootView_, n);
  return owned;
}

Node* Scene::find(std::string_view path) const {
  while (path.starts_with('/')) path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (Node* r : rootView_) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    if (Node* n = r->find(path.substr(slash + 1))) return n;
  }
  return nullptr;
}

Node* Scene::findByName(std::string_view name) const {
  for (Node* r : rootView_) {
    if (r->name() == name) return r;
    if (Node* n = r->findDeep(name)) return n;
  }
  return nullptr;
}

namespace {
template <class F>
void walkNodes(Node& n, F&& f) {
  f(n);
  for (Node* c : n.children()) walkNodes(*c, f);
}
}  // namespace

Node* Scene::findWithTag(std::string_view tag) const {
  Node* found = nullptr;
  for (Node* r : rootView_)
    walkNodes(*r, [&](Node& n) {
      if (!found && n.activeInHierarchy() && n.tag() == tag) found = &n;
    });
  return found;
}

std::vector<Node*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<Node*> out;
  for (Node* r : rootView_)
    walkNodes(*r, [&](Node& n) {
      if (n.activeInHierarchy() && n.tag() == tag) out.push_back(&n);
    });
  return out;
}

size_t Scene::nodeCount() const {
  size_t count = 0;
  for (Node* r : rootView_) walkNodes(*r, [&](Node&) { ++count; });
  return count;
}

// ---------------------------------------------------------------- lifecycle walks

void Scene::registerBehaviour(Behaviour* b) { behaviours_.push_back(b); }

void Scene::unregisterBehaviour(Behaviour* b) {
  auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
  if (it == behaviours_.end()) return;
  if (walking_ > 0) {
    *it = nullptr;
    hasHoles_ = true;
  } else {
    behaviours_.erase(it);
  }
}

void Scene::enterTree(Node& root) {
  root.refreshActive(root.parent() ? root.parent()->activeInHierarchy() : true);
  // Pre-order: a parent's behaviours are awake before its children's.
  std::vector<Node*> stack{&root};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (!n->activeInHierarchy() || n->destroyed()) continue;
    for (size_t i = 0; i < n->components_.size(); ++i) {
      Component* c = n->components_[i].get();
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (!n->activeInHierarchy()) break;  // awake of a sibling deactivated us
        if (!b->awoken_) {
          b->awoken_ = true;
          b->awake();
        }
        if (b->enabled_ && n->activeInHierarchy() && !b->enabledCalled_) {
          b->enabledCalled_ = true;
          b->onEnable();
        }
      }
      c->onActiveChanged(true);
    }
    const auto& kids = n->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
}

void Scene::leaveTree(Node& root) {
  root.refreshActive(root.parent() ? root.parent()->activeInHierarchy() : true);
  // Post-order, children in reverse: the deepest leave first.
  std::vector<Node*> order;
  walkNodes(root, [&](Node& n) { order.push_back(&n); });
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Node* n = *it;
    if (n->activeInHierarchy()) continue;
    for (size_t i = n->components_.size(); i-- > 0;) {
      Component* c = n->components_[i].get();
      if (auto* b = dynamic_cast<Behaviour*>(c); b && b->enabledCalled_) {
        b->enabledCalled_ = false;
        b->onDisable();
        b->stopAllRoutines();
      }
      c->onActiveChanged(false);
    }
  }
}

template <class F>
void Scene::forEachBehaviour(F&& f) {
  ++walking_;
  const size_t count = behaviours_.size();  // added during the walk: next walk
  for (size_t i = 0; i < count; ++i)
    if (Behaviour* b = behaviours_[i]) f(*b);
  --walking_;
  if (walking_ == 0 && hasHoles_) {
    std::erase(behaviours_, nullptr);
    hasHoles_ = false;
  }
}

void Scene::runStarts() {
  forEachBehaviour([](Behaviour& b) {
    if (b.awoken_ && !b.started_ && b.isActiveAndEnabled()) {
      b.started_ = true;
      b.start();
    }
  });
}

void Scene::runFixedUpdate() {
  forEachBehaviour([](Behaviour& b) {
    if (b.started_ && b.isActiveAndEnabled()) b.fixedUpdate();
  });
}

void Scene::runUpdate() {
  forEachBehaviour([](Behaviour& b) {
    if (b.started_ && b.isActiveAndEnabled()) b.update();
  });
}

void Scene::runRoutines(bool endOfFrame) {
  forEachBehaviour([endOfFrame](Behaviour& b) {
    b.tickRoutines(endOfFrame);
    if (!endOfFrame && !b.node().destroyed()) b.tickInvokes();
  });
}

void Scene::runLateUpdate() {
  forEachBehaviour([](Behaviour& b) {
    if (b.started_ && b.isActiveAndEnabled()) b.lateUpdate();
  });
}

// ---------------------------------------------------------------- destroy

void Scene::scheduleDestroy(Node* n) { pendingDestroy_.push_back(n); }

void Scene::destroyNow(Node& n) {
  if (n.active_) {
    n.active_ = false;
    leaveTree(n);
  }
  std::vector<Node*> order;
  walkNodes(n, [&](Node& x) { order.push_back(&x); });
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    for (auto& c : (*it)->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
        b->stopAllRoutines();
        b->cancelInvoke();
        if (b->awoken_) b->onDestroy();
      }
    }
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    engine_.tweens().onNodeDestroyed(**it);
    for (auto& c : (*it)->components_) c->onDetach();
    forgetPending(*it);
  }
  if (Node* parent = n.parent_) {
    auto it = std::find_if(parent->children_.begin(), parent->children_.end(),
                           [&n](const auto& p) { return p.get() == &n; });
    std::erase(parent->childView_, &n);
    std::unique_ptr<Node> doomed = std::move(*it);
    parent->children_.erase(it);
  } else {
    std::unique_ptr<Node> doomed = releaseRoot(&n);
  }
}

void Scene::flushDestroys() {
  // onDestroy may destroy more nodes: loop until nothing is pending.
  while (std::erase(pendingDestroy_, nullptr), !pendingDestroy_.empty()) {
    flushing_.swap(pendingDestroy_);
    pendingDestroy_.clear();
    // Only the top-most pending nodes: their subtrees go with them. destroyNow clears the
    // entries of every node it frees, so later entries never point at freed memory.
    for (size_t i = 0; i < flushing_.size(); ++i) {
      Node* n = flushing_[i];
      if (!n || (n->parent_ && n->parent_->destroyPending_)) continue;
      destroyNow(*n);
    }
    flushing_.clear();
  }
}

void Scene::forgetPending(Node* n) {
  std::replace(pendingDestroy_.begin(), pendingDestroy_.end(), n, static_cast<Node*>(nullptr));
  std::replace(flushing_.begin(), flushing_.end(), n, static_cast<Node*>(nullptr));
}

void Scene::clear(bool keepPersistent) {
  std::vector<Node*> doomed;
  for (Node* r : rootView_)
    if (!keepPersistent || !r->persistent()) doomed.push_back(r);
  for (Node* r : doomed) {
    r->destroyPending_ = true;
    walkNodes(*r, [](Node& x) { x.destroyPending_ = true; });
  }
  for (Node* r : doomed) destroyNow(*r);
  flushDestroys();
}

void Scene::addBindError(std::string message) { bindErrors_.push_back(std::move(message)); }

// ---------------------------------------------------------------- loading

namespace {

glm::vec3 readVec3(const json& j, glm::vec3 fallback) {
  if (j.is_number()) return glm::vec3(j.get<float>());
  if (j.is_array() && j.size() == 3) return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  return fallback;
}

glm::vec2 readVec2(const json& j, glm::vec2 fallback) {
  if (j.is_number()) return glm::vec2(j.get<float>());
  if (j.is_array() && j.size() == 2) return {j[0].get<float>(), j[1].get<float>()};
  return fallback;
}

void readRect(const json& r, RectTransform& rt) {
  if (r.contains("anchor")) rt.anchorMin = rt.anchorMax = readVec2(r["anchor"], rt.anchorMin);
  if (r.contains("anchorMin")) rt.anchorMin = readVec2(r["anchorMin"], rt.anchorMin);
  if (r.contains("anchorMax")) rt.anchorMax = readVec2(r["anchorMax"], rt.anchorMax);
  if (r.contains("pivot")) rt.pivot = readVec2(r["pivot"], rt.pivot);
  if (r.contains("pos")) rt.anchoredPosition = readVec2(r["pos"], rt.anchoredPosition);
  if (r.contains("size")) rt.sizeDelta = readVec2(r["size"], rt.sizeDelta);
}

// "ui/TopMain" is a piece of HUD layout in content/ui/; any other name is a prefab.
std::string prefabFile(const std::string& prefab) {
  if (prefab.rfind("ui/", 0) == 0) return prefab + ".json";
  return "prefabs/" + prefab + ".json";
}

}  // namespace

void Scene::buildFromJson(const json& desc, Node& node, const std::string& source,
                          std::vector<std::string>& errors) {
  auto fail = [&](const std::string& why) {
    errors.push_back("Failed to load '" + source + "' at node '" + node.path() + "': " + why);
  };
  try {
    if (desc.contains("prefab")) {
      const std::string prefab = desc["prefab"].get<std::string>();
      const json* content = nullptr;
      auto& cache = prefabs_->byName;
      if (auto it = cache.find(prefab); it != cache.end()) {
        content = &it->second;
      } else {
        std::ifstream in(engine_.contentPath(prefabFile(prefab)));
        if (in) {
          json parsed = json::parse(in, nullptr, false);
          if (!parsed.is_discarded()) content = &(cache[prefab] = std::move(parsed));
        }
      }
      if (!content)
        fail("missing or malformed prefab '" + prefab + "'");
      else
        buildFromJson(*content, node, prefabFile(prefab), errors);
    }
    if (desc.contains("name")) node.setName(desc["name"].get<std::string>());
    if (desc.contains("tag")) node.setTag(desc["tag"].get<std::string>());
    if (desc.contains("active")) node.active_ = desc["active"].get<bool>();
    if (desc.contains("persistent")) node.setPersistent(desc["persistent"].get<bool>());
    if (desc.contains("position")) node.setLocalPosition(readVec3(desc["position"], {}));
    if (desc.contains("rotation")) node.setLocalEulerAngles(readVec3(desc["rotation"], {}));
    if (desc.contains("scale")) node.setLocalScale(readVec3(desc["scale"], glm::vec3(1.0f)));
    if (desc.contains("rect")) readRect(desc["rect"], node.rectTransform());
    if (desc.contains("components")) {
      for (const json& c : desc["components"]) {
        const std::string type = c.value("type", "");
        auto component = ComponentRegistry::instance().create(type);
        if (!component) {
          fail("unknown component type '" + type + "'");
          continue;
        }
        try {
          component->node_ = &node;
          component->deserialize(c);
        } catch (const std::exception& e) {
          fail("component '" + type + "': " + e.what());
        }
        node.attach(std::move(component));
      }
    }
    if (desc.contains("children")) {
      for (const json& child : desc["children"]) {
        Node& n = createNode(child.value("name", "Node"), &node);
        buildFromJson(child, n, source, errors);
      }
    }
  } catch (const std::exception& e) {
    fail(e.what());
  }
}

Node* Scene::instantiate(const json& desc, Node* parent, const std::string& source,
                         std::vector<std::string>* errorsOut) {
  std::vector<std::string> errors;
  ++building_;
  Node& n = createNode(desc.value("name", "Node"), parent);
  buildFromJson(desc, n, source, errors);
  --building_;
  for (const auto& e : errors) log::error("scene", e);
  if (errorsOut) errorsOut->insert(errorsOut->end(), errors.begin(), errors.end());
  if (!building() && n.active_ && (!parent || parent->activeInHierarchy())) enterTree(n);
  return &n;
}

Node* Scene::instantiatePrefab(const std::string& name, Node* parent) {
  json desc = {{"prefab", name}, {"name", name}};
  return instantiate(desc, parent, prefabFile(name));
}

std::string sceneFilePath(const std::string& sceneName) {
  std::string file = sceneName;
  std::replace(file.begin(), file.end(), '/', '_');
  return "scenes/" + file + ".json";
}

bool Scene::loadNow(const std::string& sceneName) {
  const std::string rel = sceneFilePath(sceneName);
  std::ifstream in(engine_.contentPath(rel));
  if (!in) {
    log::error("scene", "Failed to load scene '" + sceneName + "': no file content/" + rel);
    return false;
  }
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("nodes") || !doc["nodes"].is_array()) {
    log::error("scene", "Failed to load scene '" + sceneName + "': content/" + rel +
                            " is not a scene file (an object with a \"nodes\" array)");
    return false;
  }
  clear(true);
  name_ = sceneName;
  bindErrors_.clear();
  loadErrors_.clear();
  std::vector<Node*> built;
  ++building_;
  for (const json& desc : doc["nodes"]) {
    Node& n = createNode(desc.value("name", "Node"), nullptr);
    buildFromJson(desc, n, "content/" + rel, loadErrors_);
    built.push_back(&n);
  }
  --building_;
  for (const auto& e : loadErrors_) log::error("scene", e);
  // The whole tree exists before the first awake, so awake can bind references by name.
  for (Node* n : built)
    if (n->active_) enterTree(*n);
  log::info("scene", "Loaded scene '" + sceneName + "' (" + std::to_string(nodeCount()) + " nodes)");
  return true;
}

void SceneManager::applyPending() {
  if (pending_.empty()) return;
  const std::string name = std::exchange(pending_, {});
  if (scene_.loadNow(name) && onLoaded) onLoaded(name);
}

}  // namespace gr
