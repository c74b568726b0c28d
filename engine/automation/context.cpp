/*
 * Ties one automation context to an engine and registers the built-in fields. The constructor
 * enters the context in a static map that Context::of searches, and the destructor takes it out.
 * The field closures hold the engine by reference, so the engine must outlive the context. The map
 * has no lock, so callers must not create, find and destroy contexts concurrently.
 */
#include "engine/automation/context.h"

#include <filesystem>
#include <map>

#include "engine/engine.h"
#include "engine/scene/scene.h"

namespace gr::automation {
namespace {

// Built on first call, so it exists even if another static object's constructor asks for a
// context.
std::map<const Engine*, Context*>& contexts() {
  static std::map<const Engine*, Context*> byEngine;
  return byEngine;
}

// Loads between frames, as the end of a frame would, and tells who listens for loads.
Result loadScene(Engine& e, const std::string& name) {
  const std::string file = sceneFilePath(name);
  std::error_code ec;
  // Checked first so a misspelt name gets an error naming the expected file; with ec, a failing
  // lookup counts as missing instead of throwing.
  if (!std::filesystem::exists(e.contentPath(file), ec)) {
    return Result::fail("Failed to load scene '" + name + "': no file content/" + file);
  }
  if (!e.scene().loadNow(name)) return Result::fail("Failed to load scene '" + name + "': see the log");
  if (e.scenes().onLoaded) e.scenes().onLoaded(name);
  return {};
}

// Range-checked as any input: the frame bounds the scale too, this says so to the caller.
Result setTimeScale(Engine& e, const Value& v) {
  if (!v.isNumber()) return Result::fail(std::string("timeScale expects float, got ") + v.typeName());
  const double scale = v.asDouble();
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(scale >= 0.0 && scale <= kMaxTimeScale)) {
    return Result::fail("timeScale must be 0 to " + std::to_string(static_cast<int>(kMaxTimeScale)) + ", got " +
                        v.describe());
  }
  e.time().timeScale = static_cast<float>(scale);
  return {};
}

}  // namespace

Context::Context(Engine& engine) : engine_(engine), messages_(engine.time()), events_(engine.time()) {
  // A second context for the same engine takes over the entry.
  contexts()[&engine] = this;
  registry_.setSceneName([&engine] { return engine.scene().name(); });
  registerBuiltins();
}

Context::~Context() {
  auto it = contexts().find(&engine_);
  // Erases only its own entry, so destroying a replaced context leaves the newer one findable.
  if (it != contexts().end() && it->second == this) contexts().erase(it);
}

Context* Context::of(const Engine& engine) {
  auto it = contexts().find(&engine);
  return it == contexts().end() ? nullptr : it->second;
}

void Context::registerBuiltins() {
  Engine& e = engine_;
  registry_.addField("scene", {[&e] {
                                 return Result{e.scene().name(), {}};
                               },
                               [&e](const Value& v) {
                                 if (!v.isString())
                                   return Result::fail(std::string("scene expects string, got ") + v.typeName());
                                 return loadScene(e, v.asString());
                               },
                               "string"});
  auto root = registry_.group({});
  root.field("time", [&e] { return e.time().time; });
  root.field("unscaledTime", [&e] { return e.time().unscaledTime; });
  root.field("frameCount", [&e] { return e.time().frameCount; });
  registry_.addField("timeScale", {[&e] {
                                     return Result{static_cast<double>(e.time().timeScale), {}};
                                   },
                                   [&e](const Value& v) { return setTimeScale(e, v); }, "float"});
}

}  // namespace gr::automation
