// Session: reading nodes, listing them, clicking buttons.
#include "engine/automation/context.h"
#include "engine/automation/protocol_json.h"
#include "engine/automation/session.h"
#include "engine/automation/ui_probe.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"

namespace gr::automation {
namespace {

// The names on the level where a lookup stopped, with a null parent standing for the scene's
// roots.
std::string childNames(const Node* parent, const Scene& scene) {
  std::string out;
  const auto& list = parent ? parent->children() : scene.roots();
  for (const Node* n : list) {
    // The length is tested before a name is added, so the text can pass 200 characters by the last
    // name, and the dots appear only when at least one more name was left out.
    if (out.size() > 200) return out + ", ...";
    out += (out.empty() ? "" : ", ") + n->name();
  }
  return out.empty() ? "none" : out;
}

// "no node at 'A/B/C': 'A/B' has no child 'C' (children: X, Y)"
std::string missingPathText(const Scene& scene, std::string_view path) {
  while (path.starts_with('/')) path.remove_prefix(1);
  // Null while no step has matched yet, which makes childNames() list the roots.
  const Node* parent = nullptr;
  std::string walked;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    const std::string step(path.substr(start, slash == std::string_view::npos ? slash : slash - start));
    const std::string next = walked.empty() ? step : walked + '/' + step;
    // Looks up the whole prefix from the scene each time and stops at the first one that fails.
    // For 'A/B/C' with no C it finds 'A', then 'A/B', then fails with walked 'A/B', step 'C' and
    // parent B.
    const Node* found = scene.find(next);
    if (!found) {
      const std::string where = walked.empty() ? "the scene has no root" : "'" + walked + "' has no child";
      return "no node at '" + std::string(path) + "': " + where + " '" + step +
             "' (children: " + childNames(parent, scene) + ")";
    }
    // Every step resolved once the leading slashes were gone, so there is no failing step to name,
    // and the loop has to end here.
    if (slash == std::string_view::npos) return "no node at '" + std::string(path) + "'";
    parent = found;
    walked = next;
    start = slash + 1;
  }
}

// Adds a node before its children, depth first, without looking at the active flags.
void collectPaths(const Node& n, Json& out) {
  out.push_back(n.path());
  for (const Node* c : n.children()) collectPaths(*c, out);
}

Json vecJson(float x, float y) { return Json::array({x, y}); }

}  // namespace

// "path" wins over "name", and "under" counts only together with "name". A failed lookup throws,
// so callers can use the reference without a check.
Node& Session::findNode(const Json& cmd) const {
  const Scene& scene = engine_.scene();
  if (auto path = optionalString(cmd, "path")) {
    if (Node* n = scene.find(*path)) return *n;
    throw CommandError(missingPathText(scene, *path));
  }
  const auto name = optionalString(cmd, "name");
  if (!name) throw CommandError("missing \"name\" (with optional \"under\") or \"path\"");
  if (auto under = optionalString(cmd, "under")) {
    // A slash makes "under" a path from the scene; without one it is a node name.
    Node* base = under->find('/') != std::string::npos ? scene.find(*under) : scene.findByName(*under);
    if (!base) throw CommandError("no node named '" + *under + "' in scene '" + scene.name() + "'");
    if (Node* n = base->findDeep(*name)) return *n;
    throw CommandError("no node named '" + *name + "' under '" + base->path() + "'");
  }
  if (Node* n = scene.findByName(*name)) return *n;
  throw CommandError("no node named '" + *name + "' in scene '" + scene.name() + "'");
}

// Answers with full paths. The "under" node itself is left out: only what lies below it is listed.
void Session::listNodes(const Json& cmd, Json& answer) const {
  Json names = Json::array();
  // contains() must come first, because operator[] on a const Json may not be used with a missing
  // key. A null counts as absent.
  if (cmd.contains("under") && !cmd["under"].is_null()) {
    // Builds a small command of its own for findNode(), which then does the lookup and words the
    // errors; a value with a slash is passed on as "path" instead.
    Json lookup = {{"name", requireString(cmd, "under")}};
    if (lookup["name"].get<std::string>().find('/') != std::string::npos) lookup = {{"path", lookup["name"]}};
    const Node& base = findNode(lookup);
    for (const Node* c : base.children()) collectPaths(*c, names);
  } else {
    for (const Node* r : engine_.scene().roots()) collectPaths(*r, names);
  }
  answer["names"] = std::move(names);
}

// Every key is written each time, with null where the node has no such value, so a client need not
// test for missing keys.
void Session::node(const Json& cmd, Json& answer) {
  Node& n = findNode(cmd);
  const NodeProbe probe = probeNode(engine_, n);
  answer["path"] = n.path();
  answer["active"] = n.activeSelf();
  answer["activeInHierarchy"] = n.activeInHierarchy();
  answer["text"] = probe.text ? Json(*probe.text) : Json(nullptr);
  answer["fill"] = probe.fill ? Json(*probe.fill) : Json(nullptr);
  answer["interactable"] = probe.interactable ? Json(*probe.interactable) : Json(nullptr);
  const glm::vec3 p = n.position();
  answer["position"] = Json::array({p.x, p.y, p.z});
  answer["screen"] = probe.screen ? vecJson(probe.screen->x, probe.screen->y) : Json(nullptr);
}

void Session::click(const Json& cmd, Json& answer) {
  Node& n = findNode(cmd);
  if (!n.activeInHierarchy()) throw CommandError("'" + n.path() + "' is not active in hierarchy");
  std::string error;
  // Runs two engine frames directly, not through frame(), so the interrupt is not checked between
  // them. The node is not used after this, as the click may have changed the scene.
  const std::optional<glm::vec2> at = clickButton(engine_, n, dt_, &error);
  if (!at) throw CommandError(error);
  answer["screen"] = vecJson(at->x, at->y);
  answer["frames"] = 2;
  answer["time"] = engine_.time().time;
}

}  // namespace gr::automation
