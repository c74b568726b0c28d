/*
 * Owns the node tree and drives it: builds nodes from JSON, answers lookups by path, name and tag,
 * runs the per-frame behaviour passes and frees destroyed nodes. While building_ is above zero new
 * nodes stay inactive, and Lifecycle::settle wakes the finished tree. Each per-frame pass goes
 * through walk over a list sorted by creation order; a behaviour enters starts_ when woken and the
 * update lists when started. Node::destroy marks and queues a node, and flushDestroys later runs
 * the callbacks and frees it.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/content_fields.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween_manager.h"

namespace gr {

using nlohmann::json;

// Parsed prefab files by name. buildPrefab keeps a pointer into this map while nested prefabs add
// entries, which std::map allows because inserting does not move existing elements.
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
  if (building()) {
    n.activeInHierarchy_ = false;  // instantiate settles the whole tree once it is built
  } else if (lifecycle_.dispatching()) {
    n.activeInHierarchy_ = false;
    lifecycle_.settle(n);  // queued: joins the tree after the running dispatch
  } else {
    // A new node has no components yet, so there is nothing to wake and setting the flag is
    // enough.
    n.activeInHierarchy_ = n.active_ && (parent ? parent->activeInHierarchy_ : true);
  }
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
    // Goes on to the next root of the same name when the rest of the path is not found here. For
    // "Canvas/" the rest is empty, and Node::find returns the root itself.
    if (Node* n = r->find(path.substr(slash + 1))) return n;
  }
  return nullptr;
}

// Answers are kept until the tree or the names change, including nullptr for a name not found, so
// repeated misses do not walk the tree. Unlike the tag lookups it also finds inactive nodes.
Node* Scene::findByName(std::string_view name) const {
  const std::pair<uint64_t, uint64_t> now{treeVersion_, namesVersion_};
  if (now != foundAt_) {
    foundByName_.clear();
    foundAt_ = now;
  }
  std::string key(name);
  if (auto it = foundByName_.find(key); it != foundByName_.end()) return it->second;
  Node* found = nullptr;
  for (Node* r : rootView_) {
    if (r->name() == name) {
      found = r;
      break;
    }
    if ((found = r->findDeep(name))) break;
  }
  foundByName_.emplace(std::move(key), found);
  return found;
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
      // The walk cannot stop early, so the test on found keeps the first match in depth-first
      // order.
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

Scene::WalkList& Scene::listFor(uint8_t bit) {
  switch (bit) {
    case Behaviour::kStartWalk: return starts_;
    case Behaviour::kFixedWalk: return fixed_;
    case Behaviour::kUpdateWalk: return updates_;
    case Behaviour::kLateWalk: return lates_;
    default: return ticks_;
  }
}

void Scene::registerBehaviour(Behaviour* b) {
  ++behaviourCount_;
  b->order_ = ++behaviourOrder_;
  // Routines started before it was registered (none today) still get ticked.
  if (b->routineCount() > 0 || b->isInvoking()) wantTicks(*b);
}

void Scene::unregisterBehaviour(Behaviour* b) {
  --behaviourCount_;
  for (uint8_t bit : {Behaviour::kStartWalk, Behaviour::kFixedWalk, Behaviour::kUpdateWalk, Behaviour::kLateWalk,
                      Behaviour::kTickWalk}) {
    if (!(b->walks_ & bit)) continue;
    WalkList& list = listFor(bit);
    // Entries are sorted by creation order.
    auto it = std::lower_bound(list.entries.begin(), list.entries.end(), b->order_,
                               [](const WalkList::Entry& e, uint64_t order) { return e.order < order; });
    if (it != list.entries.end() && it->behaviour == b)
      leave(list, bit, *b, static_cast<size_t>(it - list.entries.begin()));
  }
}

void Scene::leave(WalkList& list, uint8_t bit, Behaviour& b, size_t index) {
  b.walks_ &= static_cast<uint8_t>(~bit);
  // During a walk the entry becomes a hole instead of being erased, which would shift the entries
  // under the running index; walk removes the holes at its end.
  if (list.walking) {
    list.entries[index].behaviour = nullptr;
    list.holes = true;
  } else {
    list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

void Scene::join(WalkList& list, uint8_t bit, Behaviour& b) {
  if (b.walks_ & bit) return;
  b.walks_ |= bit;
  auto it = std::lower_bound(list.entries.begin(), list.entries.end(), b.order_,
                             [](const WalkList::Entry& e, uint64_t order) { return e.order < order; });
  if (it != list.entries.end() && it->order == b.order_) {
    it->behaviour = &b;  // its own hole, left earlier in this walk
    return;
  }
  const size_t index = static_cast<size_t>(it - list.entries.begin());
  // Example: with orders 3, 7, 9 and at = 2 on the 9, order 5 goes in at index 1 and at becomes 3,
  // so the 9 is not visited twice.
  list.entries.insert(it, {b.order_, &b});
  // Inserted before the entry being visited: that entry moved one on.
  if (list.walking && index <= list.at) ++list.at;
}

void Scene::wantTicks(Behaviour& b) { join(ticks_, Behaviour::kTickWalk, b); }

void Scene::wantStart(Behaviour& b) {
  // Asked for at each onEnable, not just the first, so a behaviour that has already started is
  // turned away here.
  if (!b.started_) join(starts_, Behaviour::kStartWalk, b);
}

void Scene::started(Behaviour& b) {
  // All three lists are joined without knowing which callbacks the behaviour needs; each run
  // function later drops those with its bit in baseRan_.
  join(fixed_, Behaviour::kFixedWalk, b);
  join(updates_, Behaviour::kUpdateWalk, b);
  join(lates_, Behaviour::kLateWalk, b);
}

template <class F>
void Scene::walk(WalkList& list, uint8_t bit, F&& visit) {
  // Behaviours registered during the walk join the next one; `visit` says whether the
  // behaviour stays in the list.
  const uint64_t before = behaviourOrder_;
  const bool nested = list.walking;
  const size_t outerAt = list.at;
  list.walking = true;
  for (list.at = 0; list.at < list.entries.size(); ++list.at) {
    const WalkList::Entry e = list.entries[list.at];
    // The list is sorted by order, so everything from here on was registered after the walk began.
    if (e.order > before) break;
    if (!e.behaviour) continue;
    if (!visit(*e.behaviour)) {
      // Looked up again: the visit may have moved the entry.
      const size_t i = list.at;
      // If the behaviour left the list during its visit, the entry is a hole by now and there is
      // nothing to remove.
      if (list.entries[i].behaviour == e.behaviour) leave(list, bit, *e.behaviour, i);
    }
  }
  list.walking = nested;
  list.at = outerAt;
  // Left to the outermost walk, as erasing inside a nested one would shift the entries under the
  // outer index.
  if (!nested && list.holes) {
    std::erase_if(list.entries, [](const WalkList::Entry& x) { return x.behaviour == nullptr; });
    list.holes = false;
  }
}

void Scene::runStarts() {
  // Held for the whole pass, so structural changes asked for in one start() wait until the other
  // behaviours have had theirs.
  Lifecycle::Dispatch dispatch(lifecycle_);
  // Woken or enabled since the last pass; one that is not active and enabled by now waits
  // for its next onEnable.
  walk(starts_, Behaviour::kStartWalk, [this](Behaviour& b) {
    lifecycle_.start(b);
    return false;
  });
}

void Scene::runFixedUpdate() {
  walk(fixed_, Behaviour::kFixedWalk, [](Behaviour& b) {
    if (b.started_ && b.isActiveAndEnabled()) b.fixedUpdate();
    // An inactive behaviour is skipped but keeps its place, so enabling it again needs no new
    // entry. Once baseRan_ has this bit it leaves for good: started() alone joins this list, and
    // started_ keeps that from happening twice.
    return !(b.baseRan_ & Behaviour::kFixedWalk);
  });
}

void Scene::runUpdate() {
  walk(updates_, Behaviour::kUpdateWalk, [](Behaviour& b) {
    if (b.started_ && b.isActiveAndEnabled()) b.update();
    return !(b.baseRan_ & Behaviour::kUpdateWalk);
  });
}

void Scene::runRoutines(bool endOfFrame) {
  walk(ticks_, Behaviour::kTickWalk, [endOfFrame](Behaviour& b) {
    b.tickRoutines(endOfFrame);
    // Delayed calls advance in the main pass, not in the end-of-frame one, and not for a node its
    // own routines have just destroyed. There is no active check here, unlike in the update
    // passes.
    if (!endOfFrame && !b.node().destroyed()) b.tickInvokes();
    return !b.routines_.empty() || !b.invokes_.empty();
  });
}

void Scene::runLateUpdate() {
  walk(lates_, Behaviour::kLateWalk, [](Behaviour& b) {
    if (b.started_ && b.isActiveAndEnabled()) b.lateUpdate();
    return !(b.baseRan_ & Behaviour::kLateWalk);
  });
}

// ---------------------------------------------------------------- destroy

void Scene::scheduleDestroy(Node* n) { pendingDestroy_.push_back(n); }

// Expects n to be marked destroyPending_, so that changes applied at the end of destroyWalk wake
// nothing in it. Callbacks run first, then the whole subtree is detached, children before parents,
// and the memory goes last.
void Scene::destroyNow(Node& n) {
  lifecycle_.destroyWalk(n);
  touchTree();  // no answer kept may point at what is freed here
  // Listed after the walk: changes queued by its callbacks have been applied.
  std::vector<Node*> order;
  walkNodes(n, [&](Node& x) { order.push_back(&x); });
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    engine_.tweens().onNodeDestroyed(**it);
    for (auto& c : (*it)->components_) c->onDetach();
    forgetPending(*it);
  }
  if (Node* parent = n.parent_) {
    auto it =
        std::find_if(parent->children_.begin(), parent->children_.end(), [&n](const auto& p) { return p.get() == &n; });
    std::erase(parent->childView_, &n);
    // Moved out before the erase, so the destructor runs at the end of this block, when the
    // parent's lists no longer name the node.
    std::unique_ptr<Node> doomed = std::move(*it);
    parent->children_.erase(it);
  } else {
    std::unique_ptr<Node> doomed = releaseRoot(&n);
  }
}

void Scene::flushDestroys() {
  // onDestroy may destroy more nodes: loop until nothing is pending.
  while (std::erase(pendingDestroy_, nullptr), !pendingDestroy_.empty()) {
    // flushing_ is a member so that forgetPending can reach the batch being worked on, while new
    // requests collect in pendingDestroy_ for the next round.
    flushing_.swap(pendingDestroy_);
    pendingDestroy_.clear();
    // Only the top-most pending nodes: their subtrees go with them. destroyNow clears the
    // entries of every node it frees, so later entries never point at freed memory.
    for (size_t i = 0; i < flushing_.size(); ++i) {
      Node* n = flushing_[i];
      // Destroying P with a child C queues C, then P. C is passed over since P is marked, and
      // destroyNow(P) frees both.
      if (!n || (n->parent_ && n->parent_->destroyPending_)) continue;
      destroyNow(*n);
    }
    flushing_.clear();
  }
}

void Scene::forgetPending(Node* n) {
  lifecycle_.forget(n);
  // Replaced by nullptr and not erased, because flushDestroys may be stepping through flushing_ by
  // index at this moment.
  std::replace(pendingDestroy_.begin(), pendingDestroy_.end(), n, static_cast<Node*>(nullptr));
  std::replace(flushing_.begin(), flushing_.end(), n, static_cast<Node*>(nullptr));
}

void Scene::clear(bool keepPersistent) {
  // Listed first because destroyNow edits rootView_. The persistent flag counts on roots alone: a
  // persistent child of a doomed root goes with it.
  std::vector<Node*> doomed;
  for (Node* r : rootView_)
    if (!keepPersistent || !r->persistent()) doomed.push_back(r);
  // Every doomed tree is marked before the first callback runs, so a callback in one can tell that
  // another is going too.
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

void readRect(ContentFields rect, RectTransform& rt) {
  glm::vec2 anchor;
  // Sets both corners first, so an anchorMin or anchorMax given beside it still wins.
  if (rect.read("anchor", anchor)) rt.anchorMin = rt.anchorMax = anchor;
  rect.read("anchorMin", rt.anchorMin);
  rect.read("anchorMax", rt.anchorMax);
  rect.read("pivot", rt.pivot);
  rect.read("pos", rt.anchoredPosition);
  rect.read("size", rt.sizeDelta);
}

// "ui/TopMain" is a piece of HUD layout in content/ui/; any other name is a prefab.
std::string prefabFile(const std::string& prefab) {
  // A prefix test: "ui/TopMain" gives ui/TopMain.json, while "Coin" gives prefabs/Coin.json.
  if (prefab.rfind("ui/", 0) == 0) return prefab + ".json";
  return "prefabs/" + prefab + ".json";
}

std::string nodeName(const json& desc) {
  const auto it = desc.is_object() ? desc.find("name") : desc.end();
  return desc.is_object() && it != desc.end() && it->is_string() ? it->get<std::string>() : "Node";
}

}  // namespace

void Scene::reportFields(const std::string& source, const ContentFields& fields, std::vector<std::string>& errors) {
  for (const FieldProblem& p : fields.problems()) errors.push_back(source + ": " + p.text());
}

const json* Scene::prefabContent(const std::string& prefab) {
  auto& cache = prefabs_->byName;
  if (auto it = cache.find(prefab); it != cache.end()) return &it->second;
  std::ifstream in(engine_.contentPath(prefabFile(prefab)));
  // Failures are not cached, so a missing or malformed prefab is read again at the next request.
  if (!in) return nullptr;
  json parsed = json::parse(in, nullptr, false);
  if (parsed.is_discarded()) return nullptr;
  return &(cache[prefab] = std::move(parsed));
}

void Scene::buildFromJson(const json& desc, Node& node, const std::string& source, const std::string& path,
                          std::vector<std::string>& errors) {
  auto fail = [&](const std::string& why) {
    errors.push_back("Failed to load '" + source + "' at node '" + node.path() + "': " + why);
  };
  if (!desc.is_object()) {
    errors.push_back(source + ": " + (path.empty() ? "the node" : path) + ": expected object, got " +
                     ContentFields::typeName(desc));
    return;
  }
  ContentFields fields(desc, path);
  std::string prefab;
  // The prefab is built first so that the fields below override it; its components and children
  // stay, and this description's are added after them.
  if (fields.read("prefab", prefab)) buildPrefab(prefab, node, source, path, errors);
  std::string text;
  if (fields.read("name", text)) node.setName(text);
  if (fields.read("tag", text)) node.setTag(text);
  // Written directly, since setActive could settle the node before its tree is whole.
  fields.read("active", node.active_);
  bool persistent = false;
  if (fields.read("persistent", persistent)) node.setPersistent(persistent);
  glm::vec3 v;
  if (fields.read("position", v)) node.setLocalPosition(v);
  if (fields.read("rotation", v)) node.setLocalEulerAngles(v);
  if (fields.read("scale", v)) node.setLocalScale(v);
  if (fields.object("rect")) readRect(fields.child("rect"), node.rectTransform());
  reportFields(source, fields, errors);
  // A second reader for the lists, since the problems of the first have been reported and would be
  // listed twice.
  ContentFields lists(desc, path);
  if (const json* components = lists.array("components")) {
    for (size_t i = 0; i < components->size(); ++i) {
      const json& c = (*components)[i];
      const std::string where = ContentFields::index(ContentFields::join(path, "components"), i);
      ContentFields entry(c, where);
      std::string type;
      if (!c.is_object()) {
        entry.wrongType("", "object", c);
      } else if (!entry.read("type", type)) {
        if (entry.ok()) entry.problem("type", "missing");
      }
      if (!entry.ok()) {
        reportFields(source, entry, errors);
        continue;
      }
      auto component = ComponentRegistry::instance().create(type);
      if (!component) {
        fail("unknown component type '" + type + "'");
        continue;
      }
      // A bad field keeps its default and is reported; the component is still attached, so the
      // scene's bindings to it hold.
      try {
        component->node_ = &node;
        component->deserialize(c);
      } catch (const ContentFieldError& e) {
        std::string all;
        for (const FieldProblem& p : e.problems())
          all += (all.empty() ? "" : "; ") + ContentFields::join(where, p.path) + ": " + p.reason;
        errors.push_back(source + ": " + all + " (node '" + node.path() + "', " + type + ")");
      } catch (const std::exception& e) {
        errors.push_back(source + ": " + where + ": " + e.what() + " (node '" + node.path() + "', " + type + ")");
      }
      // The node is inactive while building, so attaching does not wake a behaviour yet.
      node.attach(std::move(component));
    }
  }
  if (const json* children = lists.array("children")) {
    for (size_t i = 0; i < children->size(); ++i) {
      const json& child = (*children)[i];
      Node& n = createNode(nodeName(child), &node);
      buildFromJson(child, n, source, ContentFields::index(ContentFields::join(path, "children"), i), errors);
    }
  }
  reportFields(source, lists, errors);
}

void Scene::buildPrefab(const std::string& prefab, Node& node, const std::string& source, const std::string& path,
                        std::vector<std::string>& errors) {
  // The message starts at the first occurrence: with A including B and B including A, the chain
  // holds A, B and reads "A -> B -> A".
  if (auto it = std::find(prefabChain_.begin(), prefabChain_.end(), prefab); it != prefabChain_.end()) {
    std::string chain;
    for (; it != prefabChain_.end(); ++it) chain += *it + " -> ";
    errors.push_back("Failed to load prefab '" + prefab + "': it includes itself: " + chain + prefab + " (at " +
                     source + (path.empty() ? "" : ": " + path) + ")");
    return;
  }
  const json* content = prefabContent(prefab);
  if (!content) {
    errors.push_back("Failed to load '" + source + "' at node '" + node.path() + "': missing or malformed prefab '" +
                     prefab + "'");
    return;
  }
  prefabChain_.push_back(prefab);
  buildFromJson(*content, node, "content/" + prefabFile(prefab), "", errors);
  // Popped so the same prefab may be used again beside this one; what is refused is nesting it
  // within itself.
  prefabChain_.pop_back();
}

Node* Scene::instantiate(const json& desc, Node* parent, const std::string& source,
                         std::vector<std::string>* errorsOut) {
  std::vector<std::string> errors;
  ++building_;
  Node& n = createNode(nodeName(desc), parent);
  buildFromJson(desc, n, source, "", errors);
  // Lowered before settle: nodes created by the callbacks must take the normal path in createNode,
  // or they would stay inactive.
  --building_;
  for (const auto& e : errors) log::error("scene", e);
  if (errorsOut) errorsOut->insert(errorsOut->end(), errors.begin(), errors.end());
  if (!building()) lifecycle_.settle(n);
  return &n;
}

Node* Scene::instantiatePrefab(const std::string& name, Node* parent) {
  // The name is read after the prefab, so the node is called after the prefab whatever the file
  // names its root.
  json desc = {{"prefab", name}, {"name", name}};
  return instantiate(desc, parent, "content/" + prefabFile(name));
}

std::string sceneFilePath(const std::string& sceneName) {
  // "World/Forest" gives scenes/World_Forest.json.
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
  // The file has been read and checked by now, so a failed load returns above with the current
  // scene untouched.
  clear(true);
  name_ = sceneName;
  bindErrors_.clear();
  loadErrors_.clear();
  std::vector<Node*> built;
  ++building_;
  const json& nodes = doc["nodes"];
  for (size_t i = 0; i < nodes.size(); ++i) {
    Node& n = createNode(nodeName(nodes[i]), nullptr);
    buildFromJson(nodes[i], n, "content/" + rel, ContentFields::index("nodes", i), loadErrors_);
    built.push_back(&n);
  }
  --building_;
  for (const auto& e : loadErrors_) log::error("scene", e);
  // The whole tree exists before the first awake, so awake can bind references by name.
  for (Node* n : built) lifecycle_.settle(*n);
  log::info("scene", "Loaded scene '" + sceneName + "' (" + std::to_string(nodeCount()) + " nodes)");
  // True even when loadErrors_ is not empty: bad nodes or fields are reported, and the rest of the
  // scene loads.
  return true;
}

void SceneManager::applyPending() {
  if (pending_.empty()) return;
  // Taken out before loading, so a scene requested by a callback during the load is kept for the
  // next call. A failed load drops the request and does not call onLoaded.
  const std::string name = std::exchange(pending_, {});
  if (scene_.loadNow(name) && onLoaded) onLoaded(name);
}

}  // namespace gr
