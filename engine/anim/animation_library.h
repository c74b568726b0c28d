#pragma once
// AnimationLibrary: the animation data of content/anim/, read on first use and cached by name.
// - graph("Character") reads <animDir>/Character.controller.json; clipSet("ride") reads
//   <animDir>/clips/ride.json.
// - Never returns null for a graph or set: a missing or broken file logs
//   "Failed to load ... '<file>': <reason>" once and yields an empty one, so nothing crashes.
// - Bad entries inside a file are dropped and logged; errors() keeps every message so a content
//   test can insist on none.
// - Returned pointers stay valid for the library's lifetime (a replaced entry is kept alive).
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/anim/animation_clip_set.h"
#include "engine/anim/animator_graph.h"

namespace gr {

class AnimationLibrary {
 public:
  explicit AnimationLibrary(std::string animDir);
  ~AnimationLibrary();
  AnimationLibrary(const AnimationLibrary&) = delete;
  AnimationLibrary& operator=(const AnimationLibrary&) = delete;

  const AnimatorGraph* graph(const std::string& name);
  const AnimationClipSet* clipSet(const std::string& name);
  // nullptr when the set has no such clip.
  const AnimationClip* clip(const std::string& setName, const std::string& clipName);
  float clipLength(const std::string& setName, const std::string& clipName);

  // Data from memory (tests, tools), validated as a file would be; replaces a cached entry.
  const AnimatorGraph* addGraph(const std::string& name, const nlohmann::json& data,
                                const std::string& source = "<memory>");
  const AnimationClipSet* addClipSet(const std::string& name, const nlohmann::json& data,
                                     const std::string& source = "<memory>");

  const std::string& directory() const { return dir_; }
  std::string graphPath(const std::string& name) const { return dir_ + "/" + name + ".controller.json"; }
  std::string clipSetPath(const std::string& name) const { return dir_ + "/clips/" + name + ".json"; }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  void report(size_t firstNew);

  std::string dir_;
  std::map<std::string, std::unique_ptr<AnimatorGraph>> graphs_;
  std::map<std::string, std::unique_ptr<AnimationClipSet>> sets_;
  std::vector<std::unique_ptr<AnimatorGraph>> retiredGraphs_;
  std::vector<std::unique_ptr<AnimationClipSet>> retiredSets_;
  std::vector<std::string> errors_;
};

}  // namespace gr
