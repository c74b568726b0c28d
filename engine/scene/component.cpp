/*
 * Maps type names to factories so that content can create components from a string, and lets a
 * component reach its scene and engine through its node.
 */
#include "engine/scene/component.h"

#include <map>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace gr {

// Needs node_, which is set on attaching or just before deserialize, so a component's constructor
// cannot call this.
Scene& Component::scene() const { return node_->scene(); }
Engine& Component::engine() const { return node_->scene().engine(); }

namespace {
std::map<std::string, ComponentRegistry::Factory>& factories() {
  // Built on first use, so registration works however early it happens.
  static std::map<std::string, ComponentRegistry::Factory> f;
  return f;
}
}  // namespace

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry r;
  return r;
}

void ComponentRegistry::add(const std::string& type, Factory factory) { factories()[type] = std::move(factory); }

std::unique_ptr<Component> ComponentRegistry::create(const std::string& type) const {
  auto it = factories().find(type);
  return it == factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::has(const std::string& type) const { return factories().count(type) > 0; }

}  // namespace gr
