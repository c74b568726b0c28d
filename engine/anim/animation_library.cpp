/*
 * Loads animation graphs and clip sets by name and keeps them for the library's lifetime. A lookup
 * tries the cache, then reads and parses the file, logs the messages this added and caches the
 * result; addGraph() and addClipSet() skip the file and the cache lookup but parse and log the
 * same way. The maps own the entries through unique_ptr, so the raw pointers handed out survive
 * changes to the maps.
 */
#include "engine/anim/animation_library.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace gr {

using nlohmann::json;

namespace {

// The parsed file, or a discarded value with the reason in `errors`.
json readJson(const std::string& path, const std::string& what, std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back("Failed to load " + what + " '" + path + "': no such file");
    // A discarded value tells callers that loading failed, which a null could not, as a file may
    // hold a valid JSON null.
    return json(json::value_t::discarded);
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    return json::parse(text.str());
  } catch (const json::exception& e) {
    errors.push_back("Failed to load " + what + " '" + path + "': malformed JSON: " + e.what());
    return json(json::value_t::discarded);
  }
}

}  // namespace

AnimationLibrary::AnimationLibrary(std::string animDir) : dir_(std::move(animDir)) {}
AnimationLibrary::~AnimationLibrary() = default;

// Callers note errors_.size() before they read, so only messages added since then are logged.
void AnimationLibrary::report(size_t firstNew) {
  for (size_t i = firstNew; i < errors_.size(); ++i) log::error("anim", errors_[i]);
}

const AnimatorGraph* AnimationLibrary::graph(const std::string& name) {
  if (auto it = graphs_.find(name); it != graphs_.end()) return it->second.get();
  const size_t before = errors_.size();
  const std::string path = graphPath(name);
  json data = readJson(path, "animation graph", errors_);
  auto g = std::make_unique<AnimatorGraph>();
  if (data.is_discarded())
    g->name = name;
  else
    *g = parseAnimatorGraph(data, name, path, errors_);
  report(before);
  // An empty graph from a failed load is cached too, so the next request neither reads the file
  // nor logs again.
  return (graphs_[name] = std::move(g)).get();
}

const AnimationClipSet* AnimationLibrary::clipSet(const std::string& name) {
  if (auto it = sets_.find(name); it != sets_.end()) return it->second.get();
  const size_t before = errors_.size();
  const std::string path = clipSetPath(name);
  json data = readJson(path, "clip set", errors_);
  auto set = std::make_unique<AnimationClipSet>();
  if (data.is_discarded())
    set->name = name;
  else
    *set = parseAnimationClipSet(data, name, path, errors_);
  report(before);
  return (sets_[name] = std::move(set)).get();
}

const AnimationClip* AnimationLibrary::clip(const std::string& setName, const std::string& clipName) {
  // clipSet() returns a set even when its file is missing, so the result needs no null test.
  return clipSet(setName)->find(clipName);
}

float AnimationLibrary::clipLength(const std::string& setName, const std::string& clipName) {
  const AnimationClip* c = clip(setName, clipName);
  return c ? c->length : 0.0f;
}

const AnimatorGraph* AnimationLibrary::addGraph(const std::string& name, const json& data, const std::string& source) {
  const size_t before = errors_.size();
  auto g = std::make_unique<AnimatorGraph>(parseAnimatorGraph(data, name, source, errors_));
  report(before);
  auto& slot = graphs_[name];
  // Animators keep the pointer they got from graph(), so the replaced graph is set aside rather
  // than destroyed; they go on using it until they bind again.
  if (slot) retiredGraphs_.push_back(std::move(slot));
  slot = std::move(g);
  return slot.get();
}

const AnimationClipSet* AnimationLibrary::addClipSet(const std::string& name, const json& data,
                                                     const std::string& source) {
  const size_t before = errors_.size();
  auto set = std::make_unique<AnimationClipSet>(parseAnimationClipSet(data, name, source, errors_));
  report(before);
  auto& slot = sets_[name];
  // Clip pointers found in the old set lead into its storage, so it has to stay alive as well.
  if (slot) retiredSets_.push_back(std::move(slot));
  slot = std::move(set);
  return slot.get();
}

}  // namespace gr
