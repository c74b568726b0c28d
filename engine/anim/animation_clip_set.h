#pragma once
// AnimationClipSet: the clips of one file content/anim/clips/<set>.json, looked up by name.
// A graph names its base set; an animator may lay a second set over it (the skate's "ride"
// set refills "Walk", "Idle", ... while the graph stays the same).
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace gr {

class AnimationClipSet {
 public:
  std::string name;

  const AnimationClip* find(const std::string& clip) const;
  // False (and the clip dropped) when the name is taken: the first clip of a name wins.
  bool add(AnimationClip clip);
  const std::vector<AnimationClip>& clips() const { return clips_; }
  bool empty() const { return clips_.empty(); }

 private:
  std::vector<AnimationClip> clips_;
  std::unordered_map<std::string, size_t> index_;
};

// Reads a clip-set file. Bad entries are dropped with one error each in `errors`
// ("Failed to load clip set '<source>': clips[2].length: must be above 0").
AnimationClipSet parseAnimationClipSet(const nlohmann::json& data, const std::string& name, const std::string& source,
                                       std::vector<std::string>& errors);

}  // namespace gr
