/*
 * Holds the list of service modules and the shown state of the rating popup. deserialize stores
 * the configured paths, awake turns them into nodes, and MasterLib starts the modules, at the
 * request of start when isAutoInit is set. The popup state is only recorded here; RateController
 * polls it and moves the actual nodes.
 */
#include "game/services/Vondra3rdLib.h"

#include <nlohmann/json.hpp>

#include "engine/automation/context.h"
#include "engine/core/content_fields.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "game/services/IChildLib.h"
#include "game/services/MasterLib.h"
#include "game/services/VondraLog.h"

namespace Vondra {

void Vondra3rdLib::deserialize(const nlohmann::json& data) {
  gr::ContentFields in(data);
  // A given array replaces the earlier paths and entries that are not strings are dropped. An
  // empty array counts as none, so awake falls back to the children.
  if (auto it = data.find("ChildLibs"); it != data.end() && it->is_array()) {
    childPaths_.clear();
    for (const auto& path : *it)
      if (path.is_string()) childPaths_.push_back(path.get<std::string>());
  }
  in.read("isInitByOrder", isInitByOrder);
  in.read("isAutoInit", isAutoInit);
  in.read("is_check_internet", is_check_internet);
  in.finish();
}

void Vondra3rdLib::awake() {
  if (!Instance) Instance = this;
  ChildLibs.clear();
  // The order of the paths becomes the start order, and a path that binds to nothing is left out.
  // Without paths, children that carry no module are passed over silently.
  if (!childPaths_.empty()) {
    for (const std::string& path : childPaths_)
      if (gr::Node* n = bind(path)) ChildLibs.push_back(n);
  } else {
    for (gr::Node* child : node().children())
      if (child->getComponent<IChildLib>()) ChildLibs.push_back(child);
  }
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void Vondra3rdLib::start() {
  if (!isAutoInit) return;
  if (MasterLib* master = MasterLib::registered()) master->InitChildLib({});
}

void Vondra3rdLib::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

// A configured path may name a node without a module. It is logged and skipped, so the result can
// be shorter than ChildLibs.
std::vector<std::pair<std::string, IChildLib*>> Vondra3rdLib::childLibs() const {
  std::vector<std::pair<std::string, IChildLib*>> out;
  for (gr::Node* n : ChildLibs) {
    if (IChildLib* lib = n->getComponent<IChildLib>())
      out.emplace_back(n->name(), lib);
    else
      LogError("[3rdLib]==> Child lib " + n->name() + " has no service module <==");
  }
  return out;
}

void Vondra3rdLib::ShowPopUpRate(bool isShow) {
  // Only showing is blocked; hiding goes through even after a rating. The test is for the key's
  // presence, so a stored 0 would block as well.
  if (isShow && engine().prefs().hasKey(kRateMarkKey)) return;
  ratePopupShown_ = isShow;
  Log(std::string("[3rdLib]==> ShowPopUpRate ") + (isShow ? "show" : "hide") + " <==");
}

void Vondra3rdLib::registerAutomation(gr::automation::Registry& registry) {
  auto lib = registry.controller("Vondra3rdLib", &Vondra3rdLib::Instance);
  GR_REGISTER_FIELDS(lib, VONDRA3RDLIB_FIELDS);
  lib.field("ChildLibs", [](Vondra3rdLib& l) {
    std::vector<std::string> names;
    for (gr::Node* n : l.ChildLibs) names.push_back(n->name());
    return names;
  });
  lib.field("ratePopupShown", [](Vondra3rdLib& l) { return l.isRatePopupShown(); });
  lib.method("ShowPopUpRate", &Vondra3rdLib::ShowPopUpRate);
}

}  // namespace Vondra
