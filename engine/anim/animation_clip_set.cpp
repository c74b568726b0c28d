/*
 * Builds a set of clips from JSON and finds them by name. parseAnimationClipSet() walks the
 * "clips" array, readClip() fills one clip from its fields, events and tracks, and add() stores it
 * unless the name is taken. One AnimDataReader is passed down through all the helpers together
 * with the path of the entry being read, so an error deep in a key still names its exact place. A
 * helper that returns false has already reported why, and its caller just leaves that entry out.
 */
#include "engine/anim/animation_clip_set.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/anim/anim_data_reader.h"
#include "engine/core/content_fields.h"

namespace gr {

using nlohmann::json;

const AnimationClip* AnimationClipSet::find(const std::string& clip) const {
  auto it = index_.find(clip);
  // The pointer leads into clips_, so a later add() can invalidate it when the vector grows.
  return it == index_.end() ? nullptr : &clips_[it->second];
}

bool AnimationClipSet::add(AnimationClip clip) {
  if (index_.count(clip.name)) return false;
  // The size before push_back is the new clip's position, and the name has to be copied here
  // before the move below takes it.
  index_.emplace(clip.name, clips_.size());
  clips_.push_back(std::move(clip));
  return true;
}

namespace {

bool readEvent(AnimDataReader& r, const json& e, const std::string& path, ClipEvent& out) {
  if (!e.is_object()) return r.fail(path, std::string("expected object, got ") + ContentFields::typeName(e));
  bool ok = r.number(e, path, "normalizedTime", out.normalizedTime, false);
  // The read stands left of && so that it runs even after an earlier failure; one pass then
  // reports every bad field of the event.
  ok = r.string(e, path, "function", out.event.function, true) && ok;
  ok = r.string(e, path, "string", out.event.stringParameter, false) && ok;
  ok = r.integer(e, path, "int", out.event.intParameter, false) && ok;
  ok = r.number(e, path, "float", out.event.floatParameter, false) && ok;
  if (!ok) return false;
  if (out.event.function.empty()) {
    r.error(AnimDataReader::field(path, "function"), "must not be empty");
    return false;
  }
  if (out.normalizedTime < 0.0f || out.normalizedTime > 1.0f) {
    r.error(AnimDataReader::field(path, "normalizedTime"), "must lie in 0..1");
    return false;
  }
  return true;
}

// One key: [time, x, y, z] or [time, x, y, z, "Ease"].
bool readKey(AnimDataReader& r, const json& k, const std::string& path, float length, VectorKey& out) {
  // The size test has to come first, because begin() + 4 and k[4] are valid only once it has
  // passed.
  const bool shape = k.is_array() && (k.size() == 4 || k.size() == 5) &&
                     std::all_of(k.begin(), k.begin() + 4, [](const json& v) { return v.is_number(); }) &&
                     (k.size() == 4 || k[4].is_string());
  if (!shape) {
    r.error(path, "expected [time, x, y, z, \"ease\"]");
    return false;
  }
  out.time = k[0].get<float>();
  out.value = {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()};
  // The margin forgives rounding: in a clip of length 1 a key at 1.00005 passes and one at 1.001
  // is rejected.
  if (out.time < 0.0f || out.time > length + 1e-4f) {
    r.error(path, "time " + std::to_string(out.time) + " lies outside the clip (0.." + std::to_string(length) + ")");
    return false;
  }
  if (k.size() == 5) {
    auto ease = keyEaseFromName(k[4].get<std::string>());
    if (!ease) {
      r.error(path, "unknown ease '" + k[4].get<std::string>() + "'");
      return false;
    }
    out.ease = *ease;
  }
  return true;
}

// One bad key rejects the whole track. Keys read before it stay in `out`, so the caller passes a
// temporary and moves it into the clip only on success.
bool readTrack(AnimDataReader& r, const json& keys, const std::string& path, float length,
               std::vector<VectorKey>& out) {
  if (!keys.is_array() || keys.empty()) {
    r.error(path, "expected a non-empty array of keys");
    return false;
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    VectorKey key;
    if (!readKey(r, keys[i], AnimDataReader::index(path, i), length, key)) return false;
    // Equal times pass and make the track jump at that moment. Going backwards is refused because
    // sampleTrack() finds its keys by binary search.
    if (!out.empty() && key.time < out.back().time) {
      r.error(AnimDataReader::index(path, i), "keys must be in time order");
      return false;
    }
    out.push_back(key);
  }
  return true;
}

// A bad track or an unknown joint is reported and skipped, and the clip keeps its other tracks.
void readTracks(AnimDataReader& r, const json& tracks, const std::string& path, AnimationClip& clip) {
  for (auto it = tracks.begin(); it != tracks.end(); ++it) {
    const std::string trackPath = AnimDataReader::field(path, it.key().c_str());
    std::vector<VectorKey> keys;
    if (it.key() == "root") {
      if (readTrack(r, it.value(), trackPath, clip.length, keys)) clip.root = std::move(keys);
      continue;
    }
    auto joint = jointFromName(it.key());
    if (!joint) {
      r.error(trackPath, "unknown joint");
      continue;
    }
    if (readTrack(r, it.value(), trackPath, clip.length, keys))
      clip.rotations[static_cast<size_t>(*joint)] = std::move(keys);
  }
}

// A bad name, length or loop flag drops the clip, while faults in events or tracks cost only the
// event or track concerned. The length must be read and checked before the tracks, since their key
// times are tested against it.
bool readClip(AnimDataReader& r, const json& c, const std::string& path, AnimationClip& clip) {
  if (!c.is_object()) return r.fail(path, std::string("expected object, got ") + ContentFields::typeName(c));
  bool ok = r.string(c, path, "name", clip.name, true);
  ok = r.number(c, path, "length", clip.length, true) && ok;
  ok = r.boolean(c, path, "loop", clip.loop, false) && ok;
  if (!ok) return false;
  if (clip.name.empty()) {
    r.error(AnimDataReader::field(path, "name"), "must not be empty");
    return false;
  }
  if (clip.length <= 0.0f) {
    r.error(AnimDataReader::field(path, "length"), "must be above 0");
    return false;
  }
  if (const json* events = r.array(c, path, "events", false)) {
    const std::string eventsPath = AnimDataReader::field(path, "events");
    for (size_t i = 0; i < events->size(); ++i) {
      ClipEvent e;
      if (readEvent(r, (*events)[i], AnimDataReader::index(eventsPath, i), e)) clip.events.push_back(std::move(e));
    }
    // The stable sort keeps file order for events at the same time, such as two that omit
    // normalizedTime and both sit at 1.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.normalizedTime < b.normalizedTime; });
  }
  if (const json* tracks = r.object(c, path, "tracks", false))
    readTracks(r, *tracks, AnimDataReader::field(path, "tracks"), clip);
  return true;
}

}  // namespace

AnimationClipSet parseAnimationClipSet(const json& data, const std::string& name, const std::string& source,
                                       std::vector<std::string>& errors) {
  AnimationClipSet set;
  set.name = name;
  AnimDataReader r("clip set", source, errors);
  const json* clips = r.array(data, "", "clips", true);
  if (!clips) return set;
  for (size_t i = 0; i < clips->size(); ++i) {
    const std::string path = AnimDataReader::index("clips", i);
    AnimationClip clip;
    if (!readClip(r, (*clips)[i], path, clip)) continue;
    // The name is copied for the error message, since the clip has been moved from by then even
    // when add() refuses it.
    const std::string clipName = clip.name;
    if (!set.add(std::move(clip))) r.error(AnimDataReader::field(path, "name"), "'" + clipName + "' is defined twice");
  }
  return set;
}

}  // namespace gr
